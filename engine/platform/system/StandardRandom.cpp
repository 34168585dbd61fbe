// StandardRandom.cpp -- the standard generator and its test seam.
#include "engine/platform/system/StandardRandom.h"

#include <cstdlib>

namespace {

StandardRandomSource source = nullptr;

}  // namespace

int StandardRandom() { return source ? source() : std::rand(); }

void SeedStandardRandom(unsigned seed) { std::srand(seed); }

void SetStandardRandomSource(StandardRandomSource newSource) { source = newSource; }
