// SceneFactory.h -- the table of scene makers the main loop builds scenes from.
//
// Scene ids: 1 the menu scene, 2 the fight scene, 4 the null scene; any other id has
// no scene. The null scene's maker is built in; the library that defines the menu and
// fight scenes registers their makers at start-up, before the main loop runs.
#pragma once

#include "engine/platform/system/Scene.h"

#include <memory>

enum SceneId : int {
    kSceneMenu = 1,
    kSceneFight = 2,
    kSceneNull = 4,
};

// Makes a new scene; null when it cannot be made.
using SceneMaker = std::unique_ptr<Scene> (*)();

// Installs `maker` for scene `id` (null empties the slot). Returns false, changing
// nothing, when `id` is not a scene id.
bool RegisterSceneMaker(int id, SceneMaker maker);

// True when `id` is one of the scene ids, whether or not its maker is registered.
bool IsSceneId(int id);

// The maker registered for `id`; null for an empty slot or an id without a scene.
SceneMaker GetSceneMaker(int id);

// Empties the menu and fight slots and restores the null scene's (for tests).
void ResetSceneMakers();
