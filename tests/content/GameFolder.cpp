// GameFolder.cpp -- a temporary game folder of the bundled content.
#include "tests/content/GameFolder.h"

#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/files/DataFiles.h"
#include "tests/support/ConverterRun.h"

#include <filesystem>

namespace fs = std::filesystem;

GameFolder::GameFolder() {
    fs::copy(QM_SOURCE_DIR "/data", dir_.Path() + "data", fs::copy_options::recursive);
    fs::create_directory_symlink(dir_.Path() + "data/chars", dir_.Path() + "chars");
    for (const char* name : kFighters) {
        const std::string bin = std::string("chars/") + name + "/" + name + ".bin";
        converted_ = RunConverterProgram(QM_CONVERTER_PATH, dir_.Path(), {name, bin}).exitCode == 0 && converted_;
    }
    SetBaseDirectory(BackslashSeparated(dir_.Path() + "quellmoth"));
}

GameFolder::~GameFolder() {
    ResetSystemDef();
    GetSelectDef().Clear();
    ResetBaseDirectory();
}

bool GameFolder::Finds(const std::string& reference, const std::string& name) {
    std::string found;
    return FindDataFile(found, reference, name);
}
