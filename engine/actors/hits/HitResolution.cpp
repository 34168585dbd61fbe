// HitResolution.cpp -- the hit pipeline of one tick: collecting the contacts of every
// attacking fighter, then resolving them, reversals before hits.
//
// A fighter's boxes are transformed once per collection. Pairs are recorded in attacker
// order, then receiver order, so the pair of the other direction (do both hit each
// other?) is a binary search away; resolution looks for it only where it matters.
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/HitBoxes.h"
#include "engine/actors/hits/HitEligibility.h"
#include "engine/actors/hits/HitSlots.h"
#include "engine/actors/hits/Projectile.h"
#include "engine/actors/scene/FightSceneCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace {

Character* AsCharacter(Actor* actor) {
    const uint8_t kind = actor->GetKind();
    return kind == kKindPlayer || kind == kKindHelper ? dynamic_cast<Character*>(actor) : nullptr;
}

// A projectile always attacks; a character while in move type A with its attack present
// or its reversal active.
bool Attacks(Actor& fighter) {
    if (fighter.GetKind() == kKindProjectile) return true;
    const Character* c = AsCharacter(&fighter);
    return c && c->moveType == 'A' && (c->combat.hitDef.present || c->combat.reversalActive);
}

// The team side (1 or 2) of the fighter's root, or 0.
int RootSide(Actor& fighter) {
    const Character* root = ResolveCharacterInMatch(fighter.root);
    if (!root) root = AsCharacter(&fighter);
    return root ? root->teamSide : 0;
}

bool OwnerCanAttack(const FightSceneCore& scene, const CombatState& combat) {
    const Character* owner = HitOwnerOf(combat);
    return owner && !owner->IsDead() && scene.IsObjectAlive(combat.hitOwner);
}

// Appends the contact forms of the rects `span` added last to `rects`.
void AddContactForms(HitTickState& t, const BoxSpan& span) {
    t.contactRects.resize(t.rects.size());
    for (int32_t k = span.attackBegin; k < span.attackEnd; ++k) {
        const HitRect& r = t.rects[k];
        t.contactRects[k] = ContactRect{{r.left, r.top, -r.right, -r.bottom}};
    }
    for (int32_t k = span.bodyBegin; k < span.bodyEnd; ++k) {
        const HitRect& r = t.rects[k];
        t.contactRects[k] = ContactRect{{r.right, r.bottom, -r.left, -r.top}};
    }
}

BoxSpan CollectContactBoxes(HitTickState& t, const Actor& actor) {
    const BoxSpan span = CollectActorBoxes(actor, t.rects);
    AddContactForms(t, span);
    return span;
}

// Some attack box of [attackBegin, attackEnd) touches a body box of `body`.
bool AnyTouch(const ContactRect* rects, BodyRange body, int32_t attackBegin, int32_t attackEnd) {
    for (int32_t j = body.begin; j < body.end; ++j)
        for (int32_t k = attackBegin; k < attackEnd; ++k)
            if (Touches(rects[k], rects[j])) return true;
    return false;
}

// The bound of rects[begin, end) in contact form: per component the least value (attack
// boxes) or the greatest (body boxes). std::min and std::max keep the bound when the
// value is NaN: a box with a NaN touches nothing, so leaving that value out is exact.
ContactRect BoundOf(const ContactRect* rects, int32_t begin, int32_t end, bool attack) {
    const float start = attack ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    ContactRect bound{{start, start, start, start}};
    for (int32_t k = begin; k < end; ++k)
        for (int c = 0; c < 4; ++c)
            bound.v[c] = attack ? std::min(bound.v[c], rects[k].v[c]) : std::max(bound.v[c], rects[k].v[c]);
    return bound;
}

// Fills the per-fighter component arrays of the first body box and the body bound.
void FillBodyArrays(HitTickState& t) {
    const size_t count = t.bodies.size();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int c = 0; c < 4; ++c) {
        t.firstBody[c].resize(count);
        t.bodyBound[c].resize(count);
    }
    t.touch.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const BodyRange body = t.bodies[i];
        const ContactRect first =
            body.end > body.begin ? t.contactRects[body.begin] : ContactRect{{nan, nan, nan, nan}};
        const ContactRect bound = BoundOf(t.contactRects.data(), body.begin, body.end, false);
        for (int c = 0; c < 4; ++c) {
            t.firstBody[c][i] = first.v[c];
            t.bodyBound[c][i] = bound.v[c];
        }
    }
}

enum TouchBits : uint8_t {
    kTouchSure = 1,   // the first attack box touches the first body box
    kTouchMaybe = 2,  // the bounds touch: the boxes may
};

// touch[i] for every fighter against one attack: a loop over plain arrays the compiler
// can run several fighters at a time.
void MarkTouches(HitTickState& t, const ContactRect& firstAttack, const ContactRect& attackBound) {
    const size_t count = t.touch.size();
    const float* f0 = t.firstBody[0].data();
    const float* f1 = t.firstBody[1].data();
    const float* f2 = t.firstBody[2].data();
    const float* f3 = t.firstBody[3].data();
    const float* b0 = t.bodyBound[0].data();
    const float* b1 = t.bodyBound[1].data();
    const float* b2 = t.bodyBound[2].data();
    const float* b3 = t.bodyBound[3].data();
    uint8_t* touch = t.touch.data();
    const ContactRect& a = firstAttack;
    const ContactRect& u = attackBound;
    for (size_t i = 0; i < count; ++i) {
        const bool sure = (a.v[0] <= f0[i]) & (a.v[1] <= f1[i]) & (a.v[2] <= f2[i]) & (a.v[3] <= f3[i]);
        const bool maybe = (u.v[0] <= b0[i]) & (u.v[1] <= b1[i]) & (u.v[2] <= b2[i]) & (u.v[3] <= b3[i]);
        touch[i] = static_cast<uint8_t>(sure * kTouchSure + maybe * kTouchMaybe);
    }
}

// The contacts of an attack without a reversal: its attack boxes on each other fighter's
// body boxes (what TestCollectedBoxes gives then, without its per-pair branches). The
// first boxes and the bounds are tested for every fighter at once; the boxes one by one
// only where the first boxes miss and the bounds touch. A pair is written for every
// fighter and kept when the boxes touch.
void CollectHitContacts(HitTickState& t, int32_t a, const BoxSpan& attack) {
    if (attack.attackEnd == attack.attackBegin) return;
    const ContactRect* rects = t.contactRects.data();
    MarkTouches(t, rects[attack.attackBegin], BoundOf(rects, attack.attackBegin, attack.attackEnd, true));
    const BodyRange* bodies = t.bodies.data();
    const uint8_t* touch = t.touch.data();
    const int32_t count = static_cast<int32_t>(t.fighters.size());
    // Room for a pair per fighter first, so the loop only writes.
    size_t used = t.pairs.size();
    t.pairs.resize(used + static_cast<size_t>(count));
    HitPair* out = t.pairs.data();
    for (int32_t i = 0; i < count; ++i) {
        const bool hit = (touch[i] & kTouchSure) != 0 ||
                         ((touch[i] & kTouchMaybe) != 0 &&
                          AnyTouch(rects, bodies[i], attack.attackBegin, attack.attackEnd));
        out[used] = HitPair{i, a, kContactHit};
        used += static_cast<size_t>((i != a) & hit);
    }
    t.pairs.resize(used);
}

// A fighter of another type may test hits its own way: the memo does not stand for it.
Character* PlainCharacter(Actor& fighter) {
    Character* c = AsCharacter(&fighter);
    return c && typeid(*c) == typeid(Character) ? c : nullptr;
}

// Whether the receiver's CanBeHitBy refuses `def` at its first tests (hit flags, hit-by
// slots), from the memo of the running epoch, read again when it is older.
bool MemoRefuses(HitTickState& t, int32_t r, const HitDef& def) {
    const Character* c = t.characters[r];
    if (!c) return false;
    ReceiverMemo& m = t.memo[r];
    if (m.epoch != t.epoch) {
        m.epoch = t.epoch;
        m.acceptedFlags = AcceptedHitFlags(*c);
        m.refusesAll = HitBySlotsRefuseAll(c->combat.hitBy, c->stateType) ? 1 : 0;
    }
    return (def.hitFlags & m.acceptedFlags) == 0 || m.refusesAll;
}

}  // namespace

void FightSceneCore::CollectHits() {
    HitTickState& t = hitTick_;
    t.fighters.clear();
    t.pairs.clear();
    CollectFighters(t.fighters);
    bool sideHasTargets[2] = {false, false};
    for (Actor* fighter : t.fighters) {
        fighter->hitCheckPending = 1;
        fighter->combat.PruneTargets();
        const int side = RootSide(*fighter);
        if (!fighter->combat.targets.empty() && (side == 1 || side == 2)) sideHasTargets[side - 1] = true;
    }
    for (int side = 0; side < 2; ++side)
        if (!sideHasTargets[side]) comboCounts[side] = 0;

    const size_t count = t.fighters.size();
    t.rects.clear();
    t.boxes.resize(count);
    t.bodies.resize(count);
    t.attacking.resize(count);
    t.projectile.resize(count);
    t.characters.resize(count);
    for (size_t i = 0; i < count; ++i) {
        t.characters[i] = PlainCharacter(*t.fighters[i]);
        t.boxes[i] = CollectContactBoxes(t, *t.fighters[i]);
        t.bodies[i] = BodyRange{t.boxes[i].bodyBegin, t.boxes[i].bodyEnd};
        t.attacking[i] = t.fighters[i]->combat.hitDef.present != 0;
        t.projectile[i] = t.fighters[i]->GetKind() == kKindProjectile;
    }
    FillBodyArrays(t);
    t.firstPair.assign(count + 1, 0);
    for (size_t a = 0; a < count; ++a) {
        t.firstPair[a] = static_cast<int32_t>(t.pairs.size());
        CollectContactsOf(static_cast<int32_t>(a));
    }
    t.firstPair[count] = static_cast<int32_t>(t.pairs.size());
}

void FightSceneCore::CollectContactsOf(int32_t a) {
    HitTickState& t = hitTick_;
    Actor& attacker = *t.fighters[a];
    if (!Attacks(attacker) || !OwnerCanAttack(*this, attacker.combat)) return;
    const Actor* boxActor = BoxActorOf(attacker.combat);
    if (!boxActor) return;
    // An attack whose boxes are another actor's: those boxes follow every fighter's.
    const BoxSpan boxes = boxActor == &attacker ? t.boxes[a] : CollectContactBoxes(t, *boxActor);
    if (!boxes.hasElement) return;
    const int32_t count = static_cast<int32_t>(t.fighters.size());
    if (attacker.combat.reversalActive) {
        for (int32_t i = 0; i < count; ++i) {
            if (i == a) continue;
            const int32_t bits = TestCollectedBoxes(attacker.combat, t.rects, boxes, t.boxes[i], t.attacking[i] != 0);
            if (bits != 0) t.pairs.push_back(HitPair{i, a, bits});
        }
    } else if (attacker.combat.hitDef.present) {
        CollectHitContacts(t, a, boxes);
    }
}

void FightSceneCore::ResolveHits() {
    HitTickState& t = hitTick_;
    if (++lastResolutionPass_ == 0) ++lastResolutionPass_;
    resolutionPass_ = lastResolutionPass_;
    const int32_t count = static_cast<int32_t>(t.fighters.size());
    t.memo.assign(static_cast<size_t>(count), ReceiverMemo{});
    t.epoch = 1;
    for (int32_t a = 0; a < count; ++a) ResolveContactsOf(a);
    // Every attacker's pairs are resolved: end the definitions that were used.
    for (int32_t a = 0; a < count; ++a) {
        if (t.firstPair[a] == t.firstPair[a + 1]) continue;
        HitDef& def = t.fighters[a]->combat.hitDef;
        if (def.used) {
            def.present = 0;
            def.used = 0;
        }
    }
    t.pairs.clear();
    t.firstPair.clear();
    t.fighters.clear();
    resolutionPass_ = 0;
}

// The pairs of one attacker, in receiver order. A contact that is only a hit does nothing
// once the definition is no longer present (a hit-once definition that already hit).
//
// A mutual hit only adds the trade of priorities to the tests (CanBeHitBy with mutual 1
// refuses all that it refuses with 0), so a hit is first asked without it, and the pair of
// the other direction is looked for only once the hit passes: most contacts are refused
// without that search.
void FightSceneCore::ResolveContactsOf(int32_t a) {
    HitTickState& t = hitTick_;
    Actor& attacker = *t.fighters[a];
    const HitDef& def = attacker.combat.hitDef;
    for (int32_t k = t.firstPair[a]; k < t.firstPair[a + 1]; ++k) {
        const HitPair pair = t.pairs[k];
        if (!(pair.bits & kContactReversal) && !def.present) continue;
        Actor& receiver = *t.fighters[pair.receiver];
        if ((pair.bits & kContactReversal) && ResolveReversal(receiver, attacker, pair.receiver, a)) continue;
        if (!(pair.bits & kContactHit) || !def.present) continue;
        // A projectile refuses at once an attack without P, a character one its memo
        // refuses: no need to ask them.
        if (t.projectile[pair.receiver] ? !Projectile::TakesHitsOf(def) : MemoRefuses(t, pair.receiver, def))
            continue;
        if (receiver.CanBeHitBy(&attacker.combat, 0)) LandHit(receiver, attacker, pair.receiver, a);
    }
}

bool FightSceneCore::ResolveReversal(Actor& receiver, Actor& attacker, int32_t r, int32_t a) {
    const int m = (hitTick_.PairBits(r, a) & kContactReversal) != 0 ? 1 : 0;
    if (!receiver.CanBeReversedBy(&attacker.combat, m)) return false;
    ++hitTick_.epoch;
    receiver.ApplyReversal(&attacker.combat, m);
    attacker.NotifyReversalLanded(&receiver.combat, m);
    attacker.combat.hitDef.used = 1;
    return true;
}

void FightSceneCore::LandHit(Actor& receiver, Actor& attacker, int32_t r, int32_t a) {
    const int m = (hitTick_.PairBits(r, a) & kContactHit) != 0 ? 1 : 0;
    if (m && !receiver.CanBeHitBy(&attacker.combat, 1)) return;
    ++hitTick_.epoch;
    receiver.ApplyHit(&attacker.combat, m);
    attacker.NotifyHitLanded(&receiver.combat, m);
    HitDef& def = attacker.combat.hitDef;
    if (def.hitOnce) def.present = 0;
    def.used = 1;
}
