// NullScene.h -- scene 4: a scene that does nothing (nothing in the engine requests it).
#pragma once

#include "engine/platform/system/Scene.h"

#include <SDL.h>

class NullScene : public Scene {
public:
    int OnEvent(int) override { return 0; }
    int Init(int) override { return 0; }
    void Finish() override {}
    int Update(int) override { return 0; }
    int Draw(SDL_Surface*) override { return 0; }
};
