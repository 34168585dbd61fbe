// MatchScenes.cpp -- the match layer's scene makers.
#include "engine/match/fight/MatchScenes.h"

#include "engine/match/fight/FightScene.h"
#include "engine/platform/system/SceneFactory.h"

#include <new>

namespace {

// Makes the fight scene on request; if the scene object cannot be allocated, the maker returns an
// empty pointer instead of throwing.
std::unique_ptr<Scene> MakeFightScene() { return std::unique_ptr<Scene>(new (std::nothrow) FightScene()); }

}  // namespace

void RegisterMatchScenes() { RegisterSceneMaker(kSceneFight, MakeFightScene); }
