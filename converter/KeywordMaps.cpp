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

KeywordMaps maps;

// FNV-1a.
uint32_t Hash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

bool NameIs(const char* name, std::string_view word) {
    return std::strncmp(name, word.data(), word.size()) == 0 && name[word.size()] == '\0';
}

}  // namespace

void KeywordMap::Assign(const NumberedName* rows, size_t count) {
    rows_ = rows;
    count_ = count;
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
