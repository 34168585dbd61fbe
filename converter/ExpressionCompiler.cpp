// ExpressionCompiler.cpp -- the precedence levels of the expression compiler.
#include "converter/ExpressionCompiler.h"

#include "converter/CodeEmitter.h"
#include "converter/KeywordMaps.h"
#include "converter/ScriptOpcodes.h"

#include <cctype>
#include <cstdio>

namespace {

const ScriptToken kEndToken{};

// Prints the opcode's trace line and emits it.
void EmitOpcode(int opcode) {
    std::printf("%s\n", FindOpcode(opcode)->name);
    EmitWord(opcode);
}

struct BinaryOperator {
    int token;
    int opcode;
};

// One left-associative binary level: operands from `next`, operators from `ops`.
template <size_t N>
bool CompileBinaryLevel(TokenCursor& cursor, bool (*next)(TokenCursor&), const BinaryOperator (&ops)[N]) {
    if (!next(cursor)) return false;
    for (;;) {
        const BinaryOperator* found = nullptr;
        for (const BinaryOperator& op : ops)
            if (cursor.IsKind(op.token)) found = &op;
        if (found == nullptr) return true;
        cursor.Advance();
        if (!next(cursor)) return false;
        EmitOpcode(found->opcode);
    }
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

void TokenCursor::Advance() {
    if (position_ < count_ && tokens_[position_].kind != kLexEnd) ++position_;
}

bool TokenCursor::Accept(int kind) {
    if (!IsKind(kind)) return false;
    Advance();
    return true;
}

bool CompileLogicalOr(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexBarBar, scFUNC_LOR}};
    if (cursor.depth >= kMaxExpressionDepth) return false;
    ++cursor.depth;
    const bool ok = CompileBinaryLevel(cursor, CompileLogicalXor, ops);
    --cursor.depth;
    return ok;
}

bool CompileLogicalXor(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexCaretCaret, scFUNC_LXOR}};
    return CompileBinaryLevel(cursor, CompileLogicalAnd, ops);
}

bool CompileLogicalAnd(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexAndAnd, scFUNC_LAND}};
    return CompileBinaryLevel(cursor, CompileBitOr, ops);
}

bool CompileBitOr(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexBar, scFUNC_AOR}};
    return CompileBinaryLevel(cursor, CompileBitXor, ops);
}

bool CompileBitXor(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexCaret, scFUNC_AXOR}};
    return CompileBinaryLevel(cursor, CompileBitAnd, ops);
}

bool CompileBitAnd(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexAmp, scFUNC_AAND}};
    return CompileBinaryLevel(cursor, CompileAssignment, ops);
}

bool CompileAssignment(TokenCursor& cursor) { return CompileEquality(cursor); }

bool CompileEquality(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexEqual, scFUNC_EQ}, {kLexNotEqual, scFUNC_NOTEQ}};
    return CompileBinaryLevel(cursor, CompileRelational, ops);
}

bool CompileRelational(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexGreater, scFUNC_GT},
                                             {kLexLess, scFUNC_LT},
                                             {kLexGreaterEqual, scFUNC_GTEQ},
                                             {kLexLessEqual, scFUNC_LTEQ}};
    return CompileBinaryLevel(cursor, CompileShift, ops);
}

bool CompileShift(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexShiftLeft, scFUNC_SHIFT_L}, {kLexShiftRight, scFUNC_SHIFT_R}};
    return CompileBinaryLevel(cursor, CompileAdditive, ops);
}

bool CompileAdditive(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexPlus, scFUNC_ADD}, {kLexMinus, scFUNC_SUB}};
    return CompileBinaryLevel(cursor, CompileMultiplicative, ops);
}

bool CompileMultiplicative(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {
        {kLexStar, scFUNC_MUL}, {kLexSlash, scFUNC_DIV}, {kLexPercent, scFUNC_MOD}};
    return CompileBinaryLevel(cursor, CompilePower, ops);
}

bool CompilePower(TokenCursor& cursor) {
    static constexpr BinaryOperator ops[] = {{kLexPower, scFUNC_POW}};
    return CompileBinaryLevel(cursor, CompileUnary, ops);
}

bool CompileUnary(TokenCursor& cursor) { return CompilePostfix(cursor); }

bool CompilePostfix(TokenCursor& cursor) { return CompilePrimary(cursor); }

bool CompilePrimary(TokenCursor& cursor) {
    const ScriptToken& token = cursor.Current();
    if (token.kind == kLexInteger) {
        EmitPushInt(token.ToInt());
    } else if (token.kind == kLexReal) {
        EmitPushFloat(token.ToFloat());
    } else {
        std::printf("scFUNC_???????????????\n");
        return false;
    }
    cursor.Advance();
    return true;
}

void AppendExpressionTokens(ScriptLexer& lexer, std::vector<ScriptToken>& out) {
    const auto& triggers = GetKeywordMaps().triggers;
    for (;;) {
        const ScriptToken& token = lexer.NextToken();
        if (token.kind == kLexEnd) return;
        if (token.kind != kLexIdentifier) {
            out.push_back(token);
            continue;
        }
        const int keyword = LookupKeyword(triggers, token.text);
        if (keyword >= 0) {
            out.push_back(ScriptToken{keyword, token.text});
            continue;
        }
        const char first = token.text[0];
        const std::string rest = token.text.substr(1);
        const bool prefixLetter = first == 'S' || first == 'F';
        const int restKeyword = prefixLetter && !rest.empty() ? LookupKeyword(triggers, rest) : -1;
        if (restKeyword >= 0) {
            out.push_back(ScriptToken{kLexIdentifier, std::string(1, first)});
            out.push_back(ScriptToken{restKeyword, rest});
        } else if (prefixLetter && !rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) {
            out.push_back(ScriptToken{kLexIdentifier, std::string(1, first)});
            out.push_back(ScriptToken{kLexInteger, rest});
        } else {
            out.push_back(token);
        }
    }
}

std::vector<ScriptToken> TokenizeExpression(const std::string& text) {
    ScriptLexer lexer = CreateLexer(text);
    std::vector<ScriptToken> tokens;
    AppendExpressionTokens(lexer, tokens);
    tokens.push_back(ScriptToken{});
    return tokens;
}
