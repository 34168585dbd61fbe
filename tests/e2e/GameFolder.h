// GameFolder.h -- a game folder laid out from the bundled content, as scripts/play lays
// it out: the programs' place, "data" (configuration, shared states, screen pack and
// stages) and "chars" (the fighters, each compiled by the real ravelbind).
//
// Pieces of the screen pack that the bundled content does not hold yet get small
// stand-ins made here (a select.def naming both fighters and every bundled stage, a
// stage, a system.def that runs demos), so the tests run on what exists and take the
// bundled files as they land.
#pragma once

#include "tests/support/TempDir.h"

#include <string>
#include <vector>

class GameFolder {
public:
    // `configLines` go in front of the bundled kelto.cfg; the first definition of a key
    // wins, so they override it.
    explicit GameFolder(const std::string& configLines = "");

    // The folder's path, ending in "/".
    const std::string& Path() const { return dir_.Path(); }
    // False when a fighter did not convert; `problems` then says why.
    bool Ready() const { return problems.empty(); }
    // Appends `text` to data/system.def (its later lines replace earlier keys).
    void AppendToSystemDef(const std::string& text) const;

    std::string problems;
    // The stand-ins written because the bundled file is missing, by relative path.
    std::vector<std::string> standIns;
    // The known faults of the bundled content mended in this copy (see kContentMends).
    std::vector<std::string> mended;

private:
    void CopyBundled(const std::string& configLines);
    void WriteStandIns();
    void MendKnownFaults();
    void ConvertFighters();
    bool Has(const std::string& relative) const;
    void WriteStandIn(const std::string& relative, const std::string& bytes);

    TempDir dir_;
};

// The fighters a bundled game holds.
extern const char* const kBundledFighters[2];
