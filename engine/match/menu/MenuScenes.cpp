// MenuScenes.cpp -- the menu scene's maker.
#include "engine/match/menu/MenuScenes.h"

#include "engine/match/menu/MenuScene.h"
#include "engine/platform/system/SceneFactory.h"

#include <new>

namespace {

// Makes the menu scene for the main loop on request; a failed allocation gives a null pointer
// instead of throwing.
std::unique_ptr<Scene> MakeMenuScene() { return std::unique_ptr<Scene>(new (std::nothrow) MenuScene()); }

}  // namespace

void RegisterMenuScenes() { RegisterSceneMaker(kSceneMenu, MakeMenuScene); }
