// GameFolder.h -- the bundled game in a temporary folder (BundledGame) with the engine's
// base directory set there, for tests that load its files in-process. The system and
// select definitions and the base directory are reset when it goes.
#pragma once

#include "tests/support/BundledGame.h"

#include <string>

class GameFolder : public BundledGame {
public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // False when a fighter did not convert.
    bool Converted() const { return Ready(); }
    // True when `name` is found for `reference` as the engine looks files up.
    static bool Finds(const std::string& reference, const std::string& name);
};
