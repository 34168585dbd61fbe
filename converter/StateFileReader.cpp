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
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The pending controller's lines. Each line is tokenized once, when it is read, and kept
// in its list as what it adds to the stream: its line type token (with the keyword as
// text), the tokens after the keyword ("=" included), end.
struct ControllerLineLists {
    PackedTokens triggerAll;
    std::array<PackedTokens, kMaxTriggerNumber + 1> triggers;  // [1..30]
    PackedTokens persistent;
    PackedTokens ignoreHitPause;
    PackedTokens superMoveTime;
    PackedTokens pauseMoveTime;
    PackedTokens others;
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
    l.triggerAll.Clear();
    for (PackedTokens& list : l.triggers) list.Clear();
    l.persistent.Clear();
    l.ignoreHitPause.Clear();
    l.superMoveTime.Clear();
    l.pauseMoveTime.Clear();
    l.others.Clear();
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

void AppendToken(int kind, std::string_view text) { reader.stream.Append(kind, text); }
void AppendInt(int value) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    AppendToken(kLexInteger, std::string_view(digits, static_cast<size_t>(end - digits)));
}
void AppendEnd() { AppendToken(kLexEnd, std::string_view()); }

// The trigger number of TRIGGER1..TRIGGER30 (the number written as in decimal, without
// leading zeros), or 0.
int TriggerNumberOf(std::string_view word) {
    if (word.size() < 8 || word.size() > 9 || word.compare(0, 7, "TRIGGER") != 0) return 0;
    const auto digit = [&word](size_t i) { return word[i] >= '0' && word[i] <= '9' ? word[i] - '0' : -1; };
    const int first = digit(7);
    if (first <= 0) return 0;
    if (word.size() == 8) return first;
    const int second = digit(8);
    const int n = second < 0 ? 0 : first * 10 + second;
    return n <= kMaxTriggerNumber ? n : 0;
}

// The line type of a stored controller line's keyword: 4, 4 + n, or a parameter id.
int LineTypeOf(std::string_view keyword) {
    if (keyword == "TRIGGERALL") return kLineTypeTriggerAll;
    if (const int n = TriggerNumberOf(keyword)) return TriggerLineType(n);
    return LookupKeyword(GetKeywordMaps().params, keyword);
}

// Keeps one controller line in `list` as the stream will carry it: the line type token
// with the keyword, the tokens after the keyword (the "=" included), end. `lexer` stands
// just after the keyword.
void StoreLine(PackedTokens& list, std::string_view keyword, ScriptLexer lexer) {
    list.Append(LineTypeOf(keyword), keyword);
    AppendExpressionTokens(lexer, list);
    list.Append(kLexEnd, std::string_view());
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

bool IsTriggerKeyword(std::string_view keyword) {
    return keyword == "TRIGGERALL" || TriggerNumberOf(keyword) != 0;
}

// The list of a trigger-like keyword, or null for a plain parameter.
PackedTokens* SortedListOf(std::string_view keyword) {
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
    std::string_view token;
    if (lexer.NextView(token) != kLexEqual) {
        PrintStateMessage(StateMsg::MissingEqual);
        return RefuseLine(line);
    }
    lexer.NextView(token);
    const int controller = LookupKeyword(GetKeywordMaps().controllers, token);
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
    StateTokenStream& out = reader.stream;
    out.AppendAll(l.triggerAll);
    for (int n = 1; n <= kMaxTriggerNumber && !l.triggers[n].Empty(); ++n) out.AppendAll(l.triggers[n]);
    out.AppendAll(l.persistent);
    out.AppendAll(l.ignoreHitPause);
    out.AppendAll(l.superMoveTime);
    out.AppendAll(l.pauseMoveTime);
    out.AppendAll(l.others);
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
    std::string_view key, token;
    lexer.NextView(key);
    const int id = LookupKeyword(GetKeywordMaps().statedefParams, key);
    if (id < 0) {
        PrintStateMessage(StateMsg::UnknownProperty);
        return RefuseLine(line);
    }
    if (lexer.NextView(token) != kLexEqual) {
        PrintStateMessage(StateMsg::MissingEqual);
        return RefuseLine(line);
    }
    const char* allowed = nullptr;
    StateMsg message = StateMsg::StateTypeLetters;
    if (LetteredStatedefKey(id, allowed, message)) {
        const ScriptToken letter = lexer.NextToken();
        if (!CheckStatedefLetter(letter, allowed, message)) return RefuseLine(line);
        AppendToken(id, key);
        reader.stream.Append(letter);
        return AppendEnd();
    }
    AppendToken(id, key);
    TokenizeExpressionLine(lexer, reader.stream);
    AppendEnd();
}

void ParseStateLine(const std::string& line) {
    ScriptLexer lexer = CreateLexer(line);
    std::string_view keyword, token;
    lexer.NextView(keyword);
    const ScriptLexer afterKeyword = lexer;
    if (keyword == "TYPE") return ParseTypeLine(lexer, line);
    if (PackedTokens* list = SortedListOf(keyword)) {
        if (lexer.NextView(token) != kLexEqual) {
            PrintStateMessage(StateMsg::MissingEqual);
            RefuseLine(line);
            // Dropping a trigger line would widen the controller's condition; kept, it
            // fails to compile like any bad trigger line and its group never holds.
            if (!IsTriggerKeyword(keyword)) return;
        }
        StoreLine(*list, keyword, afterKeyword);
        return;
    }
    if (LookupKeyword(GetKeywordMaps().params, keyword) < 0) {
        PrintStateMessage(StateMsg::UnknownProperty);
        return RefuseLine(line);
    }
    StoreLine(reader.lines.others, keyword, afterKeyword);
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

namespace {

// Reads `file` in pieces, splitting and dispatching its lines as they arrive, then the
// "\r\n" that ends the last line and "[EOF]". False when the file is empty, larger than
// the whole-file bound or cannot be read to its end.
bool SplitStateFile(FILE* file) {
    SourceLineSplitter splitter(QuoteMode::Recognised, DispatchStateLine);
    char piece[1 << 14];
    long long total = 0;
    for (;;) {
        const size_t n = std::fread(piece, 1, sizeof piece, file);
        total += static_cast<long long>(n);
        if (total > kMaxWholeFileBytes) return false;
        splitter.Feed(piece, n);
        if (n < sizeof piece) break;
    }
    if (std::ferror(file) || total == 0) return false;
    splitter.Feed("\r\n", 2);
    splitter.Finish();
    DispatchStateLine("[EOF]");
    return true;
}

}  // namespace

int ConvertStateFile(const std::string& path) {
    ResetStateReader();
    PrintMessage(Msg::Converting, path);
    FILE* file = OsOpenFile(path, "rb");
    if (!file) {
        PrintStateMessage(StateMsg::CannotOpenStateFile);
        return -1;
    }
    std::string messages;  // what the reader says about the lines, once the file is read
    CaptureStateMessages(&messages);
    const bool read = SplitStateFile(file);
    CaptureStateMessages(nullptr);
    std::fclose(file);
    if (!read) {
        ResetStateReader();
        return -1;
    }
    std::fwrite(messages.data(), 1, messages.size(), stdout);
    DumpTokenStream(reader.stream);
    const bool compiled = CompileStateStream(reader.stream);
    reader.stream.Release();
    return compiled ? 0 : -1;
}
