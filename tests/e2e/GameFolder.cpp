// GameFolder.cpp -- the bundled game copied into a temporary folder.
#include "tests/e2e/GameFolder.h"

#include "tests/support/ConverterRun.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/SpriteArchiveWriter.h"
#include "tests/support/WavWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Builds a playable game folder in a temporary directory from the bundled data, leaving the source
// tree as it is. The constructor copies the content, mends the copy, fills in what is absent and
// converts the fighters, in that order, because each later step works on files the copy has put in
// place. What was mended or stood in is recorded and printed as notes, while conversion failures
// gather in `problems`, which decides Ready().
const char* const kBundledFighters[2] = {"harrier", "kestrel"};

namespace {

const fs::path kBundledData = fs::path(QM_SOURCE_DIR) / "data";

// A sprite archive of one 8x8 picture (group 0, image 0) in a grey ramp.
std::string SmallSpriteArchive() {
    PcxPicture picture = MakeTestPicture(8, 8, 40);
    SffSprite sprite;
    sprite.pcx = WritePcx(picture);
    SffArchive archive;
    archive.sprites.push_back(sprite);
    return WriteSpriteArchive(archive);
}

// The stages the bundled data holds, as select.def names them, in name order.
std::vector<std::string> BundledStages() {
    std::vector<std::string> stages;
    // With the error code given, an absent stages folder yields an empty list instead of an
    // exception, and WriteStandIns then makes a stage.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(kBundledData / "stages", error))
        if (entry.path().extension() == ".def") stages.push_back("stages/" + entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the first stage in a generated select.def the
    // same everywhere.
    std::sort(stages.begin(), stages.end());
    return stages;
}

// Faults of the bundled content that would stop every match, mended in the copy only
// while the bundled text still holds them (a mend whose text is gone does nothing).
struct ContentMend {
    // Relative to the game folder, not to the bundled data.
    const char* file;
    // Has to match byte for byte, line end included, or the mend is skipped.
    const char* before;  // the text the mend goes in front of
    const char* insert;
    const char* why;
};
constexpr ContentMend kContentMends[] = {
    {"data/core.cns", "[State 191, done]\n",
     "[State 191, intro over]\ntype = AssertSpecial\ntrigger1 = AnimTime = 0\nvalue = none\n\n",
     "state 191 asserts Intro and nothing clears the assert word, so round state 1 never ends"},
};

}  // namespace

GameFolder::GameFolder(const std::string& configLines) {
    CopyBundled(configLines);
    MendKnownFaults();
    WriteStandIns();
    ConvertFighters();
    for (const std::string& mend : mended) std::printf("[ note ] mended in the copy: %s\n", mend.c_str());
    for (const std::string& file : standIns) std::printf("[ note ] stand-in for the missing bundled %s\n", file.c_str());
}

bool GameFolder::Has(const std::string& relative) const { return fs::is_regular_file(Path() + relative); }

void GameFolder::WriteStandIn(const std::string& relative, const std::string& bytes) {
    dir_.Write(relative, bytes);
    standIns.push_back(relative);
}

// The fighters' folder moves from data/chars to chars beside data. The copy calls take no error
// code, so a failed copy throws out of the constructor.
void GameFolder::CopyBundled(const std::string& configLines) {
    const fs::path top(Path());
    fs::create_directories(top / "data");
    for (const auto& entry : fs::directory_iterator(kBundledData)) {
        if (entry.path().filename() == "chars") continue;
        fs::copy(entry.path(), top / "data" / entry.path().filename(), fs::copy_options::recursive);
    }
    fs::copy(kBundledData / "chars", top / "chars", fs::copy_options::recursive);
    // Replaces the kelto.cfg copied above. `configLines` should end in a newline, as
    // "[Debug]\nSpeedup = 1\n" does, or its last line runs into the first bundled one.
    dir_.Write("data/kelto.cfg", configLines + ReadFileBytes((kBundledData / "kelto.cfg").string()));
}

void GameFolder::MendKnownFaults() {
    for (const ContentMend& mend : kContentMends) {
        std::string text = ReadFileBytes(Path() + mend.file);
        const size_t at = text.find(mend.before);
        // Skips a text that lacks the anchor, and one that already holds the inserted lines, so a
        // mend is not applied twice.
        if (at == std::string::npos || text.find(mend.insert) != std::string::npos) continue;
        text.insert(at, mend.insert);
        dir_.Write(mend.file, text);
        mended.push_back(std::string(mend.file) + ": " + mend.why);
    }
}

void GameFolder::WriteStandIns() {
    std::vector<std::string> stages = BundledStages();
    if (stages.empty()) {
        WriteStandIn("data/stages/plain.def",
                     "[Info]\nname = \"Plain\"\n[Camera]\nboundleft = -80\nboundright = 80\n"
                     "[PlayerInfo]\np1startx = -70\np2startx = 70\n[Bound]\nscreenleft = 15\nscreenright = 15\n"
                     "[StageInfo]\nzoffset = 220\n[BGdef]\nspr = plain.sff\n"
                     "[BG ground]\ntype = normal\nspriteno = 0, 0\nstart = 0, 0\ntile = 1, 1\n");
        WriteStandIn("data/stages/plain.sff", SmallSpriteArchive());
        // Lets a select.def generated below list the new stage. Entries are written relative to
        // data, hence no "data/" in front; a bundled select.def is left untouched.
        stages.push_back("stages/plain.def");
    }
    if (!Has("data/select.def")) {
        std::string select = "[Characters]\n";
        for (const char* name : kBundledFighters) select += std::string(name) + "\n";
        select += "[ExtraStages]\n";
        for (const std::string& stage : stages) select += stage + "\n";
        WriteStandIn("data/select.def", select);
    }
    // The sprite and sound files are written together with the system.def that names them. The
    // font and fight.def it also names are not made here and have to come from the copied data.
    if (!Has("data/system.def")) {
        WriteStandIn("data/menu.sff", SmallSpriteArchive());
        // One sound, group 0 and number 0, of two zero samples: silence that still gives the
        // archive an entry.
        WriteStandIn("data/menu.snd", WriteSoundArchive({{0, 0, WriteWav(WavSpec{}, Pcm16({0, 0}))}}));
        WriteStandIn("data/system.def",
                     "[Info]\nname = \"Stand-in\"\nauthor = \"quellmoth tests\"\n"
                     "[Files]\nspr = menu.sff\nsnd = menu.snd\nfont1 = font/small.fnt\nselect = select.def\nfight = fight.def\n"
                     "[Title Info]\nmenu.itemname.arcade = \"ARCADE\"\nmenu.itemname.versus = \"VERSUS\"\n"
                     "menu.itemname.exit = \"EXIT\"\n"
                     "[Demo Mode]\nenabled = 1\ntitle.waittime = 120\nfight.endtime = 4000\n");
    }
}

void GameFolder::ConvertFighters() {
    for (const char* name : kBundledFighters) {
        const std::string folder = std::string("chars/") + name + "/";
        // Runs inside the game folder, so the relative output name lands in the copy, as
        // chars/harrier/harrier.bin for the first fighter.
        const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, Path(), {name, folder + name + ".bin"});
        // A failure does not end the loop, so `problems` can name both fighters.
        if (run.exitCode != 0) problems += std::string(name) + " did not convert: " + run.output + "\n";
    }
}

void GameFolder::AppendToSystemDef(const std::string& text) const {
    // The newline in front keeps the text off an unfinished last line. This changes the file on
    // disk only, so call it before the game starts and reads system.def.
    std::ofstream(Path() + "data/system.def", std::ios::app | std::ios::binary) << "\n" << text;
}
