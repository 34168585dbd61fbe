// MenuModeScreens.cpp -- the options screen and the select and versus stand-ins.
#include "engine/match/menu/MenuModeScreens.h"

#include "engine/match/menu/MenuModes.h"
#include "engine/platform/input/InputManager.h"

namespace {

constexpr int kScreenLayer = 2;

}  // namespace

OptionsScreen::OptionsScreen() { SetLayer(kScreenLayer); }

int OptionsScreen::Update(int) {
    const InputState& input = GetInputManager().State(0);
    return (input.RemapFacingBits(input.pressed) & kInputEscape) ? kMenuTitle : 0;
}

VersusScreenPlaceholder::VersusScreenPlaceholder() { SetLayer(kScreenLayer); }

int VersusScreenPlaceholder::Update(int) { return kMenuFight; }
