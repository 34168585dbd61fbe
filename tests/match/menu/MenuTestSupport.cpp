// MenuTestSupport.cpp -- menu fixtures.
#include "tests/match/menu/MenuTestSupport.h"

#include "engine/match/menu/OptionsScreen.h"
#include "engine/match/menu/SelectScreen.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/menu/TitleScreen.h"
#include "engine/match/menu/VersusScreen.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/system/Scene.h"
#include "tests/match/screen/FightScreenTestSupport.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/WavWriter.h"

// Lays out a small screen pack in a temporary folder and turns a scene's objects into one line of
// text for tests to compare. The constructor sets the base directory first and then writes the
// assets that stay the same for each test. The system definition is left to WriteSystemDef, so a
// test can also start without one.
ScreenPackFolder::ScreenPackFolder() {
    SetBaseDirectory(BackslashSeparated(dir_.Path() + "quellmoth"));
    dir_.Write("data/system.sff", SolidSpriteArchive({{0, 0, 4, 2, 0, 0, 5}, {1, 0, 2, 2, 0, 0, 5}}));
    dir_.Write("data/system.snd", WriteSoundArchive({{0, 0, SoundWav(0, 0)}, {0, 1, SoundWav(0, 1)},
                                                     {1, 0, SoundWav(1, 0)}}));
    dir_.Write("data/font.fnt", SolidGlyphFont("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    dir_.Write("data/select.def", "[Characters]\n[ExtraStages]\n");
}

ScreenPackFolder::~ScreenPackFolder() {
    // The body of a destructor runs before the members go, so the definition is freed while the
    // mixer and the folder still exist.
    ResetSystemDef();
    ResetBaseDirectory();
}

std::string ScreenPackFolder::WriteSystemDef(const std::string& rest, const std::string& extraFiles) const {
    // The parts are joined as they are, so `extraFiles` has to end in a line break or the first
    // line of `rest` would run on from it.
    return dir_.Write("data/system.def",
                      "[Info]\nname = \"Test Pack\"\nauthor = \"Quell Tester\"\n"
                      "[Files]\nspr = system.sff\nsnd = system.snd\nfont1 = font.fnt\n"
                      "select = select.def\nfight = fight.def\n" +
                          extraFiles + rest);
}

std::string ScreenPackFolder::Write(const std::string& relative, const std::string& bytes) const {
    return dir_.Write(relative, bytes);
}

std::string ScreenPackFolder::SoundWav(int group, int number) {
    // The first sample tells the sounds apart: 0,0 gives 0, 0,1 gives 1 and 1,0 gives 100.
    return WriteWav(WavSpec{}, Pcm16({static_cast<int16_t>(group * 100 + number), 7}));
}

std::string ScreenPackFolder::Storyboard(int endTime) {
    return "[SceneDef]\n[Scene 0]\nend.time = " + std::to_string(endTime) + "\n";
}

namespace {

std::string Describe(GameObject& object) {
    if (auto* background = dynamic_cast<BackgroundSet*>(&object)) {
        const std::string& def = background->defSection;  // prefix + "def"
        // "TitleBGdef" gives "bg:TitleBG". The size check keeps the unsigned subtraction from
        // wrapping on a shorter name.
        return "bg:" + def.substr(0, def.size() >= 3 ? def.size() - 3 : 0);
    }
    if (auto* board = dynamic_cast<Storyboard*>(&object)) {
        return "story:" + FileNamePart(board->path) + ">" + std::to_string(board->resultCode);
    }
    if (dynamic_cast<TitleScreen*>(&object)) return "title";
    if (dynamic_cast<OptionsScreen*>(&object)) return "options";
    if (dynamic_cast<SelectScreen*>(&object)) return "select";
    if (dynamic_cast<VersusScreen*>(&object)) return "versus";
    return "?";
}

}  // namespace

std::string DescribeObjects(const Scene& scene) {
    std::string text;
    for (const auto& object : scene.Objects()) {
        if (!text.empty()) text += ' ';
        text += Describe(*object);
    }
    return text;
}
