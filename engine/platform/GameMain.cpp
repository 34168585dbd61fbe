// GameMain.cpp -- start-up and shut-down.
#include "engine/platform/GameMain.h"

int GameMain(int, char**) { return 0; }
