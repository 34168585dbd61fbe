// StateCompiler.cpp -- statedef records, state records and the lines inside them.
#include "converter/StateCompiler.h"

#include "converter/CodeEmitter.h"
#include "converter/ControllerRules.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptParams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The stream and a cursor over it; records step past end tokens by position.
struct StreamWalk {
    const StateTokenStream& tokens;
    TokenCursor cursor;

    explicit StreamWalk(const StateTokenStream& stream) : tokens(stream), cursor(stream) {}
    size_t Position() const { return cursor.Position(); }
    void StepPast() { cursor.SetPosition(cursor.Position() + 1); }
    bool AtInt() const { return cursor.IsKind(kLexInteger); }
    bool AtInt(int value) const { return AtInt() && cursor.Current().ToInt() == value; }
    // The position of the end token that closes the line starting here.
    size_t LineEnd() const {
        size_t i = cursor.Position();
        while (i < tokens.size() && !tokens[i].IsKind(kLexEnd)) ++i;
        return i;
    }
};

// The token texts from `begin` to `end`, each followed by a blank; a text is cut at a
// NUL byte as a C string would be.
void AppendTokenTexts(std::string& out, const StreamWalk& walk, size_t begin, size_t end) {
    for (size_t i = begin; i < end && i < walk.tokens.size(); ++i) {
        const std::string& text = walk.tokens[i].text;
        out.append(text.c_str(), std::strlen(text.c_str()));
        out += ' ';
    }
}

// Trace lines are built whole and written at once: a line holds many tokens.
void WriteTrace(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void PrintLineHeader(const char* kind, int state, const StreamWalk& walk, size_t begin, size_t end) {
    static std::string line;  // one line at a time; its storage is reused
    line = kind;
    line += ' ';
    line += std::to_string(state);
    line += '[';
    AppendTokenTexts(line, walk, begin, end);
    line += "]\n";
    WriteTrace(line);
}

void PrintSkipLine(int state, const StreamWalk& walk, size_t begin, size_t end) {
    std::string line = "Error StateNo." + std::to_string(state) + " SkipLine:";
    AppendTokenTexts(line, walk, begin, end);
    line += '\n';
    WriteTrace(line);
}

void EmitStateNumberMarkers(int kind, int32_t state) {
    const uint32_t bits = static_cast<uint32_t>(state);
    EmitMarker(static_cast<uint16_t>(kind));
    EmitMarker(static_cast<uint16_t>(bits & 0xFFFF));
    EmitMarker(static_cast<uint16_t>(bits >> 16));
}

// Compiles the line at the cursor into a block with `compile`; true when the block is
// whole and the line has nothing left. The walk then stands after the line.
template <typename Compile>
bool CompileLineBlock(StreamWalk& walk, size_t lineEnd, Compile compile) {
    BeginBlock();
    EmitWord(0);
    bool ok = compile(walk.cursor);
    ok = PatchBlockSize(0) && ok;
    ok = ok && walk.cursor.AtEnd() && walk.Position() == lineEnd;
    walk.cursor.SetPosition(lineEnd + 1);
    return ok;
}

// The always-false trigger block that stands for a trigger line that failed.
void CommitFalseTrigger(int lineType) {
    BeginBlock();
    EmitWord(0);
    EmitWord(lineType);
    EmitPushZero();
    if (PatchBlockSize(0)) CommitBlock();
}

bool CompileStatedefRecord(StreamWalk& walk) {
    if (!walk.AtInt(0)) return false;
    walk.StepPast();
    if (!walk.AtInt()) return false;
    const int32_t state = walk.cursor.Current().ToInt();
    walk.StepPast();
    EmitStateNumberMarkers(kRecordStatedef, state);
    while (!walk.cursor.AtEnd()) {
        const size_t begin = walk.Position();
        const size_t end = walk.LineEnd();
        PrintLineHeader("StateDef", state, walk, begin, end);
        if (CompileLineBlock(walk, end, CompileStatedefParam))
            CommitBlock();
        else
            PrintSkipLine(state, walk, begin, end);
    }
    walk.StepPast();
    EmitMarker(kEndWord);
    return true;
}

// The lines of one controller up to its end token, and the end word.
void CompileControllerLines(StreamWalk& walk, int state, int controller) {
    while (!walk.cursor.AtEnd()) {
        const size_t begin = walk.Position();
        const size_t end = walk.LineEnd();
        const int lineType = walk.cursor.Kind();
        PrintLineHeader("State", state, walk, begin, end);
        const bool ok = CompileLineBlock(walk, end, [controller](TokenCursor& c) {
            return CompileControllerLine(c, controller);
        });
        if (ok) {
            if (controller != scCTRL_NULL) CommitBlock();
            continue;
        }
        PrintSkipLine(state, walk, begin, end);
        if (IsTriggerLineType(lineType) && controller != scCTRL_NULL) CommitFalseTrigger(lineType);
    }
    walk.StepPast();
    EmitMarker(kEndWord);
}

bool CompileStateRecord(StreamWalk& walk) {
    if (walk.AtInt(0)) return true;  // the statedef has no controllers
    if (!walk.AtInt(1)) return false;
    walk.StepPast();
    if (!walk.AtInt()) return false;
    const int32_t state = walk.cursor.Current().ToInt();
    walk.StepPast();
    EmitStateNumberMarkers(kRecordState, state);
    for (;;) {
        if (!walk.AtInt() || !IsControllerNumber(walk.cursor.Current().ToInt())) return false;
        const int controller = walk.cursor.Current().ToInt();
        walk.StepPast();
        EmitMarker(static_cast<uint16_t>(controller));
        CompileControllerLines(walk, state, controller);
        if (walk.cursor.AtEnd() || walk.AtInt(0)) break;
        if (!walk.AtInt(1)) return false;
        walk.StepPast();
        if (!walk.AtInt()) return false;
        walk.StepPast();  // the statedef number: always this record's
    }
    EmitMarker(kEndWord);
    return true;
}

bool IsIndexedVariable(int param) {
    return param == scPARAM_VAR || param == scPARAM_FVAR || param == scPARAM_SYSVAR || param == scPARAM_SYSFVAR;
}

// VELSET: the components given, in order; empty places are skipped, but a comma must
// not end the line.
bool CompileVelSet(TokenCursor& cursor) {
    for (;;) {
        while (cursor.Accept(kLexComma)) {
        }
        if (!CompileLogicalOr(cursor)) return false;
        if (!cursor.Accept(kLexComma)) return true;
    }
}

}  // namespace

void DumpTokenStream(const StateTokenStream& stream) {
    static const char kHex[] = "0123456789ABCDEF";
    constexpr size_t kFlushSize = 1 << 16;
    std::string out;
    size_t used = 0;  // bytes of `out` written so far; the rest is room
    for (const ScriptToken& token : stream) {
        const char* text = token.text.c_str();
        const size_t length = std::strlen(text);  // cut at a NUL, as a C string
        if (used + length + 8 > out.size()) out.resize(std::max(out.size() * 2, used + length + 8 + kFlushSize));
        char* p = &out[used];
        const unsigned kind = static_cast<unsigned>(token.kind) & 0xFFFFu;
        *p++ = '[';
        *p++ = kHex[kind >> 12];
        *p++ = kHex[(kind >> 8) & 0xF];
        *p++ = kHex[(kind >> 4) & 0xF];
        *p++ = kHex[kind & 0xF];
        *p++ = ':';
        std::memcpy(p, text, length);
        p += length;
        *p++ = ']';
        if (token.IsKind(kLexEnd)) *p++ = '\n';
        used = static_cast<size_t>(p - out.data());
        if (used >= kFlushSize) {
            std::fwrite(out.data(), 1, used, stdout);
            used = 0;
        }
    }
    std::fwrite(out.data(), 1, used, stdout);
}

bool CompileStateStream(const StateTokenStream& stream) {
    StreamWalk walk(stream);
    while (!walk.cursor.AtEnd()) {
        if (!CompileStatedefRecord(walk)) return false;
        if (walk.cursor.AtEnd()) break;
        if (!CompileStateRecord(walk)) return false;
    }
    return true;
}

bool CompileStatedefParam(TokenCursor& cursor) {
    const int id = cursor.Kind();
    if (id < kFirstStatedefParam || id >= kFirstStatedefParam + kStatedefParamCount) return false;
    EmitWord(id);
    cursor.Advance();
    switch (id) {
    case scSTATEDEF_TYPE:
    case scSTATEDEF_MOVETYPE:
    case scSTATEDEF_PHYSICS: {
        const ScriptToken& letter = cursor.Current();
        if (!letter.IsKind(kLexIdentifier) || letter.text.empty()) return false;
        EmitPushInt(static_cast<unsigned char>(letter.text[0]));
        cursor.Advance();
        return true;
    }
    case scSTATEDEF_VELSET: return CompileVelSet(cursor);
    default: return CompileLogicalOr(cursor);
    }
}

bool CompileControllerLine(TokenCursor& cursor, int controller) {
    const int lineType = cursor.Kind();
    EmitWord(lineType);
    cursor.Advance();
    if (IsTriggerLineType(lineType)) return cursor.Accept(kLexEqual) && CompileLogicalOr(cursor);
    if (!IsControllerParam(lineType)) return false;
    if (IsIndexedVariable(lineType)) {
        if (!cursor.Accept(kLexOpenParen) || !CompileLogicalOr(cursor) || !cursor.Accept(kLexCloseParen)) return false;
    }
    if (!cursor.Accept(kLexEqual)) return false;
    if (lineType == scPARAM_PERSISTENT || lineType == scPARAM_IGNOREHITPAUSE) return CompileLogicalOr(cursor);
    const ParamRule* rule = FindParamRule(controller, lineType);
    return rule && CompileParamValue(cursor, *rule);
}
