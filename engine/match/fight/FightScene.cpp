// FightScene.cpp -- the match scene. Until the match itself runs, no scene is ever
// current and no object belongs to one.
#include "engine/match/fight/FightScene.h"

bool FightScene::IsObjectAlive(const GameObject*) const { return false; }
Character* FightScene::FindHelper(Character*, int) const { return nullptr; }
Character* FightScene::FindTarget(Character*, int) const { return nullptr; }
Character* FightScene::FindPartner(Character*) const { return nullptr; }
Character* FightScene::FindP2(Character*) const { return nullptr; }
Character* FightScene::Enemy(Character*, int) const { return nullptr; }
Character* FightScene::NearestEnemy(Character*) const { return nullptr; }
Character* FightScene::EnemyNear(Character*, int) const { return nullptr; }
Character* FightScene::FindPlayerId(Character*, int) const { return nullptr; }
Character* FightScene::GetPlayer(int) const { return nullptr; }
void FightScene::DeactivateHitDef(Character*) {}

FightScene* GetFightScene() { return nullptr; }
