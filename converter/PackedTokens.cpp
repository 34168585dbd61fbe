// PackedTokens.cpp -- the packed form: u16 kind with bit 15 set when a text follows (the
// kind 0x7FFF escapes to a 32-bit kind), then a 7-bit-group length and the text bytes.
#include "converter/PackedTokens.h"

#include "converter/ScriptParams.h"
#include "converter/TriggerKeywords.h"

#include <iterator>

namespace {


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

// Writes `n` in 7-bit groups, lowest first, the high bit set on every group but the
// last; returns the bytes written (at most 10).
size_t PutLength(char* out, size_t n) {
    size_t k = 0;
    for (; n >= 0x80; n >>= 7) out[k++] = static_cast<char>((n & 0x7F) | 0x80);
    out[k++] = static_cast<char>(n);
    return k;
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

namespace {

// SpelledText of every kind up to the last controller parameter, with its length.
struct SpelledTexts {
    static constexpr int kCount = kFirstControllerParam + kControllerParamCount;
    std::string_view text[kCount];
    bool spelled[kCount] = {};
    SpelledTexts() {
        for (int kind = 0; kind < kCount; ++kind) {
            const char* t = SpelledText(kind);
            spelled[kind] = t != nullptr;
            if (t) text[kind] = t;
        }
    }
};

const SpelledTexts kSpelled;  // built before main from the constant tables above

// The spelled text of `kind`, when it has one.
inline bool FindSpelled(int kind, std::string_view& text) {
    if (kind < 0 || kind >= SpelledTexts::kCount || !kSpelled.spelled[kind]) return false;
    text = kSpelled.text[kind];
    return true;
}

}  // namespace

void PackedTokens::Grow(size_t more) {
    size_t capacity = capacity_ < 256 ? 256 : capacity_;
    while (capacity - size_ < more) capacity *= 2;
    void* grown = std::realloc(data_, capacity);
    if (!grown) std::abort();  // as operator new would end the program
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
}

void PackedTokens::Append(int kind, std::string_view text) {
    std::string_view spelled;
    const bool hasText = !FindSpelled(kind, spelled) || text != spelled;
    const bool wide = kind < 0 || kind >= static_cast<int>(PackedTokens::kWideKind);
    const unsigned head = (wide ? PackedTokens::kWideKind : static_cast<unsigned>(kind)) | (hasText ? PackedTokens::kHasText : 0);
    char out[24];  // head, a wide kind, a length (with room to spare)
    size_t n = 0;
    out[n++] = static_cast<char>(head & 0xFF);
    out[n++] = static_cast<char>(head >> 8);
    if (wide) {
        const uint32_t bits = static_cast<uint32_t>(kind);
        for (int i = 0; i < 4; ++i) out[n++] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    if (hasText) n += PutLength(out + n, text.size());
    Put(out, n);
    if (hasText) Put(text.data(), text.size());
}

void PackedTokens::Reader::NextSlow(int& kind, std::string_view& text) {
    const auto byte = [this](int i) { return static_cast<unsigned>(static_cast<unsigned char>(at_[i])); };
    const unsigned head = byte(0) | (byte(1) << 8);
    at_ += 2;
    kind = static_cast<int>(head & ~PackedTokens::kHasText);
    if ((head & ~PackedTokens::kHasText) == PackedTokens::kWideKind) {
        kind = static_cast<int>(byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24));
        at_ += 4;
    }
    if (!(head & PackedTokens::kHasText)) {
        FindSpelled(kind, text);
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
