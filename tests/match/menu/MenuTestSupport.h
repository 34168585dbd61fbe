// MenuTestSupport.h -- fixtures for menu tests: a game folder with a small screen pack,
// storyboards and characters, and a way to name the objects a menu mode built.
#pragma once

#include "tests/support/RecordingMixer.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

class Scene;

// A game folder made the base directory, holding under data/:
//   system.sff  sprites 0,0 (4x2) and 1,0 (2x2), every pixel palette index 5
//   system.snd  sounds 0,0, 0,1 and 1,0, each its own WAV image (SoundWav)
//   font.fnt    a fixed font of solid 4x4 glyphs (advance 5) for "A" to "Z" and "0" to "9"
//   select.def  empty (no character loads)
// A recording mixer is installed while it lives; the system definition is freed first.
class ScreenPackFolder {
public:
    ScreenPackFolder();
    ~ScreenPackFolder();
    ScreenPackFolder(const ScreenPackFolder&) = delete;
    ScreenPackFolder& operator=(const ScreenPackFolder&) = delete;

    // Writes data/system.def: [Info] name "Test Pack", author "Quell Tester"; [Files]
    // spr, snd, font1, select and fight, then `extraFiles` lines (still in [Files]);
    // then `rest`.
    std::string WriteSystemDef(const std::string& rest, const std::string& extraFiles = "") const;
    // Writes `bytes` at `relative` (slash-separated) in the folder; returns its path.
    std::string Write(const std::string& relative, const std::string& bytes) const;

    // The WAV image of sound (group, number) of system.snd.
    static std::string SoundWav(int group, int number);
    // A storyboard of one scene lasting `endTime` frames, no sprites.
    static std::string Storyboard(int endTime);

    RecordingMixer mixer;

private:
    ScopedMixer scopedMixer_{mixer};
    TempDir dir_;
};

// The objects of `scene`, each named: "bg:<prefix>" for a background set, "story:<file
// name>><result code>" for a storyboard, "title", "options", "select" and "versus" for the
// screens, "?" for anything else; separated by blanks.
std::string DescribeObjects(const Scene& scene);
