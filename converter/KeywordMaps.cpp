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

namespace {

KeywordMaps maps;

template <typename Row, size_t N>
void Fill(KeywordMap& map, const Row (&table)[N]) {
    for (const Row& row : table) map.emplace(row.name, row.number);
}

}  // namespace

const KeywordMaps& GetKeywordMaps() { return maps; }

int LookupKeyword(const KeywordMap& map, const std::string& word) {
    auto found = map.find(word);
    return found == map.end() ? -1 : found->second;
}

void BuildKeywordMaps() {
    maps = KeywordMaps();
    Fill(maps.controllers, kControllerTable);
    Fill(maps.triggers, kTriggerKeywordTable);
    Fill(maps.params, kControllerParamTable);
    Fill(maps.statedefParams, kStatedefParamTable);
    Fill(maps.constNames, kConstIdTable);
    Fill(maps.getHitVarNames, kGetHitVarTable);
}

void FreeKeywordMaps() {
    maps = KeywordMaps();
    ResetStateReader();
    ClearStringTable();
    ResetCode();
}
