// Value.cpp -- script values: ownership and conversions.
#include "engine/script/Value.h"

#include "engine/platform/render/Math2D.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Manages the text a script value owns and converts between integers, floats and strings. Every
// string goes in through SetString, which makes a terminated private copy, and other kinds release
// any old text before taking their new type. Conversions out read the current type and leave the
// value alone, except ToText, which turns a number into a string in place. Text that cannot be
// stored leaves the value holding none.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// atoi's reading (blanks, sign, leading digits), clamped instead of undefined on overflow.
int32_t DecimalToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Clamping at every digit keeps the next multiplication inside 64 bits. The cap is one
        // above the largest int32, so "-2147483649" gives -2147483648, while "2147483648" is cut
        // to 2147483647 below.
        if (magnitude > 2147483648LL) magnitude = 2147483648LL;
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(result);
}

// atof's reading narrowed to single precision; out-of-range magnitudes become infinities.
float DecimalToFloat(const char* text) {
    const double d = std::strtod(text, nullptr);
    // Converting a finite double beyond float range is undefined in C++, so 1e39 is turned into
    // infinity by hand. NaN and infinities go through the plain cast.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return d > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(d);
}

}  // namespace

std::string FormatScriptInt(int32_t i) {
    // The longest result, "-2147483648", needs 12 bytes with its terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", i);
    return buffer;
}

std::string FormatScriptFloat(float f) {
    // "%f" of the largest float has 46 characters; size the text from the formatter.
    const double d = f;
    const int length = std::snprintf(nullptr, 0, "%f", d);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte is the string's own terminator, which snprintf overwrites with another 0.
    if (length > 0) std::snprintf(&text[0], text.size() + 1, "%f", d);
    return text;
}

Value& Value::operator=(const Value& other) {
    // Assigning a value to itself would otherwise free the text it is about to copy.
    if (this != &other) {
        FreeText();
        CopyFrom(other);
    }
    return *this;
}

Value Value::MakeOmitted() { Value v; v.SetOmitted(); return v; }
Value Value::MakeString(std::string_view text) { Value v; v.SetString(text); return v; }

void Value::CopyFrom(const Value& other) {
    if (other.type_ == ValueType::String) {
        SetString(other.Text());
        return;
    }
    type_ = other.type_;
    i_ = other.i_;
}

void Value::SetOmitted() { FreeText(); type_ = ValueType::Omitted; }

void Value::SetString(std::string_view text) {
    // Copy first: `text` may be this value's own text.
    char* copy = nullptr;
    if (text.size() <= kMaxStringBytes) {
        copy = new (std::nothrow) char[text.size() + 1];
        if (copy) {
            // An empty view may have a null data pointer, which memcpy must not be given.
            if (!text.empty()) std::memcpy(copy, text.data(), text.size());
            copy[text.size()] = '\0';
        }
    }
    FreeText();
    if (!copy) return;  // too long, or no memory: none
    type_ = ValueType::String;
    text_ = copy;
    length_ = static_cast<uint32_t>(text.size());
}

int32_t Value::OtherToInt() const {
    switch (type_) {
    case ValueType::Int: return i_;
    case ValueType::Float: return SaturatingTrunc(f_);
    case ValueType::String: return DecimalToInt(Text());
    default: return 0;
    }
}

float Value::OtherToFloat() const {
    switch (type_) {
    case ValueType::Int: return static_cast<float>(i_);
    case ValueType::Float: return f_;
    // strtod stops at a terminator, not at a length, so this depends on the 0 that SetString
    // appends.
    case ValueType::String: return DecimalToFloat(text_);
    default: return 0.0f;
    }
}

// Integer 5 becomes the string "5" and float 1.5 becomes "1.500000", so later reads parse that
// text and a tiny float such as 0.0000001 is then 0. The view points at the value's own text and
// is good only until that text is replaced. A value that is still no string, even because the copy
// failed, gives "SFalse".
std::string_view Value::ToText() {
    if (type_ == ValueType::Int) SetString(FormatScriptInt(i_));
    else if (type_ == ValueType::Float) SetString(FormatScriptFloat(f_));
    if (type_ == ValueType::String) return Text();
    return "SFalse";
}

std::string_view Value::Text() const {
    if (type_ != ValueType::String) return {};
    return std::string_view(text_, length_);
}
