// ExpressionCompiler.cpp -- the precedence levels of the expression compiler.
#include "converter/ExpressionCompiler.h"

#include "converter/CodeEmitter.h"
#include "converter/KeywordMaps.h"
#include "converter/ScriptOpcodes.h"
#include "converter/TriggerCompilerLocal.h"
#include "converter/TriggerKeywords.h"

#include <cassert>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace {

const ScriptToken kEndToken{};

struct BinaryOperator {
    int token;
    int opcode;
};

constexpr BinaryOperator kLogicalOrOps[] = {{kLexBarBar, scFUNC_LOR}};
constexpr BinaryOperator kLogicalXorOps[] = {{kLexCaretCaret, scFUNC_LXOR}};
constexpr BinaryOperator kLogicalAndOps[] = {{kLexAndAnd, scFUNC_LAND}};
constexpr BinaryOperator kBitOrOps[] = {{kLexBar, scFUNC_AOR}};
constexpr BinaryOperator kBitXorOps[] = {{kLexCaret, scFUNC_AXOR}};
constexpr BinaryOperator kBitAndOps[] = {{kLexAmp, scFUNC_AAND}};
constexpr BinaryOperator kEqualityOps[] = {{kLexEqual, scFUNC_EQ}, {kLexNotEqual, scFUNC_NOTEQ}};
constexpr BinaryOperator kRelationalOps[] = {
    {kLexGreater, scFUNC_GT}, {kLexLess, scFUNC_LT}, {kLexGreaterEqual, scFUNC_GTEQ}, {kLexLessEqual, scFUNC_LTEQ}};
constexpr BinaryOperator kShiftOps[] = {{kLexShiftLeft, scFUNC_SHIFT_L}, {kLexShiftRight, scFUNC_SHIFT_R}};
constexpr BinaryOperator kAdditiveOps[] = {{kLexPlus, scFUNC_ADD}, {kLexMinus, scFUNC_SUB}};
constexpr BinaryOperator kMultiplicativeOps[] = {
    {kLexStar, scFUNC_MUL}, {kLexSlash, scFUNC_DIV}, {kLexPercent, scFUNC_MOD}};
constexpr BinaryOperator kPowerOps[] = {{kLexPower, scFUNC_POW}};
constexpr BinaryOperator kPrefixOps[] = {{kLexMinus, scFUNC_MINUS}, {kLexBang, scFUNC_LNOT}, {kLexTilde, scFUNC_ANOT}};

// The tokens that some level takes after an operand: every binary operator above, and
// the postfix "!".
struct OperandFollowers {
    bool taken[128] = {};
    template <size_t N>
    constexpr void Add(const BinaryOperator (&ops)[N]) {
        for (const BinaryOperator& op : ops) taken[op.token] = true;
    }
    constexpr OperandFollowers() {
        Add(kLogicalOrOps), Add(kLogicalXorOps), Add(kLogicalAndOps), Add(kBitOrOps), Add(kBitXorOps);
        Add(kBitAndOps), Add(kEqualityOps), Add(kRelationalOps), Add(kShiftOps), Add(kAdditiveOps);
        Add(kMultiplicativeOps), Add(kPowerOps);
        taken[kLexBang] = true;
    }
    bool operator()(int kind) const { return kind >= 0 && kind < 128 && taken[kind]; }
};

constexpr OperandFollowers kTakenAfterOperand;

// A number that no operator follows: every level would only pass it down to the
// primary and back, so the primary alone compiles it, with the same code and trace.
// The nesting it would take (two levels) must fit.
bool IsLoneNumber(const TokenCursor& cursor) {
    const int kind = cursor.Kind();
    return (kind == kLexInteger || kind == kLexReal) && cursor.depth + 1 < kMaxExpressionDepth &&
           !kTakenAfterOperand(cursor.Peek(1).kind);
}

template <size_t N>
const BinaryOperator* OperatorAt(const TokenCursor& cursor, const BinaryOperator (&ops)[N]) {
    for (const BinaryOperator& op : ops)
        if (cursor.IsKind(op.token)) return &op;
    return nullptr;
}

// The operators of a left-associative level after its first operand: for each, the
// next operand from `next`, then the opcode.
template <size_t N>
bool CompileBinaryTail(TokenCursor& cursor, bool (*next)(TokenCursor&), const BinaryOperator (&ops)[N]) {
    while (const BinaryOperator* op = OperatorAt(cursor, ops)) {
        cursor.Advance();
        if (!next(cursor)) return false;
        EmitTraced(op->opcode);
    }
    return true;
}

template <size_t N>
bool CompileBinaryLevel(TokenCursor& cursor, bool (*next)(TokenCursor&), const BinaryOperator (&ops)[N]) {
    return next(cursor) && CompileBinaryTail(cursor, next, ops);
}

// Enters one nesting level; false when the line nests deeper than the bound.
bool EnterNesting(TokenCursor& cursor) {
    if (cursor.depth >= kMaxExpressionDepth) return false;
    ++cursor.depth;
    return true;
}

// Every postfix "!" after an operand.
bool CompilePostfixTail(TokenCursor& cursor) {
    while (cursor.Accept(kLexBang)) {
        std::printf("scFUNC_LNOT - post\n");
        EmitWord(scFUNC_LNOT);
    }
    return true;
}

// What follows a postfix operand up to the relational level, as if that operand had
// been the first of a relational expression: a trial's fallback reuses its code.
bool CompileOperandTails(TokenCursor& cursor) {
    return CompilePostfixTail(cursor) && CompileBinaryTail(cursor, CompileUnary, kPowerOps) &&
           CompileBinaryTail(cursor, CompilePower, kMultiplicativeOps) &&
           CompileBinaryTail(cursor, CompileMultiplicative, kAdditiveOps) &&
           CompileBinaryTail(cursor, CompileAdditive, kShiftOps) &&
           CompileBinaryTail(cursor, CompileShift, kRelationalOps);
}

void TraceRollback() { std::printf("] ROLLBACK!\n"); }

// Compiles the expression at `start` again after a rolled-back trial, for the trace:
// the first compile's code is dropped and the same code comes out. Done only where that
// first compile repeated nothing itself, so every token is compiled at most twice.
void RecompileForTrace(TokenCursor& cursor, size_t start, size_t blockWords) {
    TruncateBlock(blockWords);
    cursor.SetPosition(start);
    ++cursor.recompiles;
    const bool same = CompileLogicalOr(cursor);
    assert(same);
    (void)same;
}

// The interval opcode for the operator and the two brackets.
int IntervalOpcode(int comparison, int opener, int closer) {
    const int base = comparison == kLexEqual ? scFUNC_EQ_OO : scFUNC_NOTEQ_OO;
    return base + (opener == kLexOpenBracket ? 2 : 0) + (closer == kLexCloseBracket ? 1 : 0);
}

enum class Trial { Committed, RolledBack, Failed };

// "= (" or "= [" (or "!="): the interval form x = (lo, hi]. When the bracket holds one
// expression and is a parenthesis, the trial rolls back to a plain comparison with it;
// any other mismatch fails the line, as the plain comparison would fail on it too.
Trial CompileIntervalTrial(TokenCursor& cursor) {
    const int comparison = cursor.Kind();
    const int opener = cursor.Peek(1).kind;
    std::printf("BEGIN[\n");
    cursor.Advance();
    cursor.Advance();
    const size_t lowerStart = cursor.Position();
    const size_t blockWords = CurrentBlock().size();
    const int recompilesBefore = cursor.recompiles;
    if (!CompileLogicalOr(cursor)) return TraceRollback(), Trial::Failed;
    if (cursor.Accept(kLexComma)) {
        if (!CompileLogicalOr(cursor)) return TraceRollback(), Trial::Failed;
        const int closer = cursor.Kind();
        if (closer != kLexCloseParen && closer != kLexCloseBracket) return TraceRollback(), Trial::Failed;
        cursor.Advance();
        EmitTraced(IntervalOpcode(comparison, opener, closer));
        std::printf("] COMMIT!\n");
        return Trial::Committed;
    }
    TraceRollback();
    if (opener != kLexOpenParen || !cursor.IsKind(kLexCloseParen)) return Trial::Failed;
    if (cursor.recompiles == recompilesBefore) RecompileForTrace(cursor, lowerStart, blockWords);
    cursor.Advance();
    if (!CompileOperandTails(cursor)) return Trial::Failed;
    EmitTraced(comparison == kLexEqual ? scFUNC_EQ : scFUNC_NOTEQ);
    return Trial::RolledBack;
}

// The equality operators after the first operand.
bool CompileEqualityTail(TokenCursor& cursor) {
    const int after = cursor.Peek(1).kind;
    if (OperatorAt(cursor, kEqualityOps) && (after == kLexOpenParen || after == kLexOpenBracket)) {
        const Trial trial = CompileIntervalTrial(cursor);
        if (trial == Trial::Committed) return true;
        if (trial == Trial::Failed) return false;
    }
    return CompileBinaryTail(cursor, CompileRelational, kEqualityOps);
}

// The value after ":=" and the assignment opcode; false (nothing kept) when it fails.
bool CompileAssignedValue(TokenCursor& cursor, int assignOpcode) {
    if (!cursor.Accept(kLexAssign) || !EnterNesting(cursor)) return false;
    const bool ok = CompileAssignment(cursor);
    --cursor.depth;
    if (!ok) return false;
    EmitTraced(assignOpcode);
    std::printf("] COMMIT!\n");
    return true;
}

}  // namespace

TokenCursor::TokenCursor(const ScriptToken* tokens, size_t count, size_t position)
    : tokens_(tokens), count_(count), position_(position) {}

TokenCursor::TokenCursor(const std::vector<ScriptToken>& tokens, size_t position)
    : TokenCursor(tokens.data(), tokens.size(), position) {}

const ScriptToken& TokenCursor::Peek(size_t ahead) const {
    size_t at = position_;
    for (size_t i = 0; i < ahead; ++i) {
        if (at >= count_ || tokens_[at].kind == kLexEnd) return kEndToken;
        ++at;
    }
    return at < count_ ? tokens_[at] : kEndToken;
}

const ScriptToken& TokenCursor::EndToken() { return kEndToken; }

bool CompileLogicalOr(TokenCursor& cursor) {
    if (IsLoneNumber(cursor)) return CompilePrimary(cursor);
    if (!EnterNesting(cursor)) return false;
    const bool ok = CompileBinaryLevel(cursor, CompileLogicalXor, kLogicalOrOps);
    --cursor.depth;
    return ok;
}

bool CompileLogicalXor(TokenCursor& cursor) { return CompileBinaryLevel(cursor, CompileLogicalAnd, kLogicalXorOps); }
bool CompileLogicalAnd(TokenCursor& cursor) { return CompileBinaryLevel(cursor, CompileBitOr, kLogicalAndOps); }
bool CompileBitOr(TokenCursor& cursor) { return CompileBinaryLevel(cursor, CompileBitXor, kBitOrOps); }
bool CompileBitXor(TokenCursor& cursor) { return CompileBinaryLevel(cursor, CompileBitAnd, kBitXorOps); }
bool CompileBitAnd(TokenCursor& cursor) { return CompileBinaryLevel(cursor, CompileAssignment, kBitAndOps); }

// VAR(i) := v or FVAR(i) := v, tried first wherever VAR or FVAR starts an operand. The
// index is compiled once: when no ":=" and value follow, the trial rolls back and the
// index's code serves the trigger VAR(i) (or FVAR(i)) that starts a comparison instead.
bool CompileAssignment(TokenCursor& cursor) {
    const bool isVar = cursor.IsKind(scTRIGGER_VAR);
    if (!isVar && !cursor.IsKind(scTRIGGER_FVAR)) return CompileEquality(cursor);
    std::printf("BEGIN[\n");
    cursor.Advance();
    if (!cursor.Accept(kLexOpenParen)) return TraceRollback(), false;
    const size_t indexStart = cursor.Position();
    const size_t blockWords = CurrentBlock().size();
    const int recompilesBefore = cursor.recompiles;
    if (!CompileLogicalOr(cursor) || !cursor.Accept(kLexCloseParen)) return TraceRollback(), false;
    const bool indexRepeatedNothing = cursor.recompiles == recompilesBefore;
    const size_t afterIndex = cursor.Position();
    const size_t indexWords = CurrentBlock().size();
    if (cursor.IsKind(kLexAssign)) {
        if (CompileAssignedValue(cursor, isVar ? scFUNC_VAR_ASSIGN : scFUNC_FVAR_ASSIGN)) return true;
        TruncateBlock(indexWords);
        cursor.SetPosition(afterIndex);
    }
    TraceRollback();
    if (indexRepeatedNothing) {
        RecompileForTrace(cursor, indexStart, blockWords);
        cursor.Advance();
    }
    EmitTraced(isVar ? scFUNC_VAR : scFUNC_FVAR);
    return CompileOperandTails(cursor) && CompileEqualityTail(cursor);
}

bool CompileEquality(TokenCursor& cursor) { return CompileRelational(cursor) && CompileEqualityTail(cursor); }

bool CompileRelational(TokenCursor& cursor) { return CompileBinaryLevel(cursor, CompileShift, kRelationalOps); }
bool CompileShift(TokenCursor& cursor) { return CompileBinaryLevel(cursor, CompileAdditive, kShiftOps); }
bool CompileAdditive(TokenCursor& cursor) { return CompileBinaryLevel(cursor, CompileMultiplicative, kAdditiveOps); }
bool CompileMultiplicative(TokenCursor& cursor) {
    return CompileBinaryLevel(cursor, CompilePower, kMultiplicativeOps);
}
bool CompilePower(TokenCursor& cursor) { return CompileBinaryLevel(cursor, CompileUnary, kPowerOps); }

bool CompileUnary(TokenCursor& cursor) {
    const BinaryOperator* prefix = OperatorAt(cursor, kPrefixOps);
    if (prefix == nullptr) return CompilePostfix(cursor);
    if (!EnterNesting(cursor)) return false;
    cursor.Advance();
    const bool ok = CompileUnary(cursor);
    --cursor.depth;
    if (ok) EmitTraced(prefix->opcode);
    return ok;
}

bool CompilePostfix(TokenCursor& cursor) {
    if (!EnterNesting(cursor)) return false;
    bool ok = false;
    if (cursor.Accept(kLexOpenParen))
        ok = CompileLogicalOr(cursor) && cursor.Accept(kLexCloseParen);
    else
        ok = CompilePrimary(cursor);
    --cursor.depth;
    return ok && CompilePostfixTail(cursor);
}

namespace {

// Hands each token of the rest of the line to emit(kind, text), keywords mapped as
// AppendExpressionTokens describes.
template <typename Emit>
void ForEachExpressionToken(ScriptLexer& lexer, Emit emit) {
    const KeywordMap& triggers = GetKeywordMaps().triggers;
    for (;;) {
        std::string_view text;
        const int kind = lexer.NextView(text);
        if (kind == kLexEnd) return;
        if (kind != kLexIdentifier) {
            emit(kind, text);
            continue;
        }
        const int keyword = LookupKeyword(triggers, text);
        if (keyword >= 0) {
            emit(keyword, text);
            continue;
        }
        const char first = text.empty() ? '\0' : text[0];
        const std::string_view rest = text.empty() ? text : text.substr(1);
        const bool prefixLetter = (first == 'S' || first == 'F') && !rest.empty();
        const int restKeyword = prefixLetter ? LookupKeyword(triggers, rest) : -1;
        if (restKeyword >= 0) {
            emit(kLexIdentifier, text.substr(0, 1));
            emit(restKeyword, rest);
        } else if (prefixLetter && std::isdigit(static_cast<unsigned char>(rest[0]))) {
            emit(kLexIdentifier, text.substr(0, 1));
            emit(kLexInteger, rest);
        } else {
            emit(kLexIdentifier, text);
        }
    }
}

}  // namespace

void AppendExpressionTokens(ScriptLexer& lexer, std::vector<ScriptToken>& out) {
    ForEachExpressionToken(lexer, [&out](int kind, std::string_view text) {
        out.push_back(ScriptToken{kind, std::string(text)});
    });
}

void AppendExpressionTokens(ScriptLexer& lexer, PackedTokens& out) {
    ForEachExpressionToken(lexer, [&out](int kind, std::string_view text) { out.Append(kind, text); });
}

std::vector<ScriptToken> TokenizeExpression(const std::string& text) {
    ScriptLexer lexer = CreateLexer(text);
    std::vector<ScriptToken> tokens;
    AppendExpressionTokens(lexer, tokens);
    tokens.push_back(ScriptToken{});
    return tokens;
}
