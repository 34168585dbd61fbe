// StateTable.h -- where each state's statedef and controller list start in the image.
#pragma once

#include "engine/script/ScriptCode.h"

#include <cstdint>
#include <map>
#include <vector>

class StateTable {
public:
    // Reads the states section from word `pos` up to and including its final 0xFFFF
    // and moves `pos` past it. Every record is checked whole (kinds 0 and 1, controller
    // numbers 512 to 609, blocks of len 1 or more inside the image) before any is kept:
    // on failure both maps are left empty and false is returned.
    bool Parse(const ScriptCode& code, uint32_t& pos);
    void Clear();

    // Word index of the first parameter block of the statedef of `stateNo` (or of its
    // 0xFFFF), or -1 when the file has no such statedef.
    int64_t FindStatedef(int32_t stateNo) const;
    // Word index of the first controller-number word of the state record, or -1.
    int64_t FindControllerList(int32_t stateNo) const;

    // Where a controller of the image lies: its controller-number word, and the word
    // after the 0xFFFF that ends its blocks.
    struct ControllerSpan {
        uint32_t start;
        uint32_t end;
    };
    // The span of the first controller at word `pos` or after it (the first controller
    // of a list, given the list's start), or null past the last one. The controllers of
    // one list follow each other in `controllers`.
    const ControllerSpan* ControllersFrom(uint32_t pos) const;

    // The controller list of `stateNo`: FindControllerList's word, and the span of its
    // first controller (ControllersFrom of that word). The special states below 0, which
    // run every tick, are found without a search.
    struct ListStart {
        int64_t start = -1;  // -1: no such list
        const ControllerSpan* first = nullptr;
    };
    ListStart FindList(int32_t stateNo) const;

    std::map<int32_t, uint32_t> statedefs;
    std::map<int32_t, uint32_t> controllerLists;
    std::vector<ControllerSpan> controllers;  // every controller, in image order

private:
    // The lists of the states -kSpecialLists to -1, by -stateNo - 1: start word + 1 (0
    // for none) and the index of the first span.
    static constexpr int kSpecialLists = 128;
    struct SpecialList {
        uint32_t startPlusOne = 0;
        uint32_t firstSpan = 0;
    };
    SpecialList special_[kSpecialLists];
};
