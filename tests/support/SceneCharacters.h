// SceneCharacters.h -- bare characters added to a test's match.
#pragma once

#include "engine/actors/characters/Character.h"
#include "engine/match/fight/FightScene.h"

#include <memory>
#include <utility>

// A default character of team `teamSide`, owned by `scene`.
inline Character* AddTeamCharacter(FightScene& scene, int teamSide) {
    auto c = std::make_unique<Character>();
    c->teamSide = teamSide;
    Character* raw = c.get();
    scene.AddObject(std::move(c));
    return raw;
}
