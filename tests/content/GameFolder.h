// GameFolder.h -- the bundled content laid out as a player gets it, in a temporary folder.
#pragma once

#include "tests/support/TempDir.h"

#include <string>

// data/ copied from the sources (with what makecontent wrote), chars/ beside it as the
// install script links it, every bundled fighter compiled by ravelbind, and the base
// directory set there. The system and select definitions are freed when it goes.
class GameFolder {
public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // False when a fighter did not convert.
    bool Converted() const { return converted_; }
    const std::string& Path() const { return dir_.Path(); }
    // The path of `relative` (slash-separated) under data/.
    std::string Data(const std::string& relative) const { return dir_.Path() + "data/" + relative; }
    // True when `name` is found for `reference` as the engine looks files up.
    static bool Finds(const std::string& reference, const std::string& name);

    static constexpr const char* kFighters[] = {"harrier", "kestrel"};

private:
    TempDir dir_;
    bool converted_ = true;
};
