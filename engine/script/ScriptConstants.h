// ScriptConstants.h -- a character's 58 constant slots, evaluated once at load.
#pragma once

#include "converter/ScriptConstantKeys.h"
#include "engine/script/ScriptCode.h"
#include "engine/script/Value.h"

#include <cstdint>
#include <vector>

class StringPool;

class ScriptConstants {
public:
    ScriptConstants();

    // Checks the constants section from word `pos` (blocks of len 1 or more inside
    // the image, then 0xFFFF) and moves `pos` past it; false when it is broken.
    bool Parse(const ScriptCode& code, uint32_t& pos);
    // Runs the first block of each key on a context without a character and stores its
    // values into the key's slots, converted to the slot type; keys without a block get
    // 0 or 0.0 (XSCALE and YSCALE 1.0).
    void Evaluate(const ScriptCode& code, const StringPool& strings);
    void Reset();

    // Copies slot 0..57 into `out`; `out` becomes none for any other number.
    void GetValue(int slot, Value& out) const;
    // The slot converted as a Value converts; 0 outside 0..57.
    float GetFloat(int slot) const;
    int32_t GetInt(int slot) const;
    // Sets a slot (tests and characters built without a file).
    void SetSlot(int slot, const Value& value);

    uint32_t section = 0;  // word index of the first constants block
    Value slots[kConstantSlotCount];

private:
    std::vector<uint32_t> blocks_;  // word index of every block's len word, file order
};
