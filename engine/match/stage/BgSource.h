// BgSource.h -- the lines of one background definition text, read once and grouped by
// section, so that several background sets can be built from one file without reading
// and splitting it again for each.
//
// Lines are split as TextParser splits a file. A section begins at a line whose first
// token (as the background scanner reads it) is a section name; lines before the first
// section belong to none. The sections a background of a given prefix reads are found
// through a sorted index of the names with ASCII letters folded, so finding them costs
// the size of what is found, not of the whole file.
#pragma once

#include "engine/platform/files/TextParser.h"

#include <SDL.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class BgSource : public TextParser {
public:
    struct Section {
        std::string name;       // as written
        size_t firstLine = 0;   // the header line; the section's lines follow it
        size_t endLine = 0;     // one past its last line
    };

    // Splits `text` into lines and sections, replacing what was read before; `filePath`
    // is the reference for the files the text names. Returns 0.
    int Read(const std::string& filePath, const std::string& text);
    int ParseLine(const std::string& line) override;

    // Indices of the sections a background of `prefix` reads, in file order: its element
    // sections (a name beginning with the prefix and a blank, or the prefix alone), its
    // controller sections (beginning with the prefix and "Ctrl") and its def section
    // (the prefix and "def"), all without regard to ASCII case.
    std::vector<size_t> SectionsFor(const std::string& prefix) const;
    // True for a section whose name begins with "Begin Action ".
    bool IsActionSection(size_t index) const;
    // True when a section in [from, to) is not an action section.
    bool HasOtherSection(size_t from, size_t to) const;

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<Section>& Sections() const { return sections_; }

private:
    // Appends the sections whose folded name begins with `folded` (all of them when
    // `exact` is false, only an equal name when it is true) to `out`.
    void Collect(const std::string& folded, bool exact, std::vector<size_t>& out) const;
    void BuildIndex();

    std::vector<std::string> lines_;
    std::vector<Section> sections_;
    std::vector<std::pair<std::string, size_t>> byFoldedName_;  // sorted
    std::vector<size_t> othersBefore_;  // non-action sections before index i (size + 1)
};
