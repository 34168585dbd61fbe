// ElementText.cpp -- filling in the %d, %i and %s conversions of an element's text.
#include "engine/match/elements/ElementDrawContext.h"

#include "compat/ShiftJis.h"

#include <cstdlib>
#include <climits>

namespace {

// Values naming a system variable stand for nothing here.
bool IsSysVarValue(const char* value) {
    static const char kPrefix[] = "sysvar";
    // A shorter value stops the loop at its terminating zero, which differs from the prefix
    // letter, so nothing past its end is read. Text after the six letters does not matter:
    // SysVar(3) matches too.
    for (int i = 0; i < 6; ++i) {
        const char c = value[i];
        const char folded = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (folded != kPrefix[i]) return false;
    }
    return true;
}

void AppendNumber(std::string& out, const char* value) {
    if (!value || IsSysVarValue(value)) {
        out += '0';
        return;
    }
    // Digits at the start are used and the rest is ignored, so 12abc prints 12 and text without a
    // number prints 0. Larger numbers are held to the int range.
    const long long n = std::strtoll(value, nullptr, 10);
    out += std::to_string(n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : n);
}

void AppendString(std::string& out, const char* value) {
    if (value && !IsSysVarValue(value)) out += value;
}

}  // namespace

std::string FormatElementText(KeyTreeNode* node) {
    std::string source = KeyTreeNode::GetString(node, "text", 0, "");
    // The node may itself be the text key, in which case the text is its own first value.
    if (source.empty()) source = KeyTreeNode::GetString(node, nullptr, 0, "");
    KeyTreeNode* values = KeyTreeNode::FindChild(node, "value");
    // Arguments are used up in order, one for each %d, %i or %s. The text "%s: %i" with the values
    // Wins and 3 gives "Wins: 3".
    int nextValue = 0;
    std::string out;
    out.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(source[i]);
        // The second byte of a pair can itself lie in the lead range. Taken alone, it would pair
        // with the next byte and could swallow a '%' that starts a conversion.
        if (IsShiftJisLead(c)) {
            // A pair is copied whole; a lead byte at the very end is copied alone.
            out += source[i];
            if (i + 1 < source.size()) out += source[++i];
        } else if (c != '%') {
            out += source[i];
        } else if (i + 1 < source.size()) {
            const char conversion = source[++i];
            if (conversion == 'd' || conversion == 'i') {
                AppendNumber(out, KeyTreeNode::GetString(values, nullptr, nextValue++, nullptr));
            } else if (conversion == 's') {
                AppendString(out, KeyTreeNode::GetString(values, nullptr, nextValue++, nullptr));
            } else {
                // Other letters come out without the '%' and use up no value: %x gives x. A '%' at
                // the very end of the text is dropped.
                out += conversion;
            }
        }
    }
    return out;
}
