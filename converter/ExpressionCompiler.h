// ExpressionCompiler.h -- expressions of trigger, parameter, constants and statedef lines
// into postfix code in the current CodeBlock.
//
// Rules of use:
// - Every compiler of the converter compiles an expression with CompileLogicalOr on a
//   TokenCursor over the tokens of one line. Trigger keywords must arrive as keyword
//   tokens (256 + index, TriggerKeywords.h); AppendExpressionTokens does that mapping.
// - A compile never moves the cursor past an end token (kind 3), so a cursor over a
//   whole token stream stays inside its line.
// - Every function returns true on success and false on failure; after a failure the
//   cursor position is meaningless and the caller drops (and reports) the line. No
//   function prints a message of its own, only the trace of what it emits.
// - CompileLogicalOr does not require the line to end after the expression; the caller
//   checks that the cursor stands on the end token (or on what it expects next).
// - Nesting (parentheses, arguments, prefixes, chained assignments) is bounded by
//   kMaxExpressionDepth; a deeper line fails. Compile time is linear in the line.
// - The keyword maps (KeywordMaps.h) must be built: CONST and GETHITVAR names and the
//   keyword tokens are looked up there.
#pragma once

#include "converter/PackedTokens.h"
#include "converter/ScriptLexer.h"

#include <cstddef>
#include <string>
#include <vector>

// The deepest nesting a line may have: each parenthesis, argument list, operand,
// prefix operator and chained assignment takes one or two levels.
inline constexpr int kMaxExpressionDepth = 128;

// A read position in an array of ScriptTokens. Reads past the array give an end token,
// so the array need not end with one; the compilers stop at the first end token.
class TokenCursor {
public:
    TokenCursor(const ScriptToken* tokens, size_t count, size_t position = 0);
    explicit TokenCursor(const std::vector<ScriptToken>& tokens, size_t position = 0);

    const ScriptToken& Current() const { return position_ < count_ ? tokens_[position_] : EndToken(); }
    // The token `ahead` places after the current one; never past the first end token.
    const ScriptToken& Peek(size_t ahead) const;
    int Kind() const { return Current().kind; }
    bool IsKind(int kind) const { return Current().kind == kind; }
    bool AtEnd() const { return Current().kind == kLexEnd; }

    // Moves to the next token; stays on an end token.
    void Advance() {
        if (position_ < count_ && tokens_[position_].kind != kLexEnd) ++position_;
    }
    // Advances and returns true when the current token has `kind`; false otherwise.
    bool Accept(int kind) {
        if (!IsKind(kind)) return false;
        Advance();
        return true;
    }

    size_t Position() const { return position_; }
    void SetPosition(size_t position) { position_ = position; }

    // Nesting depth of the compile in progress (the compilers keep it).
    int depth = 0;
    // Parts of the line compiled a second time after a rolled-back trial (for the trace).
    int recompiles = 0;

private:
    static const ScriptToken& EndToken();

    const ScriptToken* tokens_;
    size_t count_;
    size_t position_;
};

// Level 1, the whole expression: a || b. The entry point of every other compiler.
bool CompileLogicalOr(TokenCursor& cursor);

// The higher levels, lowest first; each compiles its operands with the next level.
bool CompileLogicalXor(TokenCursor& cursor);      // ^^
bool CompileLogicalAnd(TokenCursor& cursor);      // &&
bool CompileBitOr(TokenCursor& cursor);           // |
bool CompileBitXor(TokenCursor& cursor);          // ^
bool CompileBitAnd(TokenCursor& cursor);          // &
bool CompileAssignment(TokenCursor& cursor);      // var(i) := v, fvar(i) := v (trial)
bool CompileEquality(TokenCursor& cursor);        // = != and the interval forms (trial)
bool CompileRelational(TokenCursor& cursor);      // > < >= <=
bool CompileShift(TokenCursor& cursor);           // << >>
bool CompileAdditive(TokenCursor& cursor);        // + -
bool CompileMultiplicative(TokenCursor& cursor);  // * / %
bool CompilePower(TokenCursor& cursor);           // ** (left-associative)
bool CompileUnary(TokenCursor& cursor);           // prefix - ! ~
// A parenthesised expression or a primary, then any postfix "!". Also the operand form
// that the special trigger forms call "postfix" (no leading sign).
bool CompilePostfix(TokenCursor& cursor);
// Literals, string literals, redirections and trigger keywords (TriggerCompiler.cpp).
bool CompilePrimary(TokenCursor& cursor);

// Appends the lexer's remaining tokens of the line to `out`, without its end token: an
// identifier that is a trigger keyword becomes that keyword's token (text kept); an
// identifier beginning with S or F whose rest is a trigger keyword becomes the letter
// and the keyword's token; one whose rest begins with a digit becomes the letter and an
// integer token with the rest. Every other token is appended unchanged.
void AppendExpressionTokens(ScriptLexer& lexer, std::vector<ScriptToken>& out);
void AppendExpressionTokens(ScriptLexer& lexer, PackedTokens& out);

// The tokens of `text` as AppendExpressionTokens gives them, ended by an end token.
std::vector<ScriptToken> TokenizeExpression(const std::string& text);
