// FightSceneServices.cpp -- pauses, explod services and the combined assert flags.
#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/Explod.h"
#include "engine/actors/scene/FightSceneCore.h"

namespace {

// Keeps the match's pause state, removes or rebinds explods for their owner, and gathers assert
// flags and combo counts. RequestPause only records what was asked for, with a pending flag;
// SetPause is what changes the pause in force. The explod services walk both objects and pending_,
// so an explod still waiting in the second list is reached as well. Pause owners and combo hits
// are credited to the root character, so a helper acts on behalf of its player.
ObjectHandle RootOf(Character* c) {
    if (!c) return ObjectHandle();
    Character* root = c->RootCharacter();
    return ObjectHandle(root ? root : c);
}

Explod* AsExplod(GameObject* object) {
    return object->GetKind() == kKindExplod ? dynamic_cast<Explod*>(object) : nullptr;
}

}  // namespace

// The two kinds have separate request fields, so both can be pending at once. A second request of
// the same kind overwrites the first, and an unknown type is ignored.
void FightSceneCore::RequestPause(Character* requester, int type, int time, bool bg) {
    if (type == kPauseSuperPause) {
        superPauseRequestOwner = RootOf(requester);
        superPauseRequestTime = time;
        superPauseRequestBg = bg;
        superPausePending = true;
    } else if (type == kPausePause) {
        pauseRequestTime = time;
        pauseRequestBg = bg;
        pausePending = true;
    }
}

void FightSceneCore::SetPause(Character* owner, int type, int time, bool bg) {
    if (type == kPauseSuperPause) {
        pauseType = kPauseSuperPause;
        superPauseTicks = time;
        superPauseOwner = RootOf(owner);
        // A time of 0 does not hold the background even when bg is true.
        backgroundPaused = time != 0 && bg;
    } else if (type == kPausePause) {
        pauseType = kPausePause;
        pauseTicks = time;
        // An ordinary pause has no owner, so the one left by an earlier super pause must be
        // cleared.
        superPauseOwner = ObjectHandle();
        backgroundPaused = time != 0 && bg;
    } else {
        // Any other type ends pausing altogether: both tick counts, the owner and the background
        // hold are reset.
        pauseType = kPauseNone;
        superPauseOwner = ObjectHandle();
        superPauseTicks = pauseTicks = 0;
        backgroundPaused = false;
    }
}

// The function f runs while the list is being walked, so it must not add or remove entries. Killed
// explods are skipped as long as they remain in the list.
template <class F>
static void ForEachLiveExplod(const std::vector<std::unique_ptr<GameObject>>& list, F f) {
    for (const auto& object : list) {
        if (object->IsDead()) continue;
        if (Explod* e = AsExplod(object.get())) f(*e);
    }
}

void FightSceneCore::RemoveObjects(int kind, const Character& owner, int id) {
    // Explods are the one kind handled; a request for another kind does nothing.
    if (kind != kKindExplod) return;
    auto kill = [&](Explod& e) {
        if (e.parent.Names(&owner) && e.explodId != kHitSparkExplodId && (id == -1 || e.explodId == id)) e.Kill();
    };
    ForEachLiveExplod(objects, kill);
    ForEachLiveExplod(pending_, kill);
}

void FightSceneCore::ModifyExplodBindTime(const Character& owner, int id, int time) {
    auto bind = [&](Explod& e) {
        // Same choice as in RemoveObjects: direct parent, no hit sparks, and -1 for any id.
        if (e.parent.Names(&owner) && e.explodId != kHitSparkExplodId && (id == -1 || e.explodId == id))
            e.bindTime = time;
    };
    ForEachLiveExplod(objects, bind);
    ForEachLiveExplod(pending_, bind);
}

void FightSceneCore::RemoveExplodsOnHit(const Character& owner) {
    auto kill = [&](Explod& e) {
        // Hit sparks are not excepted here; the explod's own removeOnGetHit decides.
        if (e.parent.Names(&owner) && e.removeOnGetHit) e.Kill();
    };
    // Pass number 0 means that no pass is under way, so there is nothing to tie a cached list to
    // and the objects are searched directly.
    if (resolutionPass_ == 0) {
        ForEachLiveExplod(objects, kill);
    } else {
        // Every hit of a pass asks: the object list is searched for explods only once.
        if (passExplodsPass_ != resolutionPass_ || passExplodsListed_ != objects.size()) {
            passExplods_.clear();
            for (const auto& object : objects)
                if (Explod* e = AsExplod(object.get())) passExplods_.push_back(e);
            // The pass number and the object count together say what the list was built from. A
            // change in either leads to a rebuild, which matters because passExplods_ holds plain
            // pointers into objects.
            passExplodsPass_ = resolutionPass_;
            passExplodsListed_ = objects.size();
        }
        for (Explod* e : passExplods_)
            if (!e->IsDead()) kill(*e);
    }
    // The pending list is not part of the cache and is walked on every call.
    ForEachLiveExplod(pending_, kill);
}

uint32_t FightSceneCore::CombinedAssertFlags() const {
    uint32_t flags = 0;
    ForEachLive([&](GameObject* o) {
        const uint8_t kind = o->GetKind();
        // There is no id check, so a player-kind object with a negative id contributes its flags
        // too. Flags are joined with OR: 0x1 from one character and 0x4 from another give 0x5.
        if (kind == kKindPlayer || kind == kKindHelper) {
            if (const Character* c = dynamic_cast<const Character*>(o)) flags |= static_cast<uint32_t>(c->assertFlags);
        }
        return false;
    });
    return flags;
}

void FightSceneCore::AddCombo(Character& attacker, int hits) {
    const Character* root = attacker.RootCharacter();
    const int side = (root ? root : &attacker)->teamSide;
    // The side is used as an index below, side 1 at 0 and side 2 at 1, so any other side has to be
    // turned away first.
    if (side != 1 && side != 2) return;
    // Adding in 64 bits avoids signed overflow: a count of 2147483640 plus 10 hits is held at
    // INT32_MAX instead of wrapping.
    const int64_t sum = static_cast<int64_t>(comboCounts[side - 1]) + hits;
    comboCounts[side - 1] = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
}
