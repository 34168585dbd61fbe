// ScriptLexer.cpp -- words, literals and operators of one source line.
#include "converter/ScriptLexer.h"

#include "compat/ShiftJis.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

struct OperatorSpelling {
    const char* text;
    int kind;
};

constexpr OperatorSpelling kTwoCharOperators[] = {
    {"!=", kLexNotEqual},     {":=", kLexAssign},     {"<=", kLexLessEqual}, {">=", kLexGreaterEqual},
    {"<<", kLexShiftLeft},    {">>", kLexShiftRight}, {"&&", kLexAndAnd},    {"||", kLexBarBar},
    {"**", kLexPower},        {"^^", kLexCaretCaret},
};

constexpr OperatorSpelling kOneCharOperators[] = {
    {",", kLexComma},       {"+", kLexPlus},          {"-", kLexMinus},        {"*", kLexStar},
    {"/", kLexSlash},       {"&", kLexAmp},           {"%", kLexPercent},      {"|", kLexBar},
    {"!", kLexBang},        {"~", kLexTilde},         {"(", kLexOpenParen},    {")", kLexCloseParen},
    {"[", kLexOpenBracket}, {"]", kLexCloseBracket},  {">", kLexGreater},      {"<", kLexLess},
    {"^", kLexCaret},       {"=", kLexEqual},         {":", kLexString},
};

// Projectile-trigger names, longer spelling first: the lexer ends the word after the
// name when a number follows, so PROJHIT12 is the name and the projectile id.
constexpr const char* kProjectileNames[] = {"PROJCONTACTTIME", "PROJCONTACT", "PROJGUARDEDTIME",
                                            "PROJGUARDED",     "PROJHITTIME", "PROJHIT"};

constexpr bool AllStartWithP(const char* const (&names)[6]) {
    for (const char* name : names)
        if (name[0] != 'P') return false;
    return true;
}
static_assert(AllStartWithP(kProjectileNames), "the word scan tries these names only on a leading P");

// Byte classes, built at compile time from the spellings above: which bytes end a
// word, which start a two-character operator, and the kind of each one-character
// operator (-1 for none).
struct ByteClasses {
    bool delimiter[256] = {};
    bool lead[256] = {};  // Shift-JIS lead bytes
    int oneCharKind[256] = {};
    // The two-character operators by their first character: up to two second characters
    // each, with their kinds.
    char second[256][2] = {};
    int twoCharKind[256][2] = {};

    constexpr ByteClasses() {
        for (int& kind : oneCharKind) kind = -1;
        for (const char* p = "!\"%&()*+,-/:<=>[]^|~"; *p; ++p) delimiter[static_cast<unsigned char>(*p)] = true;
        delimiter[0] = delimiter[static_cast<unsigned char>('\t')] = delimiter[static_cast<unsigned char>(' ')] = true;
        for (int c = 0; c < 256; ++c) lead[c] = IsShiftJisLead(static_cast<unsigned char>(c));
        for (const OperatorSpelling& op : kTwoCharOperators) {
            const unsigned char first = static_cast<unsigned char>(op.text[0]);
            const int slot = second[first][0] == 0 ? 0 : 1;
            second[first][slot] = op.text[1];
            twoCharKind[first][slot] = op.kind;
        }
        for (const OperatorSpelling& op : kOneCharOperators)
            oneCharKind[static_cast<unsigned char>(op.text[0])] = op.kind;
    }
};

constexpr bool AtMostTwoPerFirstCharacter() {
    for (const OperatorSpelling& a : kTwoCharOperators) {
        int same = 0;
        for (const OperatorSpelling& b : kTwoCharOperators) same += a.text[0] == b.text[0];
        if (same > 2 || a.text[1] == 0) return false;
    }
    return true;
}
static_assert(AtMostTwoPerFirstCharacter(), "ByteClasses keeps two second characters per first one");

constexpr ByteClasses kClasses;

// The spelling of each operator kind, from the same lists.
struct OperatorTexts {
    const char* text[128] = {};
    constexpr OperatorTexts() {
        for (const OperatorSpelling& op : kTwoCharOperators) text[op.kind] = op.text;
        for (const OperatorSpelling& op : kOneCharOperators) text[op.kind] = op.text;
    }
};

constexpr OperatorTexts kOperatorTexts;

const ByteClasses& Classes() { return kClasses; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsTokenDelimiter(unsigned char c) { return Classes().delimiter[c]; }

int CompareTokenText(const std::string& a, const char* b) {
    const size_t bLength = std::strlen(b);
    const int c = std::memcmp(a.data(), b, std::min(a.size(), bLength));
    if (c != 0) return c;
    return a.size() < bLength ? -1 : (a.size() > bLength ? 1 : 0);
}

const char* OperatorText(int kind) { return kind >= 0 && kind < 128 ? kOperatorTexts.text[kind] : nullptr; }

size_t CountChars(const char* text) { return std::strlen(text); }

int32_t ParseTokenInt(const char* p, const char* end) {
    const auto at = [&p, end] { return p < end ? *p : '\0'; };
    // isspace and isdigit of the C locale (the converter never sets another one).
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (space(at())) ++p;
    const bool negative = at() == '-';
    if (at() == '-' || at() == '+') ++p;
    long long value = 0;
    for (; IsDigit(at()); ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT32_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t ScriptToken::ToInt() const { return ParseTokenInt(text.data(), text.data() + text.size()); }

float ScriptToken::ToFloat() const { return std::strtof(text.c_str(), nullptr); }

ScriptLexer::ScriptLexer(const char* begin, const char* end) : cursor_(begin), end_(end) {}

ScriptLexer CreateLexer(const std::string& text) { return ScriptLexer(text.data(), text.data() + text.size()); }

void ScriptLexer::SkipBlanks() {
    while (!AtEnd(cursor_) && (*cursor_ == ' ' || *cursor_ == '\t')) ++cursor_;
}

const char* ScriptLexer::WordEnd() const {
    const char* p = cursor_;
    if (AtEnd(p)) return p;  // called on its own at the end: an empty word
    const size_t left = static_cast<size_t>(end_ - p);
    const char first = *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
    for (const char* name : kProjectileNames) {
        if (first != 'P') break;  // no projectile-trigger name can start here
        const size_t n = std::strlen(name);
        if (left < n || strncasecmp(p, name, n) != 0) continue;
        if (AtEnd(p + n) || IsTokenDelimiter(static_cast<unsigned char>(p[n])) || IsDigit(p[n])) return p + n;
    }
    if (first == 'F' || first == 'S') {
        const char next = AtEnd(p + 1) ? '\0' : p[1];
        if (IsDigit(next) || next == '-' || next == '(') return p + 1;
        if (left >= 7 && (next == 'I' || next == 'i') && strncasecmp(p + 1, "IFELSE", 6) == 0) return p + 1;
    }
    const ByteClasses& classes = Classes();
    // A NUL is a delimiter, so the scan stops at the end of the text or at a NUL.
    while (p < end_ && !classes.delimiter[static_cast<unsigned char>(*p)]) {
        // A lead byte takes its trail byte with it, but never the end of the text.
        if (classes.lead[static_cast<unsigned char>(*p)] && !AtEnd(p + 1)) ++p;
        ++p;
    }
    return p;
}

int ScriptLexer::ReadString(std::string_view& text) {
    const char* p = cursor_ + 1;
    const char* start = p;
    while (!AtEnd(p) && *p != '"') ++p;
    text = std::string_view(start, static_cast<size_t>(p - start));
    cursor_ = (!AtEnd(p) && *p == '"') ? p + 1 : p;
    return kLexString;
}

int ScriptLexer::ReadOperator(std::string_view& text) {
    const ByteClasses& classes = Classes();
    const unsigned char first = static_cast<unsigned char>(cursor_[0]);
    if (classes.second[first][0] != 0 && !AtEnd(cursor_ + 1)) {
        for (int slot = 0; slot < 2; ++slot) {
            if (classes.second[first][slot] == 0 || cursor_[1] != classes.second[first][slot]) continue;
            text = std::string_view(cursor_, 2);
            cursor_ += 2;
            return classes.twoCharKind[first][slot];
        }
    }
    const int kind = classes.oneCharKind[first];
    if (kind < 0) return -1;
    text = std::string_view(cursor_, 1);
    cursor_ += 1;
    return kind;
}

int ScriptLexer::NextView(std::string_view& text) {
    SkipBlanks();
    if (AtEnd(cursor_)) {
        text = std::string_view();
        return kLexEnd;
    }
    if (*cursor_ == '"') return ReadString(text);
    const int op = ReadOperator(text);
    if (op >= 0) return op;
    const char* end = WordEnd();
    text = std::string_view(cursor_, static_cast<size_t>(end - cursor_));
    const unsigned char first = static_cast<unsigned char>(*cursor_);
    cursor_ = end;
    if (std::isdigit(first) || first == '.') return text.find('.') != std::string_view::npos ? kLexReal : kLexInteger;
    return kLexIdentifier;
}

const ScriptToken& ScriptLexer::NextToken() {
    std::string_view text;
    token_.kind = NextView(text);
    token_.text.assign(text.data(), text.size());
    return token_;
}
