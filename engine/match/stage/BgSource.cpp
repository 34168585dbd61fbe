// BgSource.cpp -- splitting a background definition text once and indexing its sections.
#include "engine/match/stage/BgSource.h"

#include "engine/match/stage/BackgroundSet_local.h"
#include "engine/match/stage/BgDefLexer.h"

#include <algorithm>

namespace {

// Splits a definition text into lines and sections in one pass, then answers which sections belong
// to a prefix. Read lets the base class feed ParseLine, which stores each line and opens a section
// at each header. BuildIndex then derives a sorted name index and a running count from the
// sections, and the queries rest on both, so they are valid only after Read.
const char kBeginAction[] = "begin action ";

// The section name of a header line, or false for any other line.
bool SectionName(const std::string& line, std::string& name) {
    // This cheap test spares lines that cannot be headers the cost of a stream and a scanner.
    size_t i = line.find_first_not_of(" \t\r\n");
    if (i == std::string::npos || line[i] != '[') return false;
    SDL_RWops* stream = SDL_RWFromConstMem(line.data(), static_cast<int>(line.size()));
    if (!stream) return false;
    BgDefLexer lexer;
    lexer.Attach(stream);
    const LexToken& first = lexer.NextToken();
    const bool section = first.kind == kLexSection;
    if (section) name = first.text;
    SDL_RWclose(stream);
    return section;
}

bool BeginsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

int BgSource::Read(const std::string& filePath, const std::string& text) {
    path = filePath;
    lines_.clear();
    sections_.clear();
    ReadTextLines(text);
    // No later header closes the last section, so it is closed here.
    if (!sections_.empty()) sections_.back().endLine = lines_.size();
    BuildIndex();
    return 0;
}

int BgSource::ParseLine(const std::string& line) {
    std::string name;
    if (SectionName(line, name)) {
        if (!sections_.empty()) sections_.back().endLine = lines_.size();
        sections_.push_back({std::move(name), lines_.size(), lines_.size()});
    }
    lines_.push_back(line);
    return 0;
}

void BgSource::BuildIndex() {
    byFoldedName_.clear();
    othersBefore_.assign(1, 0);
    byFoldedName_.reserve(sections_.size());
    for (size_t i = 0; i < sections_.size(); ++i) {
        std::string folded = bgtext::Lower(sections_[i].name);
        // The prefix constant is lower case because it is compared with folded names. Sections
        // action, other, action give the counts 0, 0, 1, 1.
        othersBefore_.push_back(othersBefore_.back() + (BeginsWith(folded, kBeginAction) ? 0 : 1));
        byFoldedName_.emplace_back(std::move(folded), i);
    }
    std::sort(byFoldedName_.begin(), byFoldedName_.end());
}

void BgSource::Collect(const std::string& folded, bool exact, std::vector<size_t>& out) const {
    // Index 0 is the smallest partner a name can have, so the search lands on the first of several
    // equal names.
    auto it = std::lower_bound(byFoldedName_.begin(), byFoldedName_.end(), std::make_pair(folded, size_t{0}));
    for (; it != byFoldedName_.end() && BeginsWith(it->first, folded); ++it) {
        // Names sharing a prefix are adjacent, and an equal name sorts before longer ones, so the
        // first longer name ends an exact search.
        if (exact && it->first.size() != folded.size()) break;
        out.push_back(it->second);
    }
}

std::vector<size_t> BgSource::SectionsFor(const std::string& prefix) const {
    const std::string folded = bgtext::Lower(prefix);
    std::vector<size_t> found;
    Collect(folded, true, found);
    Collect(folded + " ", false, found);
    Collect(folded + "ctrl", false, found);
    Collect(folded + "def", true, found);
    // The four searches deliver name order; sorting the indices restores file order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool BgSource::IsActionSection(size_t index) const {
    // An action section adds nothing to the running count, so the counts on both sides of it are
    // equal.
    return index < sections_.size() && othersBefore_[index + 1] == othersBefore_[index];
}

bool BgSource::HasOtherSection(size_t from, size_t to) const {
    to = std::min(to, sections_.size());
    return from < to && othersBefore_[to] > othersBefore_[from];
}
