// OptionsScreen.cpp -- the screen of the options mode.
#include "engine/match/menu/OptionsScreen.h"

#include "engine/match/menu/MenuModes.h"
#include "engine/platform/input/InputManager.h"

namespace {

// Keeps the options mode open by returning 0 from its update until player 1 presses Escape, which
// gives the title mode.
constexpr int kScreenLayer = 2;

}  // namespace

OptionsScreen::OptionsScreen() { SetLayer(kScreenLayer); }

int OptionsScreen::Update(int) {
    const InputState& input = GetInputManager().State(0);
    return (input.RemapFacingBits(input.pressed) & kInputEscape) ? kMenuTitle : 0;
}

