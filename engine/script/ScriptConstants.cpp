// ScriptConstants.cpp -- the constants section and its evaluation.
#include "engine/script/ScriptConstants.h"

#include "converter/ScriptFormat.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/ScriptLoad_local.h"

#include <memory>

namespace {

// Locates the blocks of the constants section and runs them to fill a flat array of typed slots.
// Parse records where each block starts, and Evaluate must follow it with the same code, since it
// looks up those positions for each key of the table. The getters then read slots by number.
constexpr int kConstantStackSize = 64;

// Used only when a key has no block at all; the scale slots then start at 1.
Value SlotDefault(const ConstantKeyInfo& key, int slot) {
    if (key.type == SlotType::Int) return Value::MakeInt(0);
    if (slot == kXScaleSlot || slot == kYScaleSlot) return Value::MakeFloat(1.0f);
    return Value::MakeFloat(0.0f);
}

// Anything but an int, float or string becomes zero, so a slot never receives none from here.
Value ConvertToSlot(const Value& v, SlotType type) {
    const bool number = v.IsInt() || v.IsFloat() || v.IsString();
    if (type == SlotType::Int) return Value::MakeInt(number ? v.ToInt() : 0);
    return Value::MakeFloat(number ? v.ToFloat() : 0.0f);
}

}  // namespace

ScriptConstants::ScriptConstants() = default;

void ScriptConstants::Reset() {
    section = 0;
    blocks_.clear();
    for (Value& slot : slots) slot.SetNone();
}

bool ScriptConstants::Parse(const ScriptCode& code, uint32_t& pos) {
    blocks_.clear();
    section = pos;
    SectionCursor cursor{code, pos};
    uint16_t len = 0;
    for (;;) {
        const uint32_t start = cursor.pos;
        if (!cursor.Next(len)) return false;
        // The end word closes the section and is not recorded as a block.
        if (len == kEndWord) break;
        if (!cursor.SkipBlock(len)) return false;
        blocks_.push_back(start);
    }
    pos = cursor.pos;
    return true;
}

void ScriptConstants::Evaluate(const ScriptCode& code, const StringPool& strings) {
    auto context = std::make_unique<ScriptContext>();
    Value stack[kConstantStackSize];
    context->code = code;
    context->strings = &strings;
    context->stack = stack;
    context->stackCapacity = kConstantStackSize;
    // No character exists for these expressions to refer to.
    context->self = nullptr;

    for (const ConstantKeyInfo& key : kConstantKeyTable) {
        uint32_t found = 0;
        bool have = false;
        // The word after a block's start is its key number. The first match wins, so later
        // duplicates are ignored.
        for (uint32_t start : blocks_) {
            if (code.Word(start + 1) == key.number) {
                found = start;
                have = true;
                break;
            }
        }
        int components = 0;
        if (have) {
            context->cur = found;
            context->RunBlock();  // whatever it left counts, also after a failure
            components = context->top;
        }
        for (int i = 0; i < key.slotCount; ++i) {
            const int slot = key.firstSlot + i;
            if (!have) slots[slot] = SlotDefault(key, slot);
            else if (i < components) slots[slot] = ConvertToSlot(stack[i], key.type);
            else slots[slot] = key.type == SlotType::Int ? Value::MakeInt(0) : Value::MakeFloat(0.0f);
        }
    }
}

// An out-of-range slot reads as none here and as zero in the two typed getters.
void ScriptConstants::GetValue(int slot, Value& out) const {
    if (slot < 0 || slot >= kConstantSlotCount) out.SetNone();
    else out = slots[slot];
}

float ScriptConstants::GetFloat(int slot) const {
    return slot < 0 || slot >= kConstantSlotCount ? 0.0f : slots[slot].ToFloat();
}

int32_t ScriptConstants::GetInt(int slot) const {
    return slot < 0 || slot >= kConstantSlotCount ? 0 : slots[slot].ToInt();
}

void ScriptConstants::SetSlot(int slot, const Value& value) {
    if (slot >= 0 && slot < kConstantSlotCount) slots[slot] = value;
}
