// BundledGame.h -- the bundled content laid out as a player gets it, in a temporary
// folder: "data" (configuration, shared states, screen pack and stages) and "chars"
// beside it (the fighters, each compiled by the real ravelbind), where the programs run.
#pragma once

#include "tests/support/TempDir.h"

#include <string>

class BundledGame {
public:
    // `configLines` go in front of the bundled kelto.cfg; the first definition of a key
    // wins, so they override it.
    explicit BundledGame(const std::string& configLines = "");

    // The folder's path, ending in "/".
    const std::string& Path() const { return dir_.Path(); }
    // The path of `relative` (slash-separated) under data/.
    std::string Data(const std::string& relative) const { return dir_.Path() + "data/" + relative; }
    // False when a fighter did not convert; `problems` then says why.
    bool Ready() const { return problems.empty(); }
    // Appends `text` to data/system.def (its later lines replace earlier keys).
    void AppendToSystemDef(const std::string& text) const;

    static constexpr const char* kFighters[] = {"harrier", "kestrel"};
    std::string problems;

private:
    TempDir dir_;
};
