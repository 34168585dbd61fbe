// StateTable.cpp -- validating reader of the states section.
#include "engine/script/StateTable.h"

#include "converter/ScriptControllers.h"
#include "converter/ScriptFormat.h"
#include "engine/script/ScriptLoad_local.h"

#include <algorithm>

namespace {

// Walks the states section once, checking every record, and indexes where statedefs, controller
// lists and single controllers start. This helper records one list's controllers as spans while
// Parse gathers everything in locals, which replace the members only when the whole section has
// been read. The lookups then answer from the maps, the sorted span vector, or a small array for
// the special negative states. Parse must succeed first; until then every lookup finds nothing.
bool SkipControllers(SectionCursor& cursor, std::vector<StateTable::ControllerSpan>& spans) {
    uint16_t number = 0;
    for (;;) {
        const uint32_t start = cursor.pos;
        if (!cursor.Next(number)) return false;
        if (number == kEndWord) return true;
        if (!IsControllerNumber(number) || !cursor.SkipBlockList()) return false;
        spans.push_back({start, cursor.pos});
    }
}

}  // namespace

bool StateTable::Parse(const ScriptCode& code, uint32_t& pos) {
    // Clearing first means each early return below leaves an empty table, whatever an earlier
    // Parse had loaded.
    Clear();
    std::map<int32_t, uint32_t> defs, lists;
    std::vector<ControllerSpan> spans;
    SectionCursor cursor{code, pos};
    uint16_t kind = 0, low = 0, high = 0;
    for (;;) {
        if (!cursor.Next(kind)) return false;
        if (kind == kEndWord) break;
        if (!cursor.Next(low) || !cursor.Next(high)) return false;
        const int32_t stateNo = JoinHalves(low, high);
        const uint32_t start = cursor.pos;
        if (kind == kRecordStatedef) {
            if (!cursor.SkipBlockList()) return false;
            // A repeated state number replaces the earlier start, so the last record wins; the
            // spans of a replaced controller list still stay in `controllers`.
            defs[stateNo] = start;
        } else if (kind == kRecordState) {
            if (!SkipControllers(cursor, spans)) return false;
            lists[stateNo] = start;
        } else {
            return false;
        }
    }
    statedefs.swap(defs);
    controllerLists.swap(lists);
    controllers.swap(spans);
    // Must follow the swaps, since ControllersFrom searches the member vector.
    for (const auto& [stateNo, start] : controllerLists) {
        if (stateNo >= 0 || stateNo < -kSpecialLists) continue;
        const ControllerSpan* first = ControllersFrom(start);
        const size_t index = first ? static_cast<size_t>(first - controllers.data()) : controllers.size();
        // State -1 goes to slot 0 and -128 to slot 127. The start is stored plus one so that 0 can
        // mean no list.
        special_[-stateNo - 1] = {start + 1, static_cast<uint32_t>(index)};
    }
    pos = cursor.pos;
    return true;
}

void StateTable::Clear() {
    statedefs.clear();
    controllerLists.clear();
    controllers.clear();
    for (SpecialList& list : special_) list = SpecialList();
}

int64_t StateTable::FindStatedef(int32_t stateNo) const {
    // The result is 64-bit so that -1 cannot collide with a 32-bit word index.
    auto it = statedefs.find(stateNo);
    return it == statedefs.end() ? -1 : static_cast<int64_t>(it->second);
}

int64_t StateTable::FindControllerList(int32_t stateNo) const {
    auto it = controllerLists.find(stateNo);
    return it == controllerLists.end() ? -1 : static_cast<int64_t>(it->second);
}

const StateTable::ControllerSpan* StateTable::ControllersFrom(uint32_t pos) const {
    // The binary search relies on spans being appended in image order. For an empty list `pos` is
    // at its end word, so the result is the first controller of a later list, or null; the span's
    // start tells them apart. The pointer lasts until the next Parse or Clear.
    const auto it = std::lower_bound(controllers.begin(), controllers.end(), pos,
                                     [](const ControllerSpan& span, uint32_t at) { return span.start < at; });
    return it == controllers.end() ? nullptr : &*it;
}

StateTable::ListStart StateTable::FindList(int32_t stateNo) const {
    // States below -128 have no slot and take the map search like the others.
    if (stateNo < 0 && stateNo >= -kSpecialLists) {
        const SpecialList& list = special_[-stateNo - 1];
        if (list.startPlusOne == 0) return {};
        const ControllerSpan* first = list.firstSpan < controllers.size() ? &controllers[list.firstSpan] : nullptr;
        return {static_cast<int64_t>(list.startPlusOne) - 1, first};
    }
    const int64_t start = FindControllerList(stateNo);
    if (start < 0) return {};
    return {start, ControllersFrom(static_cast<uint32_t>(start))};
}
