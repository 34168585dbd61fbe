// HitSpark.cpp -- the seam between the hit code and the maker of effect explods.
#include "engine/actors/hits/HitSpark.h"

namespace {
HitSparkMaker sparkMaker = nullptr;
}

void SetHitSparkMaker(HitSparkMaker maker) { sparkMaker = maker; }

void ResetHitSparkMaker() { sparkMaker = nullptr; }

void ShowHitSpark(const Character& character, const Character& attacker, const HitSparkSpec& spec) {
    if (sparkMaker) sparkMaker(character, attacker, spec);
}
