// HitPair.h -- the contacts of one tick's hit collection, and the boxes they came from.
//
// The fight scene rebuilds this at every CollectHits and empties it at the end of
// ResolveHits; fighter indices are valid only in between.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class Actor;
class Character;

// Bits of a contact.
enum HitContactBits : int32_t {
    kContactHit = 1,       // the attacker's attack boxes touch the receiver's body boxes
    kContactReversal = 2,  // the attacker's reversal met the receiver's attack boxes
};

// One contact of the tick: indices into the fighter vector. The default constructor
// leaves the fields unset: collection makes room for an attacker's pairs before it
// writes them, and that room is never read before it is written.
struct HitPair {
    HitPair() {}
    HitPair(int32_t r, int32_t a, int32_t b) : receiver(r), attacker(a), bits(b) {}

    int32_t receiver;
    int32_t attacker;
    int32_t bits;  // HitContactBits
};

// A collision box reduced to its axis-aligned rectangle in world pixels.
struct HitRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// A rectangle of HitTickState::rects in the form the pair loop compares: an attack box as
// (left, top, -right, -bottom), a body box as (right, bottom, -left, -top). An attack box
// touches a body box when each of its four values is at most the body box's (the four
// comparisons of AreaOverlap, two of them negated on both sides).
struct ContactRect {
    float v[4];
};

inline bool Touches(const ContactRect& attack, const ContactRect& body) {
    return (attack.v[0] <= body.v[0]) & (attack.v[1] <= body.v[1]) & (attack.v[2] <= body.v[2]) &
           (attack.v[3] <= body.v[3]);
}

// The body boxes of one fighter in HitTickState::rects.
struct BodyRange {
    int32_t begin = 0;
    int32_t end = 0;
};

// Where the displayed boxes of one actor lie in a list of rectangles.
struct BoxSpan {
    int32_t attackBegin = 0;  // Clsn1
    int32_t attackEnd = 0;
    int32_t bodyBegin = 0;  // Clsn2
    int32_t bodyEnd = 0;
    bool hasElement = false;  // the actor shows an element (its boxes are tested at all)
};

// What a receiver's first hit tests said, as of one resolution epoch: resolution skips a
// hit these refuse without asking the (large) receiver. Any landed hit or reversal may
// change any character, so it starts a new epoch and the memo is read again.
struct ReceiverMemo {
    uint32_t epoch = 0;          // the epoch it was read in; 0 never
    int32_t acceptedFlags = 0;   // AcceptedHitFlags
    uint8_t refusesAll = 0;      // HitBySlotsRefuseAll for its state type
};

// What one tick's collection leaves for resolution.
struct HitTickState {
    std::vector<Actor*> fighters;
    std::vector<HitRect> rects;      // every fighter's boxes, transformed once per collection
    std::vector<BoxSpan> boxes;      // per fighter
    std::vector<ContactRect> contactRects;  // per rect of `rects`
    std::vector<BodyRange> bodies;          // per fighter: boxes[i]'s body boxes
    // Per fighter, one array per component of the contact form: its first body box (all
    // NaN, touching nothing, without one) and the bound of its body boxes (what touches
    // none of its bound touches none of its boxes), so one attacker's tests against
    // every fighter run over plain arrays.
    std::vector<float> firstBody[4];
    std::vector<float> bodyBound[4];
    std::vector<uint8_t> touch;  // per fighter, for one attacker: kTouchSure, kTouchMaybe
    std::vector<uint8_t> attacking;  // per fighter: its own attack is present
    std::vector<uint8_t> projectile; // per fighter: it is a projectile
    // Per fighter: the fighter when it is a plain Character (whose CanBeHitBy the memo
    // stands for), else null.
    std::vector<Character*> characters;
    std::vector<ReceiverMemo> memo;  // per fighter, during resolution
    uint32_t epoch = 0;              // of resolution: one more after every landed contact
    std::vector<HitPair> pairs;      // in (attacker, receiver) order
    std::vector<int32_t> firstPair;  // per attacker: its first pair; one more entry ends the last

    // The bits of the pair (attacker, receiver), 0 when there is none: a binary search
    // through the attacker's pairs.
    int32_t PairBits(int32_t attacker, int32_t receiver) const {
        const HitPair* begin = pairs.data() + firstPair[attacker];
        const HitPair* end = pairs.data() + firstPair[attacker + 1];
        const HitPair* at = std::lower_bound(begin, end, receiver,
                                             [](const HitPair& p, int32_t r) { return p.receiver < r; });
        return at != end && at->receiver == receiver ? at->bits : 0;
    }
};
