// FightSceneQueries.cpp -- finding, counting and collecting the objects of a match.
#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/Explod.h"
#include "engine/actors/scene/FightSceneCore.h"

#include <algorithm>
#include <cmath>

namespace {

// A live kind-1 object with an id of 0 or more: a match player, never the stage script.
Character* AsSidePlayer(GameObject* object) {
    // Checking the kind first keeps helpers out: they are also cast to Character in AsHelper, so
    // the cast alone could not tell the two apart.
    if (object->GetKind() != kKindPlayer) return nullptr;
    Character* c = dynamic_cast<Character*>(object);
    return c && c->id >= 0 ? c : nullptr;
}

Character* AsHelper(GameObject* object) {
    return object->GetKind() == kKindHelper ? dynamic_cast<Character*>(object) : nullptr;
}

Actor* AsProjectile(GameObject* object) {
    // The cast goes no further than Actor, so callers that need a side must reach it through the
    // projectile's root, as CollectEnemyProjectiles does.
    return object->GetKind() == kKindProjectile ? dynamic_cast<Actor*>(object) : nullptr;
}

Explod* AsExplod(GameObject* object) {
    return object->GetKind() == kKindExplod ? dynamic_cast<Explod*>(object) : nullptr;
}

bool IsEnemyOf(const Character& c, const Character& context) { return c.teamSide != context.teamSide; }

// The first entry above 0 life, else the first entry, else null.
Character* PreferAlive(const std::vector<Character*>& list) {
    // The list order decides between several living entries. With lives 0, 300, 900 the second
    // entry is returned; with 0, 0 the first one is.
    for (Character* c : list)
        if (c->life > 0) return c;
    return list.empty() ? nullptr : list.front();
}

Character* Entry(const std::vector<Character*>& list, int n) {
    // The sign is tested before the cast to size_t, because a negative n would turn into a huge
    // unsigned number. An n at or past the end gives null, so script numbers can be passed in
    // unchecked.
    return n >= 0 && static_cast<size_t>(n) < list.size() ? list[n] : nullptr;
}

bool ExplodMatches(const Explod& e, const Character& owner, int id) {
    // An id of -1 accepts every explod of the owner except hit sparks, which are left out even
    // when their own id is asked for. Ownership goes by the direct parent, so an explod made by a
    // helper does not count for the helper's root.
    return e.parent.Names(&owner) && e.explodId != kHitSparkExplodId && (id == -1 || e.explodId == id);
}

}  // namespace

// Appends to out without clearing it, in the order of the object walk. Enemies at 0 life are
// included, so callers that want a living one must choose, as FindP2 does through PreferAlive.
void FightSceneCore::CollectEnemyPlayers(const Character& context, std::vector<Character*>& out) const {
    ForEachLive([&](GameObject* o) {
        Character* c = AsSidePlayer(o);
        if (c && IsEnemyOf(*c, context)) out.push_back(c);
        return false;
    });
}

int FightSceneCore::NumEnemy(const Character& context) const {
    std::vector<Character*> enemies;
    CollectEnemyPlayers(context, enemies);
    return static_cast<int>(enemies.size());
}

// Takes the first living enemy in list order, whatever the distance; NearestEnemy is the variant
// that looks at distance. The result is null when there are no enemies.
Character* FightSceneCore::FindP2(const Character& context) const {
    std::vector<Character*> enemies;
    CollectEnemyPlayers(context, enemies);
    return PreferAlive(enemies);
}

// Counts n from 0 in list order, and an enemy at 0 life keeps its place, so the numbering does not
// shift when somebody is knocked out.
Character* FightSceneCore::Enemy(const Character& context, int n) const {
    std::vector<Character*> enemies;
    CollectEnemyPlayers(context, enemies);
    return Entry(enemies, n);
}

// Sorts a local list and then appends it, so entries already in out keep their places and are not
// mixed into the sort.
void FightSceneCore::CollectEnemiesByDistance(const Character& context, std::vector<Character*>& out) const {
    std::vector<Character*> enemies;
    CollectEnemyPlayers(context, enemies);
    // Stable: equal distances keep list order on every machine.
    std::stable_sort(enemies.begin(), enemies.end(), [&](const Character* a, const Character* b) {
        // Compares the horizontal distance alone; height plays no part. From x = 0, enemies at 30,
        // -10 and -30 come out as -10, 30, -30, the last two tied at 30 and left in list order.
        return std::fabs(a->pos.x - context.pos.x) < std::fabs(b->pos.x - context.pos.x);
    });
    out.insert(out.end(), enemies.begin(), enemies.end());
}

Character* FightSceneCore::EnemyNear(const Character& context, int n) const {
    std::vector<Character*> enemies;
    CollectEnemiesByDistance(context, enemies);
    return Entry(enemies, n);
}

// Returns the nearest living enemy, or the nearest one when none has life left. With one at
// distance 40 with 0 life and another at 90 with life, this gives the second, while EnemyNear with
// n = 0 gives the first.
Character* FightSceneCore::NearestEnemy(const Character& context) const {
    std::vector<Character*> enemies;
    CollectEnemiesByDistance(context, enemies);
    return PreferAlive(enemies);
}

int FightSceneCore::NumPartner(const Character& context) const {
    int count = 0;
    ForEachLive([&](GameObject* o) {
        const Character* c = AsSidePlayer(o);
        if (c && !IsEnemyOf(*c, context)) ++count;
        return false;
    });
    // The count takes in the context's own side player, who is not a partner, so one is taken off:
    // a side of two gives 2 - 1 = 1.
    return count - 1;
}

Character* FightSceneCore::FindPartner(const Character& context) const {
    Character* found = nullptr;
    ForEachLive([&](GameObject* o) {
        Character* c = AsSidePlayer(o);
        // The context's root is passed over rather than the context itself, so a helper does not
        // get its own root player back as a partner.
        if (c && !IsEnemyOf(*c, context) && !context.root.Names(c)) found = c;
        // Reports true once a match is held, so that the first one in list order is kept.
        return found != nullptr;
    });
    return found;
}

// Lists the side's live players in object order and returns the one after the context's root,
// going round at the end. Players at 0 life take part too.
Character* FightSceneCore::NextTeammate(const Character& context) const {
    std::vector<Character*> team;
    size_t rootAt = 0;
    for (const auto& object : objects) {
        // The list stops growing at kMaxPlayers entries; further objects are passed over.
        if (object->IsDead() || team.size() >= kMaxPlayers) continue;
        Character* c = AsSidePlayer(object.get());
        if (!c || IsEnemyOf(*c, context)) continue;
        // The size before the push is the index the root is about to get. If the root is not
        // listed, rootAt stays 0.
        if (context.root.Names(c)) rootAt = team.size();
        team.push_back(c);
    }
    if (team.size() < 2) return nullptr;
    // In a team of three with the root at index 2, (2 + 1) % 3 = 0 leads back to the first. The
    // size check above means that the entry found is not the root itself.
    return team[(rootAt + 1) % team.size()];
}

int FightSceneCore::NumHelper(const Character& context, int id) const {
    int count = 0;
    ForEachLive([&](GameObject* o) {
        const Character* h = AsHelper(o);
        // Comparing roots lets a helper see the other helpers of the same player. Any id of 0 or
        // below stands for every helper here, whereas NumProj and the explod queries use -1 alone
        // for that.
        if (h && h->root == context.root && (id <= 0 || h->id == id)) ++count;
        return false;
    });
    return count;
}

// Applies the same test as NumHelper, so it gives null exactly when that count is 0 for the same
// arguments. With several matches the first in list order is returned.
Character* FightSceneCore::FindHelper(const Character& context, int id) const {
    Character* found = nullptr;
    ForEachLive([&](GameObject* o) {
        Character* h = AsHelper(o);
        if (h && h->root == context.root && (id <= 0 || h->id == id)) found = h;
        return found != nullptr;
    });
    return found;
}

int FightSceneCore::NumProj(const Character& context, int id) const {
    int count = 0;
    ForEachLive([&](GameObject* o) {
        const Actor* p = AsProjectile(o);
        // Only -1 matches any id; 0 is an ordinary id here and counts just the projectiles that
        // carry it.
        if (p && p->root == context.root && (id == -1 || p->id == id)) ++count;
        return false;
    });
    return count;
}

int FightSceneCore::NumExplod(const Character& context, int id) const {
    int count = 0;
    ForEachLive([&](GameObject* o) {
        const Explod* e = AsExplod(o);
        if (e && ExplodMatches(*e, context, id)) ++count;
        return false;
    });
    return count;
}

// Uses the same test as NumExplod, so the number of entries added equals that count. The pointers
// are not owned and out is not cleared first.
void FightSceneCore::CollectExplods(const Character& context, int id, std::vector<Explod*>& out) const {
    ForEachLive([&](GameObject* o) {
        Explod* e = AsExplod(o);
        if (e && ExplodMatches(*e, context, id)) out.push_back(e);
        return false;
    });
}

void FightSceneCore::CollectTargets(const Character& context, int hitId, std::vector<Character*>& out) const {
    for (const TargetEntry& entry : context.combat.targets) {
        // A hitId of -1 takes every entry; any other value must match the id stored with the
        // entry.
        if (hitId != -1 && entry.hitId != hitId) continue;
        Character* target = ResolveCharacter(entry.target);
        // The target list may still name characters that are gone, so unresolved handles and dead
        // objects are dropped here. Entries are not merged: a character listed under two matching
        // entries is added twice, and NumTarget counts it twice.
        if (target && !target->IsDead()) out.push_back(target);
    }
}

int FightSceneCore::NumTarget(const Character& context, int hitId) const {
    std::vector<Character*> targets;
    CollectTargets(context, hitId, targets);
    return static_cast<int>(targets.size());
}

Character* FightSceneCore::FindTarget(const Character& context, int hitId) const {
    std::vector<Character*> targets;
    CollectTargets(context, hitId, targets);
    // The order is that of the target list, not of the scene's objects.
    return targets.empty() ? nullptr : targets.front();
}

// The context plays no part: ids are looked up among the side players of both sides. Helpers are
// not searched, and a negative id finds nothing because AsSidePlayer rejects such ids.
Character* FightSceneCore::FindPlayerId(const Character&, int id) const {
    Character* found = nullptr;
    ForEachLive([&](GameObject* o) {
        Character* c = AsSidePlayer(o);
        if (c && c->id == id) found = c;
        return found != nullptr;
    });
    return found;
}

bool FightSceneCore::PlayerIdExists(const Character& context, int id) const {
    return FindPlayerId(context, id) != nullptr;
}

// Despite its name, excludeId is the hit id to keep: entries with another id are dropped. With hit
// ids 5, 7, 5, excludeId 5 and keepOne set, 7 is dropped first, then the second 5, and one entry
// remains.
void FightSceneCore::TargetDrop(Character& context, int excludeId, bool keepOne) {
    std::vector<TargetEntry>& targets = context.combat.targets;
    if (excludeId == -1) {
        context.combat.ClearTargets();
        return;
    }
    auto release = [&](const TargetEntry& entry) {
        Character* target = ResolveCharacter(entry.target);
        // Dropping an entry also ends the target's bind, so a character that is no longer a target
        // is not left held.
        if (target && !target->IsDead()) target->bindTime = 0;
    };
    std::vector<TargetEntry> kept;
    for (const TargetEntry& entry : targets) {
        if (entry.hitId != excludeId) release(entry);
        else kept.push_back(entry);
    }
    if (keepOne && kept.size() > 1) {
        // The surplus entries must be released before the resize, which destroys the handles that
        // release needs.
        for (size_t i = 1; i < kept.size(); ++i) release(kept[i]);
        kept.resize(1);
    }
    // The member list is replaced only now, since the loop above was still reading it.
    targets.swap(kept);
}

void FightSceneCore::CollectFighters(std::vector<Actor*>& out) const {
    ForEachLive([&](GameObject* o) {
        if (Character* c = AsSidePlayer(o)) {
            // A side player at 0 life is left out, and as this branch has already claimed the
            // object, the later ones do not pick it up. Helpers and projectiles are added without
            // a life check.
            if (c->life > 0) out.push_back(c);
        } else if (Character* h = AsHelper(o)) {
            out.push_back(h);
        } else if (Actor* p = AsProjectile(o)) {
            out.push_back(p);
        }
        return false;
    });
}

void FightSceneCore::CollectSidePlayers(std::vector<Character*>& out) const {
    ForEachLive([&](GameObject* o) {
        if (Character* c = AsSidePlayer(o)) out.push_back(c);
        return false;
    });
}

void FightSceneCore::CollectPaletteSharers(const Actor& actor, std::vector<GameObject*>& out) const {
    ForEachLive([&](GameObject* o) {
        // Returning false moves on to the next object. Sharers must have the same root as the
        // actor as well as the same palette owner.
        if (o->root != actor.root) return false;
        if (Character* c = AsSidePlayer(o) ? AsSidePlayer(o) : AsHelper(o)) {
            // The actor itself is not filtered out, so it is listed too when it is a live object
            // of one of these kinds.
            if (c->paletteOwner == actor.paletteOwner) out.push_back(c);
        } else if (Explod* e = AsExplod(o)) {
            if (e->paletteOwner == actor.paletteOwner) out.push_back(e);
        }
        return false;
    });
}

void FightSceneCore::CollectActorsAndExplods(std::vector<GameObject*>& out) const {
    ForEachLive([&](GameObject* o) {
        if (AsSidePlayer(o) || AsHelper(o) || AsExplod(o)) out.push_back(o);
        return false;
    });
}

void FightSceneCore::CollectEnemyActors(const Character& context, std::vector<Character*>& out) const {
    ForEachLive([&](GameObject* o) {
        if (Character* c = AsSidePlayer(o)) {
            // Life is checked for side players alone; a live enemy helper is added whatever its
            // life. The same split is made in CollectFighters.
            if (IsEnemyOf(*c, context) && c->life > 0) out.push_back(c);
        } else if (Character* h = AsHelper(o)) {
            if (IsEnemyOf(*h, context)) out.push_back(h);
        }
        return false;
    });
}

void FightSceneCore::CollectEnemyProjectiles(const Character& context, std::vector<Actor*>& out) const {
    ForEachLive([&](GameObject* o) {
        Actor* p = AsProjectile(o);
        if (!p) return false;
        // The side is read from the root character. A projectile whose root no longer resolves has
        // no known side and is skipped.
        const Character* owner = ResolveCharacter(p->root);
        if (owner && owner->teamSide != context.teamSide) out.push_back(p);
        return false;
    });
}
