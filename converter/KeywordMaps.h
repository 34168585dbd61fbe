// KeywordMaps.h -- the converter's lookups from keyword text to number.
//
// Built once at the start of a run from the numbering lists and emptied after the
// output is written. Keys are exact upper-case keyword texts; each map hashes its
// keys, so a lookup costs about the same whatever the size of the list.
#pragma once

#include "converter/NumberingTable.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The names of one numbering table, found by exact text. The map refers to the table's
// rows (static data) and holds only an index per slot.
class KeywordMap {
public:
    // Replaces the contents with the rows of `table` (numbers first + i).
    template <size_t N>
    void Assign(const NumberedName (&table)[N]) {
        Assign(table, N);
    }
    void Assign(const NumberedName* rows, size_t count);
    void Clear();
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }

    // The number of `word`, or -1 when no row has that exact name.
    int Find(std::string_view word) const;

private:
    const NumberedName* rows_ = nullptr;
    size_t count_ = 0;
    std::vector<uint16_t> slots_;  // row + 1, or 0 for an empty slot; a power of two long
};

struct KeywordMaps {
    KeywordMap controllers;     // ControllerKeywordMap: 512 + i
    KeywordMap triggers;        // TriggerKeywordMap: 256 + i
    KeywordMap params;          // ParamKeywordMap: 1024 + i
    KeywordMap statedefParams;  // StatedefParamKeywordMap: 768 + i
    KeywordMap constNames;      // ConstNameMap: CONST ids
    KeywordMap getHitVarNames;  // GetHitVarNameMap: GETHITVAR selectors
};

const KeywordMaps& GetKeywordMaps();

// The number of `word` in `map`, or -1 when the word is no keyword of that kind.
inline int LookupKeyword(const KeywordMap& map, std::string_view word) { return map.Find(word); }

void BuildKeywordMaps();

// Empties the maps, the state reader's pending controller lines, the string table and
// the code buffers.
void FreeKeywordMaps();
