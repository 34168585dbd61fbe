// GameFolder.cpp -- the bundled game with the engine's base directory in it.
#include "tests/content/GameFolder.h"

#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/files/DataFiles.h"

GameFolder::GameFolder() { SetBaseDirectory(BackslashSeparated(Path() + "quellmoth")); }

GameFolder::~GameFolder() {
    ResetSystemDef();
    GetSelectDef().Clear();
    ResetBaseDirectory();
}

bool GameFolder::Finds(const std::string& reference, const std::string& name) {
    std::string found;
    return FindDataFile(found, reference, name);
}
