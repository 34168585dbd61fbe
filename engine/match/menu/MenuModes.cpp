// MenuModes.cpp -- the return modes by game type, and the demo globals.
#include "engine/match/menu/MenuModes.h"

#include "engine/platform/system/GameType.h"

namespace {

MenuDemoState demoState;

}  // namespace

int ReturnModeFor(int gameType) {
    switch (gameType) {
    case kGameVersus: return kMenuVersus;
    case kGameTeamVersus: return kMenuTeamVersus;
    case kGameTraining: return kMenuTraining;
    case kGameWatch: return kMenuWatch;
    case kGameNetwork: return kMenuNetwork;
    default: return kMenuTitle;
    }
}

MenuDemoState& GetMenuDemoState() { return demoState; }

void ResetMenuDemoState() { demoState = MenuDemoState{}; }
