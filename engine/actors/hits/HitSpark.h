// HitSpark.h -- the spark a hit or a guard shows, handed to whoever makes effect explods.
//
// The hit code computes what the spark shows and where; the explod code turns that into
// an effect explod owned by the character that was hit. Until a maker is installed
// (SetHitSparkMaker), sparks are computed and not shown.
#pragma once

#include "engine/platform/render/Vec3.h"

#include <cstdint>

class Character;

// What a hit or guard spark shows and where.
struct HitSparkSpec {
    int32_t action = 0;   // the spark number: an action of the chosen art
    bool fightFx = true;  // the fight effects' art, else the attacker's root's
    Vec3 offset;          // spark x and y, z 1
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Vec3 pos;             // where the spark appears (world pixels)
};

// Makes the spark of a hit on `character` by `attacker` (the hit owner): an effect explod
// of `character` facing the attacker's way, drawn above both fighters.
using HitSparkMaker = void (*)(const Character& character, const Character& attacker, const HitSparkSpec& spec);

// Installs the maker ShowHitSpark calls; null stops showing sparks.
void SetHitSparkMaker(HitSparkMaker maker);
// Back to no maker (for tests).
void ResetHitSparkMaker();
// Hands the spark to the installed maker, if any.
void ShowHitSpark(const Character& character, const Character& attacker, const HitSparkSpec& spec);
