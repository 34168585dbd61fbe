// KeywordMaps.h -- the converter's lookups from keyword text to number.
//
// Built once at the start of a run from the numbering lists and emptied after the
// output is written. Keys are exact upper-case keyword texts; each map hashes its
// keys, so a lookup costs about the same whatever the size of the list.
#pragma once

#include <string>
#include <unordered_map>

using KeywordMap = std::unordered_map<std::string, int>;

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
int LookupKeyword(const KeywordMap& map, const std::string& word);

void BuildKeywordMaps();

// Empties the maps, the state reader's pending controller lines, the string table and
// the code buffers.
void FreeKeywordMaps();
