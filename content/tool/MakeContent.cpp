// MakeContent.cpp -- makecontent: writes every generated file of the bundled content.
//
//   makecontent SOURCES DATA
//
// SOURCES is the folder of the text sources (content/sources), DATA the game's data
// folder. Written: chars/<name>/ sprite, animation, sound and palette files of each
// fighter, font/small.fnt and font/large.fnt, sound/theme.wav, the screen pack's
// sprites, sounds, hit sparks, big font and menu music (content/screens/ScreenPack.h), and
// each stage's stages/<name>.sff and sound/<name>.wav. Each file is written beside its
// place and renamed over it, so a reader never sees half a file. Exit code 0, or 1 with a
// message when a source cannot be read or a file cannot be written.
#include "content/chars/CharacterBuild.h"
#include "content/chars/Roster.h"
#include "content/font/GlyphFont.h"
#include "content/screens/ScreenPack.h"
#include "content/sound/CharacterSounds.h"
#include "content/stages/Stages.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool ReadText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool WriteAtomically(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".part" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

bool Write(const fs::path& path, const std::string& bytes) {
    if (WriteAtomically(path, bytes)) return true;
    std::fprintf(stderr, "makecontent: cannot write %s\n", path.string().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makecontent SOURCES DATA\n");
        return 1;
    }
    const fs::path sources = argv[1], data = argv[2];
    std::string glyphText, error;
    if (!ReadText(sources / "font5x7.txt", glyphText)) {
        std::fprintf(stderr, "makecontent: cannot read %s\n", (sources / "font5x7.txt").string().c_str());
        return 1;
    }
    const std::vector<Glyph> glyphs = ReadGlyphs(glyphText, error);
    if (glyphs.empty()) {
        std::fprintf(stderr, "makecontent: font5x7.txt: %s\n", error.empty() ? "no glyphs" : error.c_str());
        return 1;
    }
    bool ok = Write(data / "font" / "small.fnt", BuildFont(glyphs, 1));
    ok = Write(data / "font" / "large.fnt", BuildFont(glyphs, 2)) && ok;
    ok = Write(data / "sound" / "theme.wav", BuildMusicLoop()) && ok;
    for (const auto& [name, bytes] : BuildScreenPackFiles(glyphs)) ok = Write(data / name, bytes) && ok;
    for (const CharacterModel& model : Roster())
        for (const auto& [name, bytes] : BuildCharacterFiles(model))
            ok = Write(data / "chars" / model.name / name, bytes) && ok;
    for (const auto& [name, bytes] : BuildStageFiles()) ok = Write(data / name, bytes) && ok;
    return ok ? 0 : 1;
}
