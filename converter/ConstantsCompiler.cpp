// ConstantsCompiler.cpp -- [Data], [Size], [Velocity] and [Movement] lines into blocks.
#include "converter/ConstantsCompiler.h"

#include "compat/OsFile.h"
#include "converter/CodeEmitter.h"
#include "converter/ConverterMessages.h"
#include "converter/ExpressionCompiler.h"
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptKeywordValues.h"
#include "converter/SourceLines.h"
#include "converter/StateMessages.h"

#include <strings.h>

#include <cstring>
#include <vector>

namespace {

// The four value sections must stay next to each other, from kConstData to kConstMovement:
// DispatchConstantsLine tests them as one range.
enum ConstantsSection : int {
    kConstNone = 0,
    kConstStatedef = 1,
    kConstState = 2,
    kConstData = 3,
    kConstSize = 4,
    kConstVelocity = 5,
    kConstMovement = 6,
};

// Set by each section header and read for the lines after it, so it has to be reset between files.
int sectionMode = kConstNone;

struct SectionName {
    const char* header;
    int mode;
};

constexpr SectionName kValueSections[] = {
    {"[Data]", kConstData}, {"[Size]", kConstSize}, {"[Velocity]", kConstVelocity}, {"[Movement]", kConstMovement}};

bool HasPrefixNoCase(const std::string& line, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return line.size() >= n && strncasecmp(line.c_str(), prefix, n) == 0;
}

// The constants key of `word` (no section prefix), or -1.
int ConstantKeyOf(const std::string& word) {
    const ConstantKeyInfo* key = FindRowByName(kConstantKeyTable, word.c_str());
    return key ? key->number : -1;
}

void ReportLine(StateMsg message, const std::string& line) {
    PrintStateMessage(message);
    if (message == StateMsg::ConstUnknownProperty) PrintStateMessage(StateMsg::ConstUnknownPropertyEn);
    PrintSourceLine(line);
}

bool IsSourceLetter(const ScriptToken& token) {
    // Only a lone capital S or F counts, which relies on the text having been upper-cased before
    // it reaches the lexer.
    return token.IsKind(kLexIdentifier) && (token.text == "S" || token.text == "F");
}

// One item of the value list at the cursor; false when its expression fails.
bool CompileConstantItem(TokenCursor& cursor) {
    if (cursor.IsKind(kLexComma)) {
        EmitOmittedValue();  // an empty place; the comma is left for the list
        return true;
    }
    if (!IsSourceLetter(cursor.Current())) return CompileLogicalOr(cursor);
    const int32_t letter = cursor.Current().text == "S" ? kSparkSourceS : kSparkSourceF;
    cursor.Advance();
    if (!CompileLogicalOr(cursor)) return false;
    // The letter is pushed after its value, so it must be remembered while the expression
    // compiles: S before 5 pushes 5, then the code of S.
    EmitPushInt(letter);
    return true;
}

}  // namespace

void ResetConstantsCompiler() { sectionMode = kConstNone; }

void SetConstantsSectionMode(int mode) { sectionMode = mode; }

int CompileConstantLine(const std::string& line) {
    BeginBlock();
    ScriptLexer lexer = CreateLexer(line);
    const int key = ConstantKeyOf(lexer.NextToken().text);
    // An unknown key drops just this line: 0 lets the conversion go on, and the next BeginBlock
    // clears what was built.
    if (key < 0) return ReportLine(StateMsg::ConstUnknownProperty, line), 0;
    // Word 0 is the length placeholder that PatchBlockSize(0) fills in at the end, so it must be
    // emitted before the key.
    EmitWord(0);
    EmitWord(key);
    if (!lexer.NextToken().IsKind(kLexEqual)) return ReportLine(StateMsg::ConstMissingEqual, line), 0;
    std::vector<ScriptToken> tokens;
    // The end token is stored too, so the list is never empty and the cursor has a token to stop
    // at.
    for (;;) {
        tokens.push_back(lexer.NextToken());
        if (tokens.back().IsKind(kLexEnd)) break;
    }
    TokenCursor cursor(tokens);
    // For `1,,2` the loop pushes 1, the omitted value and 2. After `1,` it stops with the comma
    // consumed, so a trailing comma adds no omitted value. With nothing after the equal sign the
    // block holds only its length and key.
    while (!cursor.AtEnd()) {
        if (!CompileConstantItem(cursor)) return -1;
        // Two values without a comma, as in `1 2`, leave the loop here with tokens left over, and
        // the check below drops the line.
        if (!cursor.Accept(kLexComma)) break;
    }
    if (!cursor.AtEnd()) return ReportLine(StateMsg::ConstStrangeParams, line), 0;
    // A block that is too long is not committed, yet the line still returns 0, so it is lost
    // without ending the conversion.
    if (PatchBlockSize(0)) CommitBlock();
    return 0;
}

int DispatchConstantsLine(const std::string& line) {
    if (!line.empty() && line[0] == '[') {
        // The space in the prefix matters: it keeps `[State ` from matching a `[Statedef ` header.
        // Both modes lie outside the compiled range, so the lines of these sections are skipped.
        if (HasPrefixNoCase(line, "[Statedef ")) return SetConstantsSectionMode(kConstStatedef), 0;
        if (HasPrefixNoCase(line, "[State ")) return SetConstantsSectionMode(kConstState), 0;
        for (const SectionName& s : kValueSections)
            if (strcasecmp(line.c_str(), s.header) == 0) return SetConstantsSectionMode(s.mode), 0;
        // Without this, lines under an unknown header would be compiled as part of the section
        // before it.
        SetConstantsSectionMode(kConstNone);
        PrintStateMessage(StateMsg::UnknownSection, line);
        return 0;
    }
    if (sectionMode < kConstData || sectionMode > kConstMovement) return 0;
    return CompileConstantLine(line);
}

int SplitConstantLines(const std::string& text) {
    const int result = SplitSourceLines(text, QuoteMode::Ignored, DispatchConstantsLine);
    // A failed expression returns before the marker, so the section is left without its end word.
    if (result != 0) return result;
    EmitMarker(kEndWord);
    return 0;
}

int ConvertConstantsFile(const std::string& path) {
    // A section left open by an earlier file would otherwise apply to lines before this file's
    // first header.
    ResetConstantsCompiler();
    PrintMessage(Msg::Converting, path);
    std::string text;
    if (!ReadWholeFile(path, text)) {
        // A named constants file that is missing fails the run rather than giving a
        // character whose every constant is 0.
        PrintStateMessage(StateMsg::ConstFileNotFound, path);
        return -1;
    }
    const int result = SplitConstantLines(text);
    ResetConstantsCompiler();
    return result;
}
