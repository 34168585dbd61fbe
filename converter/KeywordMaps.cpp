// KeywordMaps.cpp -- the maps, filled from the numbering lists.
#include "converter/KeywordMaps.h"

#include "converter/CodeEmitter.h"
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "converter/ScriptSelectors.h"
#include "converter/StateFileReader.h"
#include "converter/StringTable.h"
#include "converter/TriggerKeywords.h"

#include <cstring>

namespace {

// Builds open-addressed hash tables over the static numbering lists and answers exact-text lookups
// from them. Assign places each row index by Hash with linear probing, and Find repeats the same
// probe until it meets the name or an empty slot. The tables live in one file-wide object, so
// lookups give -1 before BuildKeywordMaps has run and again after FreeKeywordMaps.
KeywordMaps maps;

// The length and up to the first eight and last eight bytes, mixed: keywords differ
// within those, and hashing costs the same for a long word as for a short one.
uint32_t Hash(std::string_view text) {
    const size_t n = text.size();
    if (n == 0) return 0;
    uint64_t head = 0, tail = 0;
    std::memcpy(&head, text.data(), n < 8 ? n : 8);
    // From 9 to 15 bytes the tail takes just the bytes the head missed: a 12-byte word gives bytes
    // 0..7 and 8..11.
    if (n > 8) std::memcpy(&tail, text.data() + n - (n < 16 ? n - 8 : 8), n < 16 ? n - 8 : 8);
    uint64_t h = (head * 0x9E3779B97F4A7C15ULL) ^ (tail * 0xC2B2AE3D27D4EB4FULL) ^ n;
    return static_cast<uint32_t>(h ^ (h >> 29) ^ (h >> 47));
}

bool NameIs(const char* name, std::string_view word) {
    for (size_t i = 0; i < word.size(); ++i)
        if (name[i] != word[i] || name[i] == '\0') return false;
    return name[word.size()] == '\0';
}

}  // namespace

void KeywordMap::Assign(const NumberedName* rows, size_t count) {
    // Set before the loop, because Find already compares against these rows while the table fills.
    rows_ = rows;
    count_ = count;
    // At least half the slots stay empty, which is what ends every probe: 100 rows get 256 slots.
    size_t size = 16;
    while (size < 2 * count) size *= 2;
    slots_.assign(size, 0);
    for (size_t row = 0; row < count; ++row) {
        const std::string_view name = rows[row].name;
        if (Find(name) >= 0) continue;  // a repeated name keeps its first row
        size_t at = Hash(name) & (size - 1);
        while (slots_[at] != 0) at = (at + 1) & (size - 1);
        slots_[at] = static_cast<uint16_t>(row + 1);
    }
}

void KeywordMap::Clear() {
    rows_ = nullptr;
    count_ = 0;
    std::vector<uint16_t>().swap(slots_);
}

int KeywordMap::Find(std::string_view word) const {
    // Without slots the mask would wrap around and the probe would read outside the vector.
    if (slots_.empty() || word.find('\0') != std::string_view::npos) return -1;  // no name holds a NUL
    const size_t mask = slots_.size() - 1;
    for (size_t at = Hash(word) & mask; slots_[at] != 0; at = (at + 1) & mask) {
        const NumberedName& row = rows_[slots_[at] - 1];
        if (NameIs(row.name, word)) return row.number;
    }
    return -1;
}

const KeywordMaps& GetKeywordMaps() { return maps; }

void BuildKeywordMaps() {
    maps.controllers.Assign(kControllerTable);
    maps.triggers.Assign(kTriggerKeywordTable);
    maps.params.Assign(kControllerParamTable);
    maps.statedefParams.Assign(kStatedefParamTable);
    maps.constNames.Assign(kConstIdTable);
    maps.getHitVarNames.Assign(kGetHitVarTable);
}

void FreeKeywordMaps() {
    for (KeywordMap* map : {&maps.controllers, &maps.triggers, &maps.params, &maps.statedefParams, &maps.constNames,
                            &maps.getHitVarNames})
        map->Clear();
    ResetStateReader();
    ClearStringTable();
    ResetCode();
}
