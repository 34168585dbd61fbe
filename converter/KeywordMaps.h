// KeywordMaps.h -- the converter's lookups from keyword text to number.
//
// Built once at the start of a run from the numbering lists and emptied after the
// output is written. Keys are exact upper-case keyword texts.
#pragma once

#include <map>
#include <string>

struct KeywordMaps {
    std::map<std::string, int> controllers;     // ControllerKeywordMap: 512 + i
    std::map<std::string, int> triggers;        // TriggerKeywordMap: 256 + i
    std::map<std::string, int> params;          // ParamKeywordMap: 1024 + i
    std::map<std::string, int> statedefParams;  // StatedefParamKeywordMap: 768 + i
    std::map<std::string, int> constNames;      // ConstNameMap: CONST ids
    std::map<std::string, int> getHitVarNames;  // GetHitVarNameMap: GETHITVAR selectors
};

const KeywordMaps& GetKeywordMaps();

// The number of `word` in `map`, or -1 when the word is no keyword of that kind.
int LookupKeyword(const std::map<std::string, int>& map, const std::string& word);

void BuildKeywordMaps();

// Empties the maps, the state reader's pending controller lines, the string table and
// the code buffers.
void FreeKeywordMaps();
