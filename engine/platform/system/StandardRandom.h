// StandardRandom.h -- the standard library's generator, behind a seam for tests.
//
// What may differ between the two machines of a network match (cursor effects, the demo
// set-up, the network seed itself, the combo counter's shake) draws from here, never
// from GameRandom, so GameRandom's call order stays the same on both machines.
#pragma once

// The next value of the source: std::rand() unless a test installed another.
int StandardRandom();

// Seeds std::rand (std::srand).
void SeedStandardRandom(unsigned seed);

// Makes `source` answer StandardRandom; null goes back to std::rand.
using StandardRandomSource = int (*)();
void SetStandardRandomSource(StandardRandomSource source);
