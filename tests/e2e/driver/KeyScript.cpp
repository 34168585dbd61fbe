// KeyScript.cpp -- scripted fighter keys.
#include "tests/e2e/driver/KeyScript.h"

#include "engine/platform/input/InputState.h"

#include <SDL_keysym.h>

namespace {

// Key codes of the two key sets, in the order of kBits.
constexpr uint32_t kBits[] = {kInputUp, kInputDown, kInputLeft, kInputRight, kInputA,
                              kInputB,  kInputC,    kInputX,    kInputY,     kInputZ};
// Each row runs parallel to kBits, so entry i of either set is the key for kBits[i]; reordering
// one table alone would swap inputs.
constexpr int kSetKeys[2][10] = {
    {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_z, SDLK_x, SDLK_c, SDLK_a, SDLK_s, SDLK_d},
    {SDLK_KP8, SDLK_KP2, SDLK_KP4, SDLK_KP6, SDLK_NUMLOCK, SDLK_KP_DIVIDE, SDLK_KP_MULTIPLY, SDLK_KP_MINUS,
     SDLK_KP_PLUS, SDLK_KP_ENTER}};

// Directions a segment holds: walking either way is common, so the fighters meet.
constexpr uint32_t kDirections[] = {0, kInputRight, kInputRight, kInputLeft, kInputLeft, kInputDown,
                                    kInputUp, kInputDown | kInputRight, kInputDown | kInputLeft,
                                    kInputUp | kInputRight};
constexpr uint32_t kButtons[] = {kInputA, kInputB, kInputC, kInputX, kInputY, kInputZ};

}  // namespace

KeyScript::KeyScript(uint32_t seed, int player) : state_(seed * 2654435761u + 97u * static_cast<uint32_t>(player + 1)) {}

uint32_t KeyScript::Draw() {
    state_ = state_ * 1664525u + 1013904223u;
    // The low eight bits are dropped because in a generator modulo 2^32 they repeat after short
    // cycles, which the remainders taken in Next would show.
    return state_ >> 8;
}

// Each draw advances the shared state, so adding, removing or reordering draws here changes every
// later segment for a given seed.
uint32_t KeyScript::Next() {
    if (framesLeft_ == 0) {
        framesLeft_ = 1 + static_cast<int>(Draw() % 24);
        held_ = kDirections[Draw() % (sizeof kDirections / sizeof kDirections[0])];
        if (Draw() % 3 == 0) held_ |= kButtons[Draw() % (sizeof kButtons / sizeof kButtons[0])];
        // The second pick may hit the button already held, in which case the OR changes nothing.
        if (Draw() % 8 == 0) held_ |= kButtons[Draw() % (sizeof kButtons / sizeof kButtons[0])];
    }
    --framesLeft_;
    return held_;
}

// Writes just the ten entries of the chosen set, so two players can share one array.
void HoldKeys(uint8_t* keys, int keySet, uint32_t bits) {
    for (int i = 0; i < 10; ++i) keys[kSetKeys[keySet][i]] = (bits & kBits[i]) ? 1 : 0;
}
