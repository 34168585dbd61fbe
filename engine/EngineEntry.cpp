// EngineEntry.cpp -- the engine's process entry, standing in for SDL's Windows entry
// code: output goes to "stdout.txt" and "stderr.txt" beside the executable, then the
// program's own main function runs with the command line.
#include "compat/ProcessStart.h"
#include "engine/platform/system/GameMain.h"

int main(int argc, char** argv) {
    RedirectStandardOutput(ExecutableFolder());
    return GameMain(argc, argv);
}
