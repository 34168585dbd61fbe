// FightScene.h -- the match scene: the object list and the queries behind triggers.
//
// One FightScene exists at a time; GetFightScene returns it only while a match runs
// and null otherwise, so every caller tolerates null. Queries return characters that
// may still have to pass IsObjectAlive before use.
#pragma once

class Character;
class GameObject;

class FightScene {
public:
    // The object is in the object list or the pending list and not dead.
    bool IsObjectAlive(const GameObject* object) const;

    // The first helper of `self`'s root with that helper id (-1: any), or null.
    Character* FindHelper(Character* self, int id) const;
    // The first live target of `self` hit with that hit id (-1: any), or null.
    Character* FindTarget(Character* self, int id) const;
    Character* FindPartner(Character* self) const;
    Character* FindP2(Character* self) const;
    // The n-th enemy (from 0) in table order, or null.
    Character* Enemy(Character* self, int n) const;
    Character* NearestEnemy(Character* self) const;
    // The n-th nearest enemy (from 0), or null.
    Character* EnemyNear(Character* self, int n) const;
    // The live player whose ID equals `id`, or null.
    Character* FindPlayerId(Character* self, int id) const;
    // Entry `index` of the player table (0..15), or null.
    Character* GetPlayer(int index) const;
    // Switches off the character's hit definition.
    void DeactivateHitDef(Character* self);
};

// The running match, or null outside a match.
FightScene* GetFightScene();
