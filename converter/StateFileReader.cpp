// StateFileReader.cpp -- line splitting, sections, line sorting and the token stream.
#include "converter/StateFileReader.h"

#include "compat/OsFile.h"
#include "converter/ConverterMessages.h"
#include "converter/ExpressionCompiler.h"
#include "converter/KeywordMaps.h"
#include "converter/ScriptParams.h"
#include "converter/SourceLines.h"
#include "converter/StateCompiler.h"
#include "converter/StateMessages.h"

#include <strings.h>

#include <array>
#include <cstring>

namespace {

// The pending controller's lines, each kept as the full text of its line.
struct ControllerLineLists {
    std::vector<std::string> triggerAll;
    std::array<std::vector<std::string>, kMaxTriggerNumber + 1> triggers;  // [1..30]
    std::vector<std::string> persistent;
    std::vector<std::string> ignoreHitPause;
    std::vector<std::string> superMoveTime;
    std::vector<std::string> pauseMoveTime;
    std::vector<std::string> others;
};

struct ReaderState {
    int mode = kStateNone;
    int statedef = 0;
    int controller = -1;             // -1 while the [State] section has no TYPE
    ControllerLineLists lines;
    StateTokenStream stream;
};

ReaderState reader;

// Empties every list and keeps its storage for the next section.
void ClearLineLists(ControllerLineLists& l) {
    l.triggerAll.clear();
    for (std::vector<std::string>& list : l.triggers) list.clear();
    l.persistent.clear();
    l.ignoreHitPause.clear();
    l.superMoveTime.clear();
    l.pauseMoveTime.clear();
    l.others.clear();
}

struct SectionName {
    const char* header;
    int mode;
};

constexpr SectionName kWholeSections[] = {
    {"[Data]", kStateData},         {"[Size]", kStateSize},       {"[Velocity]", kStateVelocity},
    {"[Movement]", kStateMovement}, {"[Command]", kStateCommand}, {"[Remap]", kStateRemap},
    {"[Defaults]", kStateDefaults},
};

bool HasPrefixNoCase(const std::string& line, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return line.size() >= n && strncasecmp(line.c_str(), prefix, n) == 0;
}

void AppendToken(int kind, const std::string& text) { reader.stream.push_back(ScriptToken{kind, text}); }
void AppendInt(int value) { AppendToken(kLexInteger, std::to_string(value)); }
void AppendEnd() { AppendToken(kLexEnd, std::string()); }

// The trigger number of TRIGGER1..TRIGGER30, or 0.
int TriggerNumberOf(const std::string& word) {
    if (word.size() < 8 || word.size() > 9 || word.compare(0, 7, "TRIGGER") != 0) return 0;
    for (int n = 1; n <= kMaxTriggerNumber; ++n)
        if (word.compare(7, std::string::npos, std::to_string(n)) == 0) return n;
    return 0;
}

// The line type of a stored controller line's keyword: 4, 4 + n, or a parameter id.
int LineTypeOf(const std::string& keyword) {
    if (keyword == "TRIGGERALL") return kLineTypeTriggerAll;
    if (const int n = TriggerNumberOf(keyword)) return TriggerLineType(n);
    return LookupKeyword(GetKeywordMaps().params, keyword);
}

// One stored line as line type token, its tokens (the "=" included) and end.
void AppendStoredLine(const std::string& text) {
    ScriptLexer lexer = CreateLexer(text);
    const std::string keyword = lexer.NextToken().text;
    AppendToken(LineTypeOf(keyword), keyword);
    TokenizeExpressionLine(lexer, reader.stream);
    AppendEnd();
}

void AppendStoredLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) AppendStoredLine(line);
}

void RefuseLine(const std::string& line) { PrintStateMessage(StateMsg::LineNotConverted, line); }

// "[Statedef n]": false, after its message, when the number or the "]" is wrong.
bool ParseStatedefHeader(const std::string& line, int& number) {
    const std::string rest = line.substr(std::strlen("[Statedef "));
    ScriptLexer lexer = CreateLexer(rest);
    ScriptToken token = lexer.NextToken();
    const bool negative = token.IsKind(kLexMinus);
    if (negative) token = lexer.NextToken();
    if (!token.IsKind(kLexInteger)) {
        PrintStateMessage(StateMsg::BadStateNumber, line);
        return false;
    }
    const int32_t value = token.ToInt();
    number = negative ? -value : value;  // ToInt saturates, so -value fits
    const ScriptToken& close = lexer.NextToken();
    if (!close.IsKind(kLexCloseBracket) || close.text != "]") {
        PrintStateMessage(StateMsg::MissingBracket, line);
        return false;
    }
    return true;
}

// A refused header only prints its message: the reader stays in its section.
void DispatchStatedefHeader(const std::string& line) {
    int number = 0;
    if (!ParseStatedefHeader(line, number)) return;
    FlushController();
    reader.mode = kStateStatedef;
    reader.statedef = number;
    AppendInt(0);
    AppendInt(number);
}

// The letter of a statedef TYPE, MOVETYPE or PHYSICS line: true when `letter` is in
// `allowed`, else prints `message`.
bool CheckStatedefLetter(const ScriptToken& letter, const char* allowed, StateMsg message) {
    const bool ok = letter.IsKind(kLexIdentifier) && letter.text.size() == 1 && std::strchr(allowed, letter.text[0]);
    if (!ok) PrintStateMessage(message);
    return ok;
}

// The message of a bad letter for a lettered statedef key, with the letters it takes.
bool LetteredStatedefKey(int id, const char*& allowed, StateMsg& message) {
    switch (id) {
    case scSTATEDEF_TYPE: allowed = "SCALU", message = StateMsg::StateTypeLetters; return true;
    case scSTATEDEF_MOVETYPE: allowed = "AIHU", message = StateMsg::MoveTypeLetters; return true;
    case scSTATEDEF_PHYSICS: allowed = "SCANU", message = StateMsg::PhysicsLetters; return true;
    default: return false;
    }
}

bool IsTriggerKeyword(const std::string& keyword) {
    return keyword == "TRIGGERALL" || TriggerNumberOf(keyword) != 0;
}

// The list of a trigger-like keyword, or null for a plain parameter.
std::vector<std::string>* SortedListOf(const std::string& keyword) {
    ControllerLineLists& l = reader.lines;
    if (keyword == "TRIGGERALL") return &l.triggerAll;
    if (const int n = TriggerNumberOf(keyword)) return &l.triggers[n];
    if (keyword == "PERSISTENT") return &l.persistent;
    if (keyword == "IGNOREHITPAUSE") return &l.ignoreHitPause;
    if (keyword == "SUPERMOVETIME") return &l.superMoveTime;
    if (keyword == "PAUSEMOVETIME") return &l.pauseMoveTime;
    return nullptr;
}

void ParseTypeLine(ScriptLexer& lexer, const std::string& line) {
    if (!lexer.NextToken().IsKind(kLexEqual)) {
        PrintStateMessage(StateMsg::MissingEqual);
        return RefuseLine(line);
    }
    const int controller = LookupKeyword(GetKeywordMaps().controllers, lexer.NextToken().text);
    if (controller < 0) {
        PrintStateMessage(StateMsg::UnknownController);
        return RefuseLine(line);
    }
    if (reader.controller >= 0) return PrintStateMessage(StateMsg::SecondType);
    reader.controller = controller;
}

}  // namespace

const StateTokenStream& GetStateTokenStream() { return reader.stream; }

void ResetStateReader() { reader = ReaderState(); }

void TokenizeExpressionLine(ScriptLexer& lexer, StateTokenStream& out) { AppendExpressionTokens(lexer, out); }

void BeginStateSection(int mode) {
    if (mode != kStateState) return;
    ClearLineLists(reader.lines);
    reader.controller = -1;
}

void FlushController() {
    if (reader.mode == kStateStatedef) {
        AppendEnd();
        reader.mode = kStateNone;  // the section is complete; a second flush adds nothing
        return;
    }
    if (reader.mode != kStateState || reader.controller < 0) return;
    AppendInt(1);
    AppendInt(reader.statedef);
    AppendInt(reader.controller);
    const ControllerLineLists& l = reader.lines;
    AppendStoredLines(l.triggerAll);
    for (int n = 1; n <= kMaxTriggerNumber && !l.triggers[n].empty(); ++n) AppendStoredLines(l.triggers[n]);
    AppendStoredLines(l.persistent);
    AppendStoredLines(l.ignoreHitPause);
    AppendStoredLines(l.superMoveTime);
    AppendStoredLines(l.pauseMoveTime);
    AppendStoredLines(l.others);
    AppendEnd();
    BeginStateSection(kStateState);  // a second flush adds nothing
}

void SetStateSectionMode(int mode) {
    FlushController();
    reader.mode = mode;
    BeginStateSection(mode);
}

void ParseStatedefLine(const std::string& line) {
    ScriptLexer lexer = CreateLexer(line);
    const std::string key = lexer.NextToken().text;
    const int id = LookupKeyword(GetKeywordMaps().statedefParams, key);
    if (id < 0) {
        PrintStateMessage(StateMsg::UnknownProperty);
        return RefuseLine(line);
    }
    if (!lexer.NextToken().IsKind(kLexEqual)) {
        PrintStateMessage(StateMsg::MissingEqual);
        return RefuseLine(line);
    }
    const char* allowed = nullptr;
    StateMsg message = StateMsg::StateTypeLetters;
    if (LetteredStatedefKey(id, allowed, message)) {
        const ScriptToken letter = lexer.NextToken();
        if (!CheckStatedefLetter(letter, allowed, message)) return RefuseLine(line);
        AppendToken(id, key);
        reader.stream.push_back(letter);
        return AppendEnd();
    }
    AppendToken(id, key);
    TokenizeExpressionLine(lexer, reader.stream);
    AppendEnd();
}

void ParseStateLine(const std::string& line) {
    ScriptLexer lexer = CreateLexer(line);
    const std::string keyword = lexer.NextToken().text;
    if (keyword == "TYPE") return ParseTypeLine(lexer, line);
    if (std::vector<std::string>* list = SortedListOf(keyword)) {
        if (!lexer.NextToken().IsKind(kLexEqual)) {
            PrintStateMessage(StateMsg::MissingEqual);
            RefuseLine(line);
            // Dropping a trigger line would widen the controller's condition; kept, it
            // fails to compile like any bad trigger line and its group never holds.
            if (!IsTriggerKeyword(keyword)) return;
        }
        list->push_back(line);
        return;
    }
    if (LookupKeyword(GetKeywordMaps().params, keyword) < 0) {
        PrintStateMessage(StateMsg::UnknownProperty);
        return RefuseLine(line);
    }
    reader.lines.others.push_back(line);
}

int DispatchStateLine(const std::string& line) {
    if (line.empty() || line[0] != '[') {
        if (reader.mode == kStateStatedef) ParseStatedefLine(line);
        if (reader.mode == kStateState) ParseStateLine(line);
        return 0;
    }
    if (HasPrefixNoCase(line, "[Statedef ")) {
        DispatchStatedefHeader(line);
        return 0;
    }
    if (HasPrefixNoCase(line, "[State ")) {
        SetStateSectionMode(kStateState);
        return 0;
    }
    for (const SectionName& s : kWholeSections) {
        if (strcasecmp(line.c_str(), s.header) != 0) continue;
        SetStateSectionMode(s.mode);
        return 0;
    }
    if (line == "[EOF]") {
        SetStateSectionMode(kStateNone);
        AppendEnd();
        return 0;
    }
    SetStateSectionMode(kStateNone);
    PrintStateMessage(StateMsg::UnknownSection, line);
    return 0;
}

void SplitStateLines(const std::string& text) {
    SplitSourceLines(text, QuoteMode::Recognised, DispatchStateLine);
    DispatchStateLine("[EOF]");
}

int ConvertStateFile(const std::string& path) {
    ResetStateReader();
    PrintMessage(Msg::Converting, path);
    FILE* file = OsOpenFile(path, "rb");
    if (!file) {
        PrintStateMessage(StateMsg::CannotOpenStateFile);
        return -1;
    }
    std::fclose(file);
    std::string text;
    if (!ReadWholeFile(path, text) || text.empty()) return -1;
    text.append("\r\n");
    reader.stream.reserve(text.size() / 4);  // about one token per four bytes
    SplitStateLines(text);
    DumpTokenStream(reader.stream);
    const bool compiled = CompileStateStream(reader.stream);
    reader.stream.clear();
    reader.stream.shrink_to_fit();
    return compiled ? 0 : -1;
}
