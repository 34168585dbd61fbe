// EngineEntry.cpp -- the engine's process entry, standing in for SDL's Windows entry
// code: output goes to "stdout.txt" and "stderr.txt" beside the executable, the state
// controllers and the menu and match scenes are installed, then the program's own main function runs.
#include "compat/ProcessStart.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/match/fight/MatchScenes.h"
#include "engine/match/menu/MenuScenes.h"
#include "engine/platform/system/GameMain.h"

int main(int argc, char** argv) {
    RedirectStandardOutput(ExecutableFolder());
    RegisterStateControllers();
    RegisterMatchScenes();
    RegisterMenuScenes();
    return GameMain(argc, argv);
}
