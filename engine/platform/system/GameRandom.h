// GameRandom.h -- the deterministic generator behind everything random in a match.
//
// Two machines of a network match that seed it alike and call it in the same order make
// the same choices; what may differ between machines uses the standard generator.
#pragma once

// Sets the state. A seed whose low 23 bits are all zero would keep the generator at 0
// for ever, so it is replaced by a fixed non-zero state (the same on every machine).
void SeedGameRandom(int seed);

// The next value, 0 to 8388607: a 23-bit shift register, new state =
// ((state << 1) & 0x7FFFFF) | (bit 22 xor bit 4).
int GameRandom();

// Back to the start state (for tests).
void ResetGameRandom();
