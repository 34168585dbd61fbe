// BundledGame.cpp -- the bundled game copied into a temporary folder.
#include "tests/support/BundledGame.h"

#include "tests/support/ConverterRun.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Builds a runnable game folder from the source tree's data, then runs the converter once per
// fighter. Each failure adds its output to problems, so one bad fighter does not stop the next.
BundledGame::BundledGame(const std::string& configLines) {
    // As scripts/install-data lays it out: chars/ links to data/chars.
    const fs::path source = fs::path(QM_SOURCE_DIR) / "data", top(Path());
    fs::copy(source, top / "data", fs::copy_options::recursive);
    fs::create_directory_symlink(top / "data" / "chars", top / "chars");
    // Must come after the recursive copy, which throws when a target file already exists.
    // configLines needs a closing newline, or its last line runs into the first line of kelto.cfg.
    dir_.Write("data/kelto.cfg", configLines + ReadFileBytes((source / "kelto.cfg").string()));
    for (const char* name : kFighters) {
        const std::string bin = std::string("chars/") + name + "/" + name + ".bin";
        const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, Path(), {name, bin});
        if (run.exitCode != 0) problems += std::string(name) + " did not convert: " + run.output + "\n";
    }
}

void BundledGame::AppendToSystemDef(const std::string& text) const {
    std::ofstream(Path() + "data/system.def", std::ios::app | std::ios::binary) << "\n" << text;
}
