// HitPair.h -- the contacts of one tick's hit collection, and the boxes they came from.
//
// The fight scene rebuilds this at every CollectHits and empties it at the end of
// ResolveHits; fighter indices are valid only in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Actor;

// Bits of a contact.
enum HitContactBits : int32_t {
    kContactHit = 1,       // the attacker's attack boxes touch the receiver's body boxes
    kContactReversal = 2,  // the attacker's reversal met the receiver's attack boxes
};

// One contact of the tick: indices into the fighter vector.
struct HitPair {
    int32_t receiver = 0;
    int32_t attacker = 0;
    int32_t bits = 0;  // HitContactBits
};

// A collision box reduced to its axis-aligned rectangle in world pixels.
struct HitRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// The displayed boxes of one actor, transformed once per collection.
struct ActorBoxes {
    bool hasElement = false;  // the actor shows an element (boxes are tested at all)
    std::vector<HitRect> attack;  // Clsn1
    std::vector<HitRect> body;    // Clsn2
};

// What one tick's collection leaves for resolution.
struct HitTickState {
    std::vector<Actor*> fighters;
    std::vector<ActorBoxes> boxes;  // per fighter (kept between ticks for their storage)
    ActorBoxes scratchBoxes;        // an attack's boxes when they are not its fighter's
    std::vector<HitPair> pairs;  // in (attacker, receiver) order

    // The bits of the pair (receiver, attacker), 0 when there is none.
    int32_t BitsOf(int32_t receiver, int32_t attacker) const;
};
