// StringTable.cpp -- interning, and the table's layout in the file.
#include "converter/StringTable.h"

#include "converter/ConverterMessages.h"
#include "converter/OutputFile.h"
#include "converter/ScriptFormat.h"

#include <map>
#include <vector>

namespace {

// Both containers hold the same strings, one from text to index and the other from index to text.
// They must change together, because an index given out earlier is already part of the emitted
// code.
std::map<std::string, int> indexOf;
std::vector<std::string> strings;

}  // namespace

int InternString(const std::string& text) {
    auto found = indexOf.find(text);
    if (found != indexOf.end()) return found->second;
    // Tested only after the lookup, so a full table still returns the index of a string it already
    // holds.
    if (strings.size() >= kMaxStringCount) {
        std::printf("String table full\n");
        return -1;
    }
    const int index = static_cast<int>(strings.size());
    indexOf.emplace(text, index);
    strings.push_back(text);
    return index;
}

size_t StringCount() { return strings.size(); }

const std::string& StringAt(size_t index) { return strings.at(index); }

bool WriteStringTable(FILE* file) {
    std::printf(MessageText(Msg::StringTableHeader).c_str(), static_cast<int>(strings.size()));
    if (!WriteU16(file, static_cast<uint32_t>(strings.size())) || !WriteU16(file, kStringTableFileMark))
        return false;
    // Offsets count from the start of the first string. Padded lengths of 8 and 4 give the offsets
    // 0 and 8.
    uint32_t offset = 0;
    for (const std::string& s : strings) {
        if (!WriteU32(file, offset)) return false;
        offset += static_cast<uint32_t>(PaddedStringLength(s.size()));
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        const std::string& s = strings[i];
        std::printf("%3d%s\n", static_cast<int>(i), s.c_str());
        // The padding must come from the same PaddedStringLength as the offsets above, or later
        // strings would not start where their offsets point.
        const std::string padding(PaddedStringLength(s.size()) - s.size(), '\0');
        if (!WriteBytes(file, s) || !WriteBytes(file, padding)) return false;
    }
    return true;
}

void ClearStringTable() {
    indexOf.clear();
    strings.clear();
    strings.shrink_to_fit();
}
