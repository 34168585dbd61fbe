// MainLoop.cpp -- the main loop.
#include "engine/platform/MainLoop.h"

namespace {
// Keeps the requested scene id and its parameter, which SetNextScene replaces together.
int nextSceneId = 0;
int sceneParam = 0;
}  // namespace

int RunMainLoop() { return -1; }

void SetNextScene(int id, int param) {
    nextSceneId = id;
    sceneParam = param;
}

int GetSceneParam() { return sceneParam; }
