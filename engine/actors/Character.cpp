// Character.cpp -- construction and the services the script machine calls.
#include "engine/actors/Character.h"

#include "engine/actors/CommandFile.h"

#include "engine/match/FightScene.h"
#include "engine/script/CompiledScript.h"

// Sets a character up as a player-kind object on layer 2, with its script context pointing back at
// it; script constants and the opponent are looked up at each call.
Character::Character() {
    SetKind(kKindPlayer);
    SetLayer(2);
    SetPriority(128);
    context.self = this;
}

Character::~Character() = default;

int Character::Update(int) { return 0; }
int Character::Draw(SDL_Surface*, int) { return 0; }

void Character::ChangeAnim(int32_t, int32_t) {}

int32_t Character::GetConstInt(int slot) const { return script ? script->constants.GetInt(slot) : 0; }

// Side 1 gets player 1, side 2 gets player 0.
Character* Character::GetEnemy() const {
    const FightScene* scene = GetFightScene();
    return scene ? scene->GetPlayer(2 - teamSide) : nullptr;
}
