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
    bool startsTwoChar[256] = {};
    int oneCharKind[256] = {};

    constexpr ByteClasses() {
        for (int& kind : oneCharKind) kind = -1;
        for (const char* p = "!\"%&()*+,-/:<=>[]^|~"; *p; ++p) delimiter[static_cast<unsigned char>(*p)] = true;
        delimiter[0] = delimiter[static_cast<unsigned char>('\t')] = delimiter[static_cast<unsigned char>(' ')] = true;
        for (const OperatorSpelling& op : kTwoCharOperators)
            startsTwoChar[static_cast<unsigned char>(op.text[0])] = true;
        for (const OperatorSpelling& op : kOneCharOperators)
            oneCharKind[static_cast<unsigned char>(op.text[0])] = op.kind;
    }
};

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

int32_t ScriptToken::ToInt() const {
    const char* p = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT32_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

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
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    for (const char* name : kProjectileNames) {
        if (first != 'P') break;  // no projectile-trigger name can start here
        const size_t n = std::strlen(name);
        if (left < n || strncasecmp(p, name, n) != 0) continue;
        if (AtEnd(p + n) || IsTokenDelimiter(static_cast<unsigned char>(p[n])) || IsDigit(p[n])) return p + n;
    }
    if (first == 'F' || first == 'S') {
        const char next = AtEnd(p + 1) ? '\0' : p[1];
        if (IsDigit(next) || next == '-' || next == '(') return p + 1;
        if (left >= 7 && strncasecmp(p + 1, "IFELSE", 6) == 0) return p + 1;
    }
    const bool* delimiter = Classes().delimiter;
    while (!AtEnd(p) && !delimiter[static_cast<unsigned char>(*p)]) {
        // A lead byte takes its trail byte with it, but never the end of the text.
        if (IsShiftJisLead(static_cast<unsigned char>(*p)) && !AtEnd(p + 1)) ++p;
        ++p;
    }
    return p;
}

void ScriptLexer::ReadString() {
    const char* p = cursor_ + 1;
    const char* start = p;
    while (!AtEnd(p) && *p != '"') ++p;
    token_.kind = kLexString;
    token_.text.assign(start, p);
    cursor_ = (!AtEnd(p) && *p == '"') ? p + 1 : p;
}

bool ScriptLexer::ReadOperator() {
    const ByteClasses& classes = Classes();
    const unsigned char first = static_cast<unsigned char>(cursor_[0]);
    if (classes.startsTwoChar[first] && !AtEnd(cursor_ + 1)) {
        for (const OperatorSpelling& op : kTwoCharOperators) {
            if (cursor_[0] != op.text[0] || cursor_[1] != op.text[1]) continue;
            token_.kind = op.kind;
            token_.text.assign(cursor_, 2);
            cursor_ += 2;
            return true;
        }
    }
    if (classes.oneCharKind[first] < 0) return false;
    token_.kind = classes.oneCharKind[first];
    token_.text.assign(cursor_, 1);
    cursor_ += 1;
    return true;
}

const ScriptToken& ScriptLexer::NextToken() {
    SkipBlanks();
    if (AtEnd(cursor_)) {
        token_.kind = kLexEnd;
        token_.text.clear();
        return token_;
    }
    if (*cursor_ == '"') {
        ReadString();
        return token_;
    }
    if (ReadOperator()) return token_;
    const char* end = WordEnd();
    token_.text.assign(cursor_, end);
    const unsigned char first = static_cast<unsigned char>(*cursor_);
    if (std::isdigit(first) || first == '.')
        token_.kind = token_.text.find('.') != std::string::npos ? kLexReal : kLexInteger;
    else
        token_.kind = kLexIdentifier;
    cursor_ = end;
    return token_;
}
