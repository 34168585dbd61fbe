// StateCompiler.cpp -- statedef records, state records and the lines inside them.
#include "converter/StateCompiler.h"

#include "converter/CodeEmitter.h"
#include "converter/ControllerRules.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptParams.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A walk over the packed stream a token at a time; a line is unpacked whole before it
// is compiled. Past the last token every read gives an end token.
class StreamWalk {
public:
    explicit StreamWalk(const StateTokenStream& stream) : reader_(stream) { Load(); }

    const ScriptToken& Current() const { return current_; }
    int Kind() const { return current_.kind; }
    bool AtEnd() const { return current_.kind == kLexEnd; }
    bool AtInt() const { return current_.kind == kLexInteger; }
    bool AtInt(int value) const { return AtInt() && current_.ToInt() == value; }
    void StepPast() { Load(); }

    // Unpacks the line that starts at the current token, up to the end token that closes
    // it (or the end of the stream); the walk then stands after that end token.
    void TakeLine() {
        size_ = 0;
        while (!AtEnd()) {
            if (size_ == line_.size()) line_.emplace_back();
            line_[size_].kind = current_.kind;
            line_[size_].text.swap(current_.text);
            ++size_;
            Load();
        }
        Load();
    }
    // The tokens of the line taken last, its end token not included.
    const ScriptToken* LineTokens() const { return line_.data(); }
    size_t LineSize() const { return size_; }

private:
    void Load() {
        if (reader_.Done()) {
            current_.kind = kLexEnd;
            current_.text.clear();
            return;
        }
        std::string_view text;
        reader_.Next(current_.kind, text);
        current_.text.assign(text.data(), text.size());
    }

    PackedTokens::Reader reader_;
    ScriptToken current_;
    std::vector<ScriptToken> line_;  // reused from line to line, with the storage of its texts
    size_t size_ = 0;
};

// The texts of the line's tokens, each followed by a blank; a text is cut at a NUL byte
// as a C string would be.
void AppendTokenTexts(std::string& out, const StreamWalk& walk) {
    const ScriptToken* tokens = walk.LineTokens();
    for (size_t i = 0; i < walk.LineSize(); ++i) {
        const std::string& text = tokens[i].text;
        out.append(text.c_str(), std::strlen(text.c_str()));
        out += ' ';
    }
}

// Trace lines are built whole and written at once: a line holds many tokens.
void WriteTrace(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void PrintLineHeader(const char* kind, int state, const StreamWalk& walk) {
    static std::string line;  // one line at a time; its storage is reused
    line = kind;
    line += ' ';
    char digits[16];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, state).ptr);
    line += '[';
    AppendTokenTexts(line, walk);
    line += "]\n";
    WriteTrace(line);
}

void PrintSkipLine(int state, const StreamWalk& walk) {
    std::string line = "Error StateNo." + std::to_string(state) + " SkipLine:";
    AppendTokenTexts(line, walk);
    line += '\n';
    WriteTrace(line);
}

void EmitStateNumberMarkers(int kind, int32_t state) {
    const uint32_t bits = static_cast<uint32_t>(state);
    EmitMarker(static_cast<uint16_t>(kind));
    EmitMarker(static_cast<uint16_t>(bits & 0xFFFF));
    EmitMarker(static_cast<uint16_t>(bits >> 16));
}

// Compiles the line taken last into a block with `compile`; true when the block is
// whole and the line has nothing left.
template <typename Compile>
bool CompileLineBlock(const StreamWalk& walk, Compile compile) {
    TokenCursor cursor(walk.LineTokens(), walk.LineSize());
    BeginBlock();
    EmitWord(0);
    bool ok = compile(cursor);
    ok = PatchBlockSize(0) && ok;
    return ok && cursor.AtEnd() && cursor.Position() == walk.LineSize();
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
    const int32_t state = walk.Current().ToInt();
    walk.StepPast();
    EmitStateNumberMarkers(kRecordStatedef, state);
    while (!walk.AtEnd()) {
        walk.TakeLine();
        PrintLineHeader("StateDef", state, walk);
        if (CompileLineBlock(walk, CompileStatedefParam))
            CommitBlock();
        else
            PrintSkipLine(state, walk);
    }
    walk.StepPast();
    EmitMarker(kEndWord);
    return true;
}

// The lines of one controller up to its end token, and the end word.
void CompileControllerLines(StreamWalk& walk, int state, int controller) {
    while (!walk.AtEnd()) {
        const int lineType = walk.Kind();
        walk.TakeLine();
        PrintLineHeader("State", state, walk);
        const bool ok = CompileLineBlock(walk, [controller](TokenCursor& c) {
            return CompileControllerLine(c, controller);
        });
        if (ok) {
            if (controller != scCTRL_NULL) CommitBlock();
            continue;
        }
        PrintSkipLine(state, walk);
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
    const int32_t state = walk.Current().ToInt();
    walk.StepPast();
    EmitStateNumberMarkers(kRecordState, state);
    for (;;) {
        if (!walk.AtInt() || !IsControllerNumber(walk.Current().ToInt())) return false;
        const int controller = walk.Current().ToInt();
        walk.StepPast();
        EmitMarker(static_cast<uint16_t>(controller));
        CompileControllerLines(walk, state, controller);
        if (walk.AtEnd() || walk.AtInt(0)) break;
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
    char out[1 << 14];
    size_t used = 0;
    const auto flush = [&out, &used] {
        std::fwrite(out, 1, used, stdout);
        used = 0;
    };
    for (PackedTokens::Reader reader(stream); !reader.Done();) {
        int kind = 0;
        std::string_view text;
        reader.Next(kind, text);
        text = text.substr(0, std::min(text.size(), text.find('\0')));  // cut at a NUL, as a C string
        if (used + text.size() + 8 > sizeof out) flush();
        const unsigned k = static_cast<unsigned>(kind) & 0xFFFFu;
        const char head[6] = {'[', kHex[k >> 12], kHex[(k >> 8) & 0xF], kHex[(k >> 4) & 0xF], kHex[k & 0xF], ':'};
        std::memcpy(out + used, head, sizeof head);
        used += sizeof head;
        if (text.size() + 2 > sizeof out - used) {  // longer than the buffer: straight out
            flush();
            std::fwrite(text.data(), 1, text.size(), stdout);
        } else {
            std::memcpy(out + used, text.data(), text.size());
            used += text.size();
        }
        out[used++] = ']';
        if (kind == kLexEnd) out[used++] = '\n';
    }
    flush();
}

bool CompileStateStream(const StateTokenStream& stream) {
    StreamWalk walk(stream);
    while (!walk.AtEnd()) {
        if (!CompileStatedefRecord(walk)) return false;
        if (walk.AtEnd()) break;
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
