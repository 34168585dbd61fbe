// MenuModes.cpp -- the demo globals.
#include "engine/match/menu/MenuModes.h"

namespace {

MenuDemoState demoState;

}  // namespace

MenuDemoState& GetMenuDemoState() { return demoState; }

void ResetMenuDemoState() { demoState = MenuDemoState{}; }
