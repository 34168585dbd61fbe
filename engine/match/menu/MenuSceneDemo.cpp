// MenuSceneDemo.cpp -- the demo set-up (mode 19).
#include "engine/match/menu/MenuScene.h"

#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/MenuSelection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/system/FrameClock.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/StandardRandom.h"

int MenuScene::EnterDemo() {
    GetMenuDemoState().demoActive = 1;
    showVersusScreen = systemDef->GetInt("Demo Mode", "vsscreen.enabled", 0, 0) != 0;
    // The versus select screen then moves its cursors by itself.
    if (systemDef->GetInt("Demo Mode", "select.enabled", 0, 0) != 0) return OnEvent(kMenuVersus);
    const int side1 = PickRandomCharacterEntry();
    const int side2 = PickRandomCharacterEntry();  // a second, independent pick
    SetSingleMatchSelection(side1, side2);
    const unsigned seed = GetFrameClock().Ticks() + static_cast<unsigned>(StandardRandom());
    SeedGameRandom(static_cast<int>(seed));
    return OnEvent(side1 < 0 || side2 < 0 ? kMenuTitle : kMenuVersusScreen);
}
