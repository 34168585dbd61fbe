// TriggerSpecialForms.cpp -- the trigger keywords with a grammar of their own: ANIMELEM,
// the projectile triggers, HITDEFATTR, TIMEMOD and GETSTAGEVAR.
#include "converter/CodeEmitter.h"
#include "converter/ScriptKeywordValues.h"
#include "converter/ScriptOpcodes.h"
#include "converter/ScriptSelectors.h"
#include "converter/StringTable.h"
#include "converter/TriggerCompilerLocal.h"
#include "converter/TriggerKeywords.h"

#include <string>

namespace {

// ANIMELEM(e) = v: e, v, 189.
bool CompileAnimElemArgument(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    cursor.Advance();
    if (!CompileLogicalOr(cursor) || !Expect(cursor, kLexCloseParen)) return false;
    if (!Expect(cursor, kLexEqual) || !CompilePostfix(cursor)) return false;
    EmitKeywordOpcode(redirection, form.op3);
    return true;
}

// The part after the comma of ANIMELEM op n, [op2] t: t, then 51 and op2 ("=" when left
// out); a "-" in place of op2 negates t.
bool CompileAnimElemTime(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    int comparison = ComparisonAt(cursor);
    const bool negate = comparison < 0 && cursor.IsKind(kLexMinus);
    if (comparison >= 0 || negate) cursor.Advance();
    if (comparison < 0) comparison = scCMP_EQ;
    if (!CompilePostfix(cursor)) return false;
    if (negate) EmitTraced(scFUNC_MINUS);
    EmitKeywordOpcode(redirection, form.op2);
    EmitWord(comparison);
    return true;
}

}  // namespace

// ANIMELEM(e) = v; ANIMELEM op n; ANIMELEM op n, [op2] t.
bool CompileAnimElem(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    if (cursor.IsKind(kLexOpenParen)) return CompileAnimElemArgument(cursor, form, redirection);
    const int comparison = ComparisonAt(cursor);
    if (comparison < 0) return false;
    cursor.Advance();
    if (!CompilePostfix(cursor)) return false;
    if (cursor.Accept(kLexComma)) return CompileAnimElemTime(cursor, form, redirection);
    EmitKeywordOpcode(redirection, form.op);
    EmitWord(comparison);
    return true;
}

// name = v, name n = v, PROJHIT(e) = v; then either the plain opcode or ", op t" and
// the two-operand opcode with op inline.
bool CompileProjectileTrigger(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    if (cursor.IsKind(kLexInteger)) {
        EmitPushInt(cursor.Current().ToInt());
        cursor.Advance();
    } else if (cursor.IsKind(kLexOpenParen) && form.kind == TriggerFormKind::ProjectileHit) {
        cursor.Advance();
        if (!CompileLogicalOr(cursor) || !Expect(cursor, kLexCloseParen)) return false;
    } else {
        EmitPushOne();
        EmitTraced(scFUNC_MINUS);
    }
    if (!Expect(cursor, kLexEqual) || !CompilePostfix(cursor)) return false;
    if (!cursor.Accept(kLexComma)) {
        EmitKeywordOpcode(redirection, form.op);
        return true;
    }
    const int comparison = ComparisonAt(cursor);
    if (comparison < 0) return false;
    cursor.Advance();
    if (!CompilePostfix(cursor)) return false;
    EmitKeywordOpcode(redirection, form.op2);
    EmitWord(comparison);
    return true;
}

namespace {

// The bits of a state-type word (letters S, C, A); -1 for any other letter.
int32_t StateTypeBits(const std::string& word) {
    int32_t bits = 0;
    for (char letter : word) {
        const int32_t bit = KeywordValueOr(kHitStateTypeBits, std::string(1, letter).c_str(), -1);
        if (bit < 0) return -1;
        bits |= bit;
    }
    return bits;
}

// The mask of an attribute pair (a class letter N, S, H, A and a kind letter A, T, P).
int32_t AttributePairBits(const std::string& word) {
    if (word.size() != 2) return -1;
    const int32_t cls = KeywordValueOr(kHitAttrClassBits, std::string(1, word[0]).c_str(), -1);
    const int32_t kind = KeywordValueOr(kHitAttrKindBits, std::string(1, word[1]).c_str(), -1);
    return cls < 0 || kind < 0 ? -1 : cls | kind;
}

// A word of letters at the cursor: an identifier, or a keyword token spelling one.
bool AtLetterWord(const TokenCursor& cursor) {
    return cursor.IsKind(kLexIdentifier) || IsTriggerKeywordToken(cursor.Kind());
}

}  // namespace

// HITDEFATTR = types, pair {, pair}: each mask as PUSH_INT16, then 79, the operator and
// the number of pairs.
bool CompileHitDefAttr(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    const int comparison = cursor.Kind();
    if (comparison != scCMP_EQ && comparison != scCMP_NOTEQ) return false;
    cursor.Advance();
    int32_t types = 0;
    if (!cursor.IsKind(kLexComma)) {
        types = AtLetterWord(cursor) ? StateTypeBits(cursor.Current().text) : -1;
        if (types < 0) return false;
        cursor.Advance();
    }
    if (!Expect(cursor, kLexComma)) return false;
    EmitPushInt16(types);
    int pairs = 0;
    do {
        const int32_t mask = AtLetterWord(cursor) ? AttributePairBits(cursor.Current().text) : -1;
        if (mask < 0) return false;
        cursor.Advance();
        EmitPushInt16(mask);
        ++pairs;
    } while (cursor.Accept(kLexComma));
    EmitKeywordOpcode(redirection, form.op);
    EmitWord(comparison);
    EmitWord(pairs);
    return true;
}

// TIMEMOD op a, b: a, b, 177, op.
bool CompileTimeMod(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    const int comparison = ComparisonAt(cursor);
    if (comparison < 0) return false;
    cursor.Advance();
    if (!CompilePostfix(cursor) || !Expect(cursor, kLexComma) || !CompilePostfix(cursor)) return false;
    EmitKeywordOpcode(redirection, form.op);
    EmitWord(comparison);
    return true;
}

namespace {

// A string literal at the cursor, interned; -1 when there is none or the table is full.
int AcceptStringIndex(TokenCursor& cursor) {
    if (!cursor.IsKind(kLexString)) return -1;
    const int index = InternString(cursor.Current().text);
    if (index >= 0) cursor.Advance();
    return index;
}

}  // namespace

// GETSTAGEVAR("section", "key", a, b): a, b, 204, section, key.
bool CompileGetStageVar(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    if (!Expect(cursor, kLexOpenParen)) return false;
    const int section = AcceptStringIndex(cursor);
    if (section < 0 || !Expect(cursor, kLexComma)) return false;
    const int key = AcceptStringIndex(cursor);
    if (key < 0 || !Expect(cursor, kLexComma)) return false;
    if (!CompileLogicalOr(cursor) || !Expect(cursor, kLexComma)) return false;
    if (!CompileLogicalOr(cursor) || !Expect(cursor, kLexCloseParen)) return false;
    EmitKeywordOpcode(redirection, form.op);
    EmitWord(section);
    EmitWord(key);
    return true;
}
