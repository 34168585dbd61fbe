// PackedTokens.cpp -- the packed form: u16 kind with bit 15 set when a text follows (the
// kind 0x7FFF escapes to a 32-bit kind), then a 7-bit-group length and the text bytes.
#include "converter/PackedTokens.h"

#include "converter/ScriptParams.h"
#include "converter/TriggerKeywords.h"

#include <iterator>

namespace {

constexpr unsigned kHasText = 0x8000;
constexpr unsigned kWideKind = 0x7FFF;  // followed by the kind in four bytes

// TRIGGERALL and TRIGGER1 .. TRIGGER30, the texts of line types 4 .. 34.
constexpr const char* kTriggerLineNames[] = {
    "TRIGGERALL", "TRIGGER1",  "TRIGGER2",  "TRIGGER3",  "TRIGGER4",  "TRIGGER5",  "TRIGGER6",  "TRIGGER7",
    "TRIGGER8",   "TRIGGER9",  "TRIGGER10", "TRIGGER11", "TRIGGER12", "TRIGGER13", "TRIGGER14", "TRIGGER15",
    "TRIGGER16",  "TRIGGER17", "TRIGGER18", "TRIGGER19", "TRIGGER20", "TRIGGER21", "TRIGGER22", "TRIGGER23",
    "TRIGGER24",  "TRIGGER25", "TRIGGER26", "TRIGGER27", "TRIGGER28", "TRIGGER29", "TRIGGER30"};
static_assert(std::size(kTriggerLineNames) == kMaxTriggerNumber + 1, "TRIGGERALL and one name per number");

template <size_t N>
const char* NameIn(const NumberedName (&table)[N], int first, int kind) {
    const NumberedName* row = FindRowByNumber(table, first, kind);
    return row ? row->name : nullptr;
}

void PutLength(std::string& out, size_t n) {
    while (n >= 0x80) {
        out += static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
}

}  // namespace

const char* SpelledText(int kind) {
    if (kind == kLexEnd) return "";
    if (IsTriggerLineType(kind)) return kTriggerLineNames[kind - kLineTypeTriggerAll];
    if (kind < kFirstTriggerKeyword) return OperatorText(kind);
    if (const char* name = NameIn(kTriggerKeywordTable, kFirstTriggerKeyword, kind)) return name;
    if (const char* name = NameIn(kStatedefParamTable, kFirstStatedefParam, kind)) return name;
    return NameIn(kControllerParamTable, kFirstControllerParam, kind);
}

void PackedTokens::Append(int kind, std::string_view text) {
    const char* spelled = SpelledText(kind);
    const bool hasText = !spelled || text != spelled;
    const bool wide = kind < 0 || kind >= static_cast<int>(kWideKind);
    const unsigned head = (wide ? kWideKind : static_cast<unsigned>(kind)) | (hasText ? kHasText : 0);
    bytes_ += static_cast<char>(head & 0xFF);
    bytes_ += static_cast<char>(head >> 8);
    if (wide) {
        const uint32_t bits = static_cast<uint32_t>(kind);
        for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    if (!hasText) return;
    PutLength(bytes_, text.size());
    bytes_.append(text.data(), text.size());
}

void PackedTokens::Reader::Next(int& kind, std::string_view& text) {
    const auto byte = [this](int i) { return static_cast<unsigned>(static_cast<unsigned char>(at_[i])); };
    const unsigned head = byte(0) | (byte(1) << 8);
    at_ += 2;
    kind = static_cast<int>(head & ~kHasText);
    if ((head & ~kHasText) == kWideKind) {
        kind = static_cast<int>(byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24));
        at_ += 4;
    }
    if (!(head & kHasText)) {
        text = SpelledText(kind);
        return;
    }
    size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned b = byte(0);
        ++at_;
        length |= static_cast<size_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    text = std::string_view(at_, length);
    at_ += length;
}
