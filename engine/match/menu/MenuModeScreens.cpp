// MenuModeScreens.cpp -- the options screen and the select and versus stand-ins.
#include "engine/match/menu/MenuModeScreens.h"

#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/MenuSelection.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/system/GameType.h"

namespace {

constexpr int kScreenLayer = 2;

}  // namespace

OptionsScreen::OptionsScreen() { SetLayer(kScreenLayer); }

int OptionsScreen::Update(int) {
    const InputState& input = GetInputManager().State(0);
    return (input.RemapFacingBits(input.pressed) & kInputEscape) ? kMenuTitle : 0;
}

SelectScreenPlaceholder::SelectScreenPlaceholder() { SetLayer(kScreenLayer); }

int SelectScreenPlaceholder::Update(int) {
    if (GetGameType() == kGameNetwork) return kMenuTitle;
    const int side1 = LoadedCharacterEntry(0);
    if (side1 < 0) return kMenuTitle;
    const int second = LoadedCharacterEntry(1);
    // A negative entry means none. With entries 0 and -1, side 2 takes entry 0 as well, and the
    // comparison below gives it palette 2.
    const int side2 = second >= 0 ? second : side1;
    SetSingleMatchSelection(side1, side2);
    SetSelectionPalette(0, 1);
    SetSelectionPalette(4, side2 == side1 ? 2 : 1);
    return kMenuVersusScreen;
}
