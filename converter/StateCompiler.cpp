// StateCompiler.cpp -- statedef records, state records and the lines inside them.
#include "converter/StateCompiler.h"

#include "converter/CodeEmitter.h"
#include "converter/ControllerRules.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptParams.h"
#include "converter/TraceWriter.h"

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

    int Kind() const { return kind_; }
    bool AtEnd() const { return kind_ == kLexEnd; }
    bool AtInt() const { return kind_ == kLexInteger; }
    bool AtInt(int value) const { return AtInt() && CurrentInt() == value; }
    int32_t CurrentInt() const { return ParseTokenInt(text_.data(), text_.data() + text_.size()); }
    void StepPast() { Load(); }

    // Unpacks the line that starts at the current token, up to the end token that closes
    // it (or the end of the stream); the walk then stands after that end token.
    void TakeLine() {
        size_ = 0;
        while (!AtEnd()) {
            if (size_ == line_.size()) line_.emplace_back();
            line_[size_].kind = kind_;
            line_[size_].text.assign(text_.data(), text_.size());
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
            kind_ = kLexEnd;
            text_ = std::string_view();
            return;
        }
        reader_.Next(kind_, text_);
    }

    PackedTokens::Reader reader_;
    int kind_ = kLexEnd;  // the current token, its text in the stream
    std::string_view text_;
    std::vector<ScriptToken> line_;  // reused from line to line, with the storage of its texts
    size_t size_ = 0;
};

// One trace line built in a fixed buffer and written when it fills and at its end.
class TraceLine {
public:
    TraceLine() = default;
    TraceLine(const TraceLine&) = delete;
    TraceLine& operator=(const TraceLine&) = delete;
    ~TraceLine() { Flush(); }

    void Put(const char* text, size_t n) {
        if (n > sizeof buffer_ - used_) {
            Flush();
            if (n > sizeof buffer_) return TraceWrite(text, n);
        }
        CopyBytes(buffer_ + used_, text, n);
        used_ += n;
    }
    void Put(std::string_view text) { Put(text.data(), text.size()); }
    void Put(int value) {
        if (sizeof buffer_ - used_ < 16) Flush();  // an int takes at most 11 characters
        used_ = static_cast<size_t>(std::to_chars(buffer_ + used_, buffer_ + sizeof buffer_, value).ptr - buffer_);
    }
    // The texts of the line's tokens, each followed by a blank (whole: token texts hold
    // no NUL).
    void PutTokenTexts(const StreamWalk& walk) {
        const ScriptToken* tokens = walk.LineTokens();
        for (size_t i = 0; i < walk.LineSize(); ++i) {
            Put(tokens[i].text);
            Put(" ", 1);
        }
    }

private:
    void Flush() {
        TraceWrite(buffer_, used_);
        used_ = 0;
    }

    char buffer_[1024];
    size_t used_ = 0;
};

void PrintLineHeader(const char* kind, int state, const StreamWalk& walk) {
    TraceLine line;
    line.Put(kind);
    line.Put(" ", 1);
    line.Put(state);
    line.Put("[", 1);
    line.PutTokenTexts(walk);
    line.Put("]\n", 2);
}

void PrintSkipLine(int state, const StreamWalk& walk) {
    TraceLine line;
    line.Put("Error StateNo.");
    line.Put(state);
    line.Put(" SkipLine:");
    line.PutTokenTexts(walk);
    line.Put("\n", 1);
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
    const int32_t state = walk.CurrentInt();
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
    const int32_t state = walk.CurrentInt();
    walk.StepPast();
    EmitStateNumberMarkers(kRecordState, state);
    for (;;) {
        if (!walk.AtInt() || !IsControllerNumber(walk.CurrentInt())) return false;
        const int controller = walk.CurrentInt();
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

// Token texts of a stream hold no NUL (the lexer ends a line's text at one), so they
// print whole, as the C strings they would be.
void DumpTokenStream(const StateTokenStream& stream) {
    static const char kHex[] = "0123456789ABCDEF";
    char out[1 << 14];
    size_t used = 0;
    for (PackedTokens::Reader reader(stream); !reader.Done();) {
        int kind = 0;
        std::string_view text;
        reader.Next(kind, text);
        if (used + 8 + text.size() > sizeof out) {
            TraceWrite(out, used);
            used = 0;
        }
        const unsigned k = static_cast<unsigned>(kind) & 0xFFFFu;
        out[used] = '[';
        out[used + 1] = kHex[k >> 12];
        out[used + 2] = kHex[(k >> 8) & 0xF];
        out[used + 3] = kHex[(k >> 4) & 0xF];
        out[used + 4] = kHex[k & 0xF];
        out[used + 5] = ':';
        used += 6;
        if (text.size() + 2 > sizeof out - used) {  // longer than the buffer: straight out
            TraceWrite(out, used);
            used = 0;
            TraceWrite(text.data(), text.size());
        } else {
            CopyBytes(out + used, text.data(), text.size());
            used += text.size();
        }
        out[used++] = ']';
        if (kind == kLexEnd) out[used++] = '\n';
    }
    TraceWrite(out, used);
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
