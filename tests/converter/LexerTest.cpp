// LexerTest.cpp -- how the converter's lexer splits lines into tokens.
#include "converter/ScriptLexer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs source lines through ScriptLexer and compares the tokens, as pairs of kind and text, with
// written-out lists. The table tests collect a whole line with Lex, which copies each token up to
// and including the end token. Other tests call NextToken and WordEnd directly, to see what
// happens once the end token was returned or where a raw buffer stops. The number and text helpers
// are tested without a lexer, on tokens and strings made by hand.
struct Tok {
    int kind;
    std::string text;
    bool operator==(const Tok& o) const { return kind == o.kind && text == o.text; }
};

// googletest finds this operator through Tok's namespace and prints a mismatching list with it, as
// kind number and text.
std::ostream& operator<<(std::ostream& os, const Tok& t) { return os << "[" << t.kind << ":" << t.text << "]"; }

// Every token of `line` up to and including the end token.
std::vector<Tok> Lex(const std::string& line) {
    ScriptLexer lexer = CreateLexer(line);
    std::vector<Tok> out;
    // The bound turns a lexer that never reaches its end into a failed comparison instead of an
    // endless loop: 1000 tokens without kLexEnd cannot equal a list that closes with kEnd.
    for (int guard = 0; guard < 1000; ++guard) {
        const ScriptToken& t = lexer.NextToken();
        out.push_back({t.kind, t.text});
        if (t.IsKind(kLexEnd)) break;
    }
    return out;
}

// The end token must have empty text, so text left over from the token before it fails the
// comparison.
const Tok kEnd{kLexEnd, ""};
Tok Id(const std::string& s) { return {kLexIdentifier, s}; }
Tok Int(const std::string& s) { return {kLexInteger, s}; }

}  // namespace

TEST(Lexer, SplitsLinesIntoTokens) {
    // Some rows come in pairs that mark a boundary: "!=" is one token but "! =" is two, and
    // PROJHIT12 splits into a name and a number while PROJHITANIM stays whole. An integer keeps
    // the letters behind it in its text, as in 12AB, and an unclosed quote takes the rest of the
    // line.
    const struct {
        std::string line;
        std::vector<Tok> tokens;
    } cases[] = {
        {"VAR(3):=VAR(3)+1",
         {Id("VAR"), {kLexOpenParen, "("}, Int("3"), {kLexCloseParen, ")"}, {kLexAssign, ":="}, Id("VAR"),
          {kLexOpenParen, "("}, Int("3"), {kLexCloseParen, ")"}, {kLexPlus, "+"}, Int("1"), kEnd}},
        {"A!=B", {Id("A"), {kLexNotEqual, "!="}, Id("B"), kEnd}},
        {"A! =B", {Id("A"), {kLexBang, "!"}, {kLexEqual, "="}, Id("B"), kEnd}},
        {"1.5.2", {{kLexReal, "1.5.2"}, kEnd}},
        {".5", {{kLexReal, ".5"}, kEnd}},
        {"12AB", {Int("12AB"), kEnd}},
        {"PROJHITTIME5", {Id("PROJHITTIME"), Int("5"), kEnd}},
        {"PROJHIT12 = 1", {Id("PROJHIT"), Int("12"), {kLexEqual, "="}, Int("1"), kEnd}},
        {"PROJCONTACTTIME(2)", {Id("PROJCONTACTTIME"), {kLexOpenParen, "("}, Int("2"), {kLexCloseParen, ")"}, kEnd}},
        {"projhit", {Id("projhit"), kEnd}},
        // Parameters whose names begin with a projectile-trigger name stay whole.
        {"PROJHITANIM = 5", {Id("PROJHITANIM"), {kLexEqual, "="}, Int("5"), kEnd}},
        {"PROJHITS", {Id("PROJHITS"), kEnd}},
        {"FVAR(1)", {Id("FVAR"), {kLexOpenParen, "("}, Int("1"), {kLexCloseParen, ")"}, kEnd}},
        {"F(1)", {Id("F"), {kLexOpenParen, "("}, Int("1"), {kLexCloseParen, ")"}, kEnd}},
        {"S5,f-1", {Id("S"), Int("5"), {kLexComma, ","}, Id("f"), {kLexMinus, "-"}, Int("1"), kEnd}},
        {"SIFELSE(1,2,3)", {Id("S"), Id("IFELSE"), {kLexOpenParen, "("}, Int("1"), {kLexComma, ","}, Int("2"),
                            {kLexComma, ","}, Int("3"), {kLexCloseParen, ")"}, kEnd}},
        {"STIME", {Id("STIME"), kEnd}},
        {"\"abc", {{kLexString, "abc"}, kEnd}},
        {"\"a b\"c", {{kLexString, "a b"}, Id("c"), kEnd}},
        {"<<=", {{kLexShiftLeft, "<<"}, {kLexEqual, "="}, kEnd}},
        {">>>", {{kLexShiftRight, ">>"}, {kLexGreater, ">"}, kEnd}},
        {"a**b&&c||d^^e", {Id("a"), {kLexPower, "**"}, Id("b"), {kLexAndAnd, "&&"}, Id("c"), {kLexBarBar, "||"},
                           Id("d"), {kLexCaretCaret, "^^"}, Id("e"), kEnd}},
        {": x", {{kLexString, ":"}, Id("x"), kEnd}},
        {" \t -2", {{kLexMinus, "-"}, Int("2"), kEnd}},
        {"", {kEnd}},
        // A Shift-JIS trail byte equal to "|" does not end the word.
        {"\x83\x7C" "A|B", {Id("\x83\x7C" "A"), {kLexBar, "|"}, Id("B"), kEnd}},
        // A lead byte at the very end does not take the terminator as its trail byte.
        {"AB\x83", {Id("AB\x83"), kEnd}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lex(c.line), c.tokens) << c.line;
}

TEST(Lexer, EndRepeatsAndStopsAtNul) {
    // The length 3 keeps the NUL and the B in the string; built from the literal alone it would
    // end after A, and the stop at NUL would go untested.
    const std::string line("A\0B", 3);
    ScriptLexer lexer = CreateLexer(line);
    EXPECT_EQ(lexer.NextToken().text, "A");
    EXPECT_TRUE(lexer.NextToken().IsKind(kLexEnd));
    EXPECT_TRUE(lexer.NextToken().IsKind(kLexEnd));
    // The buffer's end bounds a lead byte even without a terminator after it.
    const char bytes[] = {'X', '\x83'};
    // The second pointer is one past the last byte, and the array holds no terminator, so only
    // this pointer can stop the lead byte from taking a trail byte.
    ScriptLexer bounded(bytes, bytes + 2);
    EXPECT_EQ(bounded.NextToken().text, std::string("X\x83"));
    EXPECT_TRUE(bounded.NextToken().IsKind(kLexEnd));
    // WordEnd on its own at the end of an unterminated buffer reads nothing past it.
    std::unique_ptr<char[]> heap(new char[1]{'F'});
    // The allocation is exactly one byte long, so a memory checker can notice a read at the end
    // pointer; the expectation itself compares only the returned position.
    ScriptLexer atEnd(heap.get(), heap.get() + 1);
    atEnd.SetCursor(heap.get() + 1);
    EXPECT_EQ(atEnd.WordEnd(), heap.get() + 1);
}

TEST(Lexer, LongStringLiteralIsKeptWhole) {
    const std::string text(10000, 'x');
    // The y after the closing quote shows that lexing resumes at the right place behind the long
    // literal.
    EXPECT_EQ(Lex("\"" + text + "\" y"), (std::vector<Tok>{{kLexString, text}, Id("y"), kEnd}));
}

TEST(Lexer, NumbersConvert) {
    // Conversion reads the leading number and clamps: 2147483648, one above INT32_MAX, gives
    // INT32_MAX instead of wrapping to a negative value. Text without a leading number gives 0,
    // the same as "0".
    const struct {
        const char* text;
        int32_t value;
    } ints[] = {{"12AB", 12},          {"0", 0},
                {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX},
                {"99999999999999999999", INT32_MAX}, {"-2147483649", INT32_MIN},
                {"ABC", 0}};
    // The parentheses around the token are needed because the preprocessor would otherwise split
    // the macro argument at the comma inside the braces.
    for (const auto& c : ints) EXPECT_EQ((ScriptToken{kLexInteger, c.text}.ToInt()), c.value) << c.text;
    EXPECT_FLOAT_EQ((ScriptToken{kLexReal, "1.5.2"}.ToFloat()), 1.5f);
    EXPECT_FLOAT_EQ((ScriptToken{kLexReal, ".25"}.ToFloat()), 0.25f);
}

TEST(Lexer, TokenTextHelpers) {
    EXPECT_EQ(CompareTokenText("ABC", "ABC"), 0);
    EXPECT_LT(CompareTokenText("AB", "ABC"), 0);
    EXPECT_GT(CompareTokenText("ABD", "ABC"), 0);
    EXPECT_EQ(CountChars("HITDEF"), 6u);
    for (unsigned char c : std::string("!\"%&()*+,-/:<=>[]^|~ \t")) EXPECT_TRUE(IsTokenDelimiter(c)) << c;
    // NUL needs its own check, since a string built from a literal stops before it.
    EXPECT_TRUE(IsTokenDelimiter('\0'));
    for (unsigned char c : std::string("A._#$@;0")) EXPECT_FALSE(IsTokenDelimiter(c)) << c;
}
