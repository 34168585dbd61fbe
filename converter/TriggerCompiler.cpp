// TriggerCompiler.cpp -- literals, redirections, the keyword form table and the common
// keyword forms.
#include "converter/TriggerCompiler.h"

#include "converter/CodeEmitter.h"
#include "converter/KeywordMaps.h"
#include "converter/ScriptKeywordValues.h"
#include "converter/ScriptOpcodes.h"
#include "converter/ScriptSelectors.h"
#include "converter/StringTable.h"
#include "converter/TraceWriter.h"
#include "converter/TriggerCompilerLocal.h"
#include "converter/TriggerKeywords.h"

#include <cstdio>

namespace {

using K = TriggerFormKind;

// One row per trigger keyword, in keyword-token order.
constexpr TriggerForm kTriggerForms[] = {
    {scTRIGGER_ABS, K::Args1, scFUNC_ABS},
    {scTRIGGER_ACOS, K::Args1, scFUNC_ACOS},
    {scTRIGGER_ALIVE, K::Bare, scFUNC_ALIVE},
    {scTRIGGER_ANIM, K::Bare, scFUNC_ANIM},
    {scTRIGGER_ANIMELEM, K::AnimElem, scFUNC_ANIMELEM, scFUNC_ANIMELEM_2OP, scFUNC_ANIMELEM_1OP},
    {scTRIGGER_ANIMELEMNO, K::Args1, scFUNC_ANIMELEMNO},
    {scTRIGGER_ANIMELEMTIME, K::Args1, scFUNC_ANIMELEMTIME},
    {scTRIGGER_ANIMEXIST, K::Args1, scFUNC_ANIMEXIST},
    {scTRIGGER_ANIMTIME, K::Bare, scFUNC_ANIMTIME},
    {scTRIGGER_ASIN, K::Args1, scFUNC_ASIN},
    {scTRIGGER_ATAN, K::Args1, scFUNC_ATAN},
    {scTRIGGER_AUTHORNAME, K::NameCompare, scFUNC_AUTHORNAME, scFUNC_AUTHORNAME_NOTEQ},
    {scTRIGGER_BACKEDGEBODYDIST, K::Bare, scFUNC_BACKEDGEBODYDIST},
    {scTRIGGER_BACKEDGEDIST, K::Bare, scFUNC_BACKEDGEDIST},
    {scTRIGGER_CANRECOVER, K::Bare, scFUNC_CANRECOVER},
    {scTRIGGER_CEIL, K::Args1, scFUNC_CEIL},
    {scTRIGGER_COMMAND, K::NameCompare, scFUNC_COMMAND, scFUNC_COMMAND_NOTEQ},
    {scTRIGGER_CONST, K::ConstName, scFUNC_CONST},
    {scTRIGGER_COS, K::Args1, scFUNC_COS},
    {scTRIGGER_CTRL, K::Bare, scFUNC_CTRL},
    {scTRIGGER_DRAWGAME, K::Bare, scFUNC_DRAWGAME},
    {scTRIGGER_E, K::ConstantE},
    {scTRIGGER_EXP, K::Args1, scFUNC_EXP},
    {scTRIGGER_FACING, K::Bare, scFUNC_FACING},
    {scTRIGGER_FLOOR, K::Args1, scFUNC_FLOOR},
    {scTRIGGER_FRONTEDGEBODYDIST, K::Bare, scFUNC_FRONTEDGEBODYDIST},
    {scTRIGGER_FRONTEDGEDIST, K::Bare, scFUNC_FRONTEDGEDIST},
    {scTRIGGER_FVAR, K::Args1, scFUNC_FVAR},
    {scTRIGGER_GAMETIME, K::Bare, scFUNC_GAMETIME},
    {scTRIGGER_GETHITVAR, K::GetHitVarName, scFUNC_GETHITVAR},
    {scTRIGGER_HITCOUNT, K::Bare, scFUNC_HITCOUNT},
    {scTRIGGER_HITDEFATTR, K::HitDefAttr, scFUNC_HITDEFATTR},
    {scTRIGGER_HITFALL, K::Bare, scFUNC_HITFALL},
    {scTRIGGER_HITOVER, K::Bare, scFUNC_HITOVER},
    {scTRIGGER_HITPAUSETIME, K::Bare, scFUNC_HITPAUSETIME},
    {scTRIGGER_HITSHAKEOVER, K::Bare, scFUNC_HITSHAKEOVER},
    {scTRIGGER_HITVEL, K::Component, scFUNC_HITVEL_X, scFUNC_HITVEL_Y, scFUNC_HITVEL_Z},
    {scTRIGGER_ID, K::Bare, scFUNC_ID},
    {scTRIGGER_IFELSE, K::Args3, scFUNC_IFELSE},
    {scTRIGGER_INGUARDDIST, K::Bare, scFUNC_INGUARDDIST},
    {scTRIGGER_ISHELPER, K::Optional, scFUNC_ISHELPER, scFUNC_ISHELPER_1OP},
    {scTRIGGER_ISHOMETEAM, K::Bare, scFUNC_ISHOMETEAM},
    {scTRIGGER_LIFE, K::Bare, scFUNC_LIFE},
    {scTRIGGER_LIFEMAX, K::Bare, scFUNC_LIFEMAX},
    {scTRIGGER_LOG, K::Args2, scFUNC_LOG},
    {scTRIGGER_LN, K::Args1, scFUNC_LN},
    {scTRIGGER_LOSE, K::Bare, scFUNC_LOSE},
    {scTRIGGER_LOSEKO, K::Bare, scFUNC_LOSEKO},
    {scTRIGGER_LOSETIME, K::Bare, scFUNC_LOSETIME},
    {scTRIGGER_MATCHNO, K::Bare, scFUNC_MATCHNO},
    {scTRIGGER_MATCHOVER, K::Bare, scFUNC_MATCHOVER},
    {scTRIGGER_MOVECONTACT, K::Bare, scFUNC_MOVECONTACT},
    {scTRIGGER_MOVEGUARDED, K::Bare, scFUNC_MOVEGUARDED},
    {scTRIGGER_MOVEHIT, K::Bare, scFUNC_MOVEHIT},
    {scTRIGGER_MOVETYPE, K::MoveTypeLetter, scFUNC_MOVETYPE, scFUNC_MOVETYPE_NOTEQ},
    {scTRIGGER_MOVEREVERSED, K::Bare, scFUNC_MOVEREVERSED},
    {scTRIGGER_NAME, K::NameCompare, scFUNC_NAME, scFUNC_NAME_NOTEQ},
    {scTRIGGER_NUMENEMY, K::Bare, scFUNC_NUMENEMY},
    {scTRIGGER_NUMEXPLOD, K::Optional, scFUNC_NUMEXPLOD, scFUNC_NUMEXPLOD_1OP},
    {scTRIGGER_NUMHELPER, K::Optional, scFUNC_NUMHELPER, scFUNC_NUMHELPER_1OP},
    {scTRIGGER_NUMPARTNER, K::Bare, scFUNC_NUMPARTNER},
    {scTRIGGER_NUMPROJ, K::Bare, scFUNC_NUMPROJ},
    {scTRIGGER_NUMPROJID, K::Args1, scFUNC_NUMPROJID},
    {scTRIGGER_NUMTARGET, K::Optional, scFUNC_NUMTARGET, scFUNC_NUMTARGET_1OP},
    {scTRIGGER_P1NAME, K::NameCompare, scFUNC_P1NAME, scFUNC_P1NAME_NOTEQ},
    {scTRIGGER_P2BODYDIST, K::Component, scFUNC_P2BODYDIST_X, scFUNC_P2BODYDIST_Y, scFUNC_P2BODYDIST_Z},
    {scTRIGGER_P2DIST, K::Component, scFUNC_P2DIST_X, scFUNC_P2DIST_Y, scFUNC_P2DIST_Z},
    {scTRIGGER_P2LIFE, K::Bare, scFUNC_P2LIFE},
    {scTRIGGER_P2MOVETYPE, K::MoveTypeLetter, scFUNC_P2MOVETYPE, scFUNC_P2MOVETYPE_NOTEQ},
    {scTRIGGER_P2NAME, K::NameCompare, scFUNC_P2NAME, scFUNC_P2NAME_NOTEQ},
    {scTRIGGER_P2STATENO, K::Bare, scFUNC_P2STATENO},
    {scTRIGGER_P2STATETYPE, K::StateTypeLetter, scFUNC_P2STATETYPE, scFUNC_P2STATETYPE_NOTEQ},
    {scTRIGGER_P3NAME, K::NameCompare, scFUNC_P3NAME, scFUNC_P3NAME_NOTEQ},
    {scTRIGGER_P4NAME, K::NameCompare, scFUNC_P4NAME, scFUNC_P4NAME_NOTEQ},
    {scTRIGGER_PALNO, K::Bare, scFUNC_PALNO},
    {scTRIGGER_PARENTDIST, K::Component, scFUNC_PARENTDIST_X, scFUNC_PARENTDIST_Y, scFUNC_PARENTDIST_Z},
    {scTRIGGER_PI, K::ConstantPi},
    {scTRIGGER_POS, K::Component, scFUNC_POS_X, scFUNC_POS_Y, scFUNC_POS_Z},
    {scTRIGGER_POWER, K::Bare, scFUNC_POWER},
    {scTRIGGER_POWERMAX, K::Bare, scFUNC_POWERMAX},
    {scTRIGGER_PLAYERIDEXIST, K::Args1, scFUNC_PLAYERIDEXIST},
    {scTRIGGER_PREVSTATENO, K::Bare, scFUNC_PREVSTATENO},
    {scTRIGGER_PROJCANCELTIME, K::Args1, scFUNC_PROJCANCELTIME},
    {scTRIGGER_PROJCONTACT, K::Projectile, scFUNC_PROJCONTACT, scFUNC_PROJCONTACT_2OP},
    {scTRIGGER_PROJCONTACTTIME, K::Args1, scFUNC_PROJCONTACTTIME},
    {scTRIGGER_PROJGUARDED, K::Projectile, scFUNC_PROJGUARDED, scFUNC_PROJGUARDED_2OP},
    {scTRIGGER_PROJGUARDEDTIME, K::Args1, scFUNC_PROJGUARDEDTIME},
    {scTRIGGER_PROJHIT, K::ProjectileHit, scFUNC_PROJHIT, scFUNC_PROJHIT_2OP},
    {scTRIGGER_PROJHITTIME, K::Args1, scFUNC_PROJHITTIME},
    {scTRIGGER_RANDOM, K::Bare, scFUNC_RANDOM},
    {scTRIGGER_ROOTDIST, K::Component, scFUNC_ROOTDIST_X, scFUNC_ROOTDIST_Y, scFUNC_ROOTDIST_Z},
    {scTRIGGER_ROUNDNO, K::Bare, scFUNC_ROUNDNO},
    {scTRIGGER_ROUNDSEXISTED, K::Bare, scFUNC_ROUNDSEXISTED},
    {scTRIGGER_ROUNDSTATE, K::Bare, scFUNC_ROUNDSTATE},
    {scTRIGGER_SCREENPOS, K::Component, scFUNC_SCREENPOS_X, scFUNC_SCREENPOS_Y},
    {scTRIGGER_SELFANIMEXIST, K::Args1, scFUNC_SELFANIMEXIST},
    {scTRIGGER_SIN, K::Args1, scFUNC_SIN},
    {scTRIGGER_STATENO, K::Bare, scFUNC_STATENO},
    {scTRIGGER_STATETIME, K::StateTime, scFUNC_TIME},
    {scTRIGGER_STATETYPE, K::StateTypeLetter, scFUNC_STATETYPE, scFUNC_STATETYPE_NOTEQ},
    {scTRIGGER_SYSFVAR, K::Args1, scFUNC_SYSFVAR},
    {scTRIGGER_SYSVAR, K::Args1, scFUNC_SYSVAR},
    {scTRIGGER_TAN, K::Args1, scFUNC_TAN},
    {scTRIGGER_TEAMMODE, K::TeamMode, scFUNC_TEAMMODE, scFUNC_TEAMMODE_NOTEQ},
    {scTRIGGER_TEAMSIDE, K::Bare, scFUNC_TEAMSIDE},
    {scTRIGGER_TICKSPERSECOND, K::Bare, scFUNC_TICKSPERSECOND},
    {scTRIGGER_TIME, K::Bare, scFUNC_TIME},
    {scTRIGGER_TIMEMOD, K::TimeMod, scFUNC_TIMEMOD},
    {scTRIGGER_UNIQHITCOUNT, K::Bare, scFUNC_UNIQHITCOUNT},
    {scTRIGGER_VAR, K::Args1, scFUNC_VAR},
    {scTRIGGER_VEL, K::Component, scFUNC_VEL_X, scFUNC_VEL_Y, scFUNC_VEL_Z},
    {scTRIGGER_WIN, K::Bare, scFUNC_WIN},
    {scTRIGGER_WINKO, K::Bare, scFUNC_WINKO},
    {scTRIGGER_WINTIME, K::Bare, scFUNC_WINTIME},
    {scTRIGGER_WINPERFECT, K::Bare, scFUNC_WINPERFECT},
    {scTRIGGER_ASSERTSPECIAL, K::AssertSpecial, scFUNC_ASSERTSPECIAL},
    {scTRIGGER_PHYSICS, K::PhysicsLetter, scFUNC_PHYSICS, scFUNC_PHYSICS_NOTEQ},
    {scTRIGGER_ISAI, K::Bare, scFUNC_ISAI},
    {scTRIGGER_STAGENAME, K::NameCompare, scFUNC_STAGENAME, scFUNC_STAGENAME_NOTEQ},
    {scTRIGGER_STAGEAUTHORNAME, K::NameCompare, scFUNC_STAGEAUTHORNAME, scFUNC_STAGEAUTHORNAME_NOTEQ},
    {scTRIGGER_MOTIFNAME, K::NameCompare, scFUNC_MOTIFNAME, scFUNC_MOTIFNAME_NOTEQ},
    {scTRIGGER_MOTIFAUTHORNAME, K::NameCompare, scFUNC_MOTIFAUTHORNAME, scFUNC_MOTIFAUTHORNAME_NOTEQ},
    {scTRIGGER_SPRITENO, K::Bare, scFUNC_SPRITENO},
    {scTRIGGER_GROUPNO, K::Bare, scFUNC_GROUPNO},
    {scTRIGGER_GETSTAGEVAR, K::GetStageVar, scFUNC_GETSTAGEVAR},
    {scTRIGGER_PLAYINGMUSIC, K::Bare, scFUNC_PLAYINGMUSIC},
    {scTRIGGER_PLAYINGSND, K::Args1, scFUNC_PLAYINGSND},
    {scTRIGGER_ROUNDMAX, K::Bare, scFUNC_ROUNDMAX},
    {scTRIGGER_FINALROUND, K::Bare, scFUNC_FINALROUND},
    {scTRIGGER_ATAN2, K::Args2, scFUNC_ATAN2},
    {scTRIGGER_ATOF, K::Args1, scFUNC_ATOF},
    {scTRIGGER_ATOI, K::Args1, scFUNC_ATOI},
    {scTRIGGER_FTOA, K::Args1, scFUNC_FTOA},
    {scTRIGGER_ITOA, K::Args1, scFUNC_ITOA},
    {scTRIGGER_COSH, K::Args1, scFUNC_COSH},
    {scTRIGGER_FMOD, K::Args2, scFUNC_FMOD},
    {scTRIGGER_SINH, K::Args1, scFUNC_SINH},
    {scTRIGGER_SQRT, K::Args1, scFUNC_SQRT},
    {scTRIGGER_TANH, K::Args1, scFUNC_TANH},
    {scTRIGGER_CLAMP, K::Args3, scFUNC_CLAMP},
    {scTRIGGER_MAX, K::Variadic, scFUNC_MAX},
    {scTRIGGER_MIN, K::Variadic, scFUNC_MIN},
    {scTRIGGER_LERP, K::Args3, scFUNC_LERP},
    {scTRIGGER_RANDOMPICK, K::Variadic, scFUNC_RANDOMPICK},
    {scTRIGGER_CAMERA, K::Component, scFUNC_CAMERA_X, scFUNC_CAMERA_Y, scFUNC_CAMERA_Z},
    {scTRIGGER_RESOLUTIONSIZE, K::Component, scFUNC_RESOLUTIONSIZE_X, scFUNC_RESOLUTIONSIZE_Y,
     scFUNC_RESOLUTIONSIZE_Z},
    {scTRIGGER_SNDEXIST, K::Reserved},
    {scTRIGGER_AILEVEL, K::Reserved},
};
// Reserved keywords keep a row as well, so that the count and the numbering hold.
static_assert(sizeof kTriggerForms / sizeof kTriggerForms[0] == kTriggerKeywordCount, "one form per keyword");
// FindTriggerForm finds a row from its token number, so a row inserted out of order would give a
// keyword the form of its neighbour.
static_assert(RowsNumberedFrom(kTriggerForms, kFirstTriggerKeyword), "row i is keyword token 256 + i");

// Opcodes whose trace line names another opcode: the "!=" forms of the letter and team
// comparisons print their "=" opcode, NUMHELPER(e) prints NUMHELPER, GROUPNO SPRITENO.
struct TraceAlias {
    int opcode;
    int printedAs;
};
// These pairs change only the printed name. EmitTraced still writes the opcode it was given, so an
// entry here never alters the compiled code.
constexpr TraceAlias kTraceAliases[] = {
    {scFUNC_MOVETYPE_NOTEQ, scFUNC_MOVETYPE},       {scFUNC_P2MOVETYPE_NOTEQ, scFUNC_P2MOVETYPE},
    {scFUNC_STATETYPE_NOTEQ, scFUNC_STATETYPE},     {scFUNC_P2STATETYPE_NOTEQ, scFUNC_P2STATETYPE},
    {scFUNC_TEAMMODE_NOTEQ, scFUNC_TEAMMODE},       {scFUNC_PHYSICS_NOTEQ, scFUNC_PHYSICS},
    {scFUNC_NUMHELPER_1OP, scFUNC_NUMHELPER},       {scFUNC_GROUPNO, scFUNC_SPRITENO},
};

// "(" a {"," a} ")" with at least `least` and at most `most` arguments; the count read.
bool CompileArguments(TokenCursor& cursor, int least, int most, int& count) {
    if (!Expect(cursor, kLexOpenParen)) return false;
    count = 0;
    do {
        // The limit is tested before the next argument is compiled. For a keyword with two
        // arguments, "(a, b, c)" reaches count 2, takes the second comma, and fails here before
        // any code for c is written. Code of the earlier arguments is already in the block by
        // then, so a false result means the block cannot be used as it is.
        if (count == most || !CompileLogicalOr(cursor)) return false;
        ++count;
    } while (cursor.Accept(kLexComma));
    return count >= least && Expect(cursor, kLexCloseParen);
}

bool CompileFixedArguments(TokenCursor& cursor, const TriggerForm& form, int redirection, int n) {
    int count = 0;
    // The same n is the lower and the upper limit, so the count must match exactly. The arguments
    // write their code first and the keyword's opcode follows them.
    if (!CompileArguments(cursor, n, n, count)) return false;
    EmitKeywordOpcode(redirection, form.op);
    return true;
}

bool CompileVariadic(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    int count = 0;
    // At least one argument is needed, and the upper limit keeps the count within what an unsigned
    // 16-bit word can hold.
    if (!CompileArguments(cursor, 1, 0xFFFF, count)) return false;
    EmitKeywordOpcode(redirection, form.op);
    // The count follows the opcode because the opcode alone does not tell how many values were
    // pushed. MAX(a, b, c) becomes the code of a, b and c, then scFUNC_MAX, then 3.
    EmitWord(count);
    return true;
}

bool CompileOptional(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    // The token after the keyword picks between two opcodes. NUMHELPER alone emits form.op, while
    // NUMHELPER(10) pushes 10 and emits form.op2. An opening parenthesis is therefore always taken
    // as the start of the argument.
    if (!cursor.IsKind(kLexOpenParen)) {
        EmitKeywordOpcode(redirection, form.op);
        return true;
    }
    int count = 0;
    if (!CompileArguments(cursor, 1, 1, count)) return false;
    EmitKeywordOpcode(redirection, form.op2);
    return true;
}

bool CompileComponent(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    if (!cursor.IsKind(kLexIdentifier)) return false;
    const std::string& word = cursor.Current().text;
    // The three opcodes of the row stand for X, Y and Z in that order, so VEL Y selects op2, which
    // is scFUNC_VEL_Y. The comparison is case-sensitive: the word has to be in upper case by the
    // time it arrives here.
    const int opcode = word == "X" ? form.op : word == "Y" ? form.op2 : word == "Z" ? form.op3 : -1;
    if (opcode < 0) return false;
    // The reference `word` belongs to the current token, so the opcode is settled before the
    // cursor moves on.
    cursor.Advance();
    EmitKeywordOpcode(redirection, opcode);
    return true;
}

// "=" or "!=" at the cursor: the form's opcode for it, advancing; -1 for anything else.
int AcceptEqualityOpcode(TokenCursor& cursor, const TriggerForm& form) {
    // Rows used with this function must keep the "=" opcode in op and the "!=" opcode in op2. For
    // COMMAND != "a" the result is scFUNC_COMMAND_NOTEQ.
    if (cursor.Accept(kLexEqual)) return form.op;
    if (cursor.Accept(kLexNotEqual)) return form.op2;
    return -1;
}

bool CompileNameCompare(TokenCursor& cursor, const TriggerForm& form, int redirection) {
    const int opcode = AcceptEqualityOpcode(cursor, form);
    // The operator is already consumed when the string check fails. Nothing steps the cursor back,
    // so after a false result it may stand in the middle of the line.
    if (opcode < 0 || !cursor.IsKind(kLexString)) return false;
    // The text is interned while its token is still current. A string added here stays in the
    // table even if the rest of the line fails to compile.
    const int index = InternString(cursor.Current().text);
    if (index < 0) return false;
    cursor.Advance();
    EmitKeywordOpcode(redirection, opcode);
    // The string's index is an immediate word after the opcode. This differs from the letter and
    // team comparisons, whose value is pushed before it.
    EmitWord(index);
    return true;
}

// keyword = word or != word, the word's value from `table` pushed first.
template <size_t N>
bool CompileWordCompare(TokenCursor& cursor, const TriggerForm& form, int redirection,
                        const KeywordValue (&table)[N], void (*push)(int32_t)) {
    const int opcode = AcceptEqualityOpcode(cursor, form);
    if (opcode < 0) return false;
    // The default of -1 marks a word that is not in the table, so a table used here may hold no
    // negative values.
    const int32_t value = KeywordValueOr(table, cursor.Current().text.c_str(), -1);
    // A compared word can also be the name of a trigger, in which case it arrives as a keyword
    // token and not as an identifier. The kind test still refuses a quoted string whose text
    // happens to match a table word.
    if (value < 0 || !(cursor.IsKind(kLexIdentifier) || IsTriggerKeywordToken(cursor.Kind()))) return false;
    cursor.Advance();
    // The value goes first, then any redirection opcode, then the comparison. The push function is
    // a parameter because team modes are pushed with EmitPushInt16 and the letters with
    // EmitPushInt.
    push(value);
    EmitKeywordOpcode(redirection, opcode);
    return true;
}

// keyword(name): the name's number from `lookup` pushed, then the opcode.
template <typename Lookup>
bool CompileSelector(TokenCursor& cursor, const TriggerForm& form, int redirection, Lookup lookup) {
    if (!Expect(cursor, kLexOpenParen)) return false;
    // A selector name may coincide with a trigger keyword, so both token kinds are accepted and
    // the lookup decides by the text.
    if (!cursor.IsKind(kLexIdentifier) && !IsTriggerKeywordToken(cursor.Kind())) return false;
    const int32_t value = lookup(cursor.Current().text);
    // A negative number means the name is unknown to the lookup.
    if (value < 0) return false;
    cursor.Advance();
    if (!Expect(cursor, kLexCloseParen)) return false;
    // Nothing is emitted until the closing parenthesis has been accepted, so a selector that fails
    // leaves no code of its own behind.
    EmitPushInt(value);
    EmitKeywordOpcode(redirection, form.op);
    return true;
}

// These three lookups share one signature so that CompileSelector can take any of them, and each
// must return a negative number for an unknown name.
int32_t ConstId(const std::string& name) { return LookupKeyword(GetKeywordMaps().constNames, name); }
int32_t GetHitVarSelector(const std::string& name) { return LookupKeyword(GetKeywordMaps().getHitVarNames, name); }
int32_t AssertSpecialBit(const std::string& name) { return KeywordValueOr(kAssertSpecialFlags, name.c_str(), -1); }

// E and PI are literals: nothing for a redirection to act on, so one fails the primary.
bool CompileConstant(const TriggerForm& form, int redirection) {
    if (redirection != 0) return false;
    if (form.kind == K::ConstantE) {
        // This text has no line feed, unlike the one for PI, so the next thing printed continues
        // the same line.
        std::printf("scFUNC_E : ");
        EmitPushFloat(kScriptE);
    } else {
        std::printf("scFUNC_PI\n");
        EmitPushFloat(kScriptPi);
    }
    return true;
}

bool CompileStateTime(int redirection) {
    // Written out by hand because EmitKeywordOpcode would print only the name of scFUNC_TIME. The
    // words emitted are the same as for the TIME keyword, with the redirection first; only the
    // trace line differs.
    EmitRedirection(redirection);
    std::printf("scFUNC_STATETIME -> scFUNC_TIME\n");
    EmitWord(scFUNC_TIME);
    return true;
}

// The keyword at the cursor with its operands; `redirection` is 0 or a redirection opcode.
bool CompileKeyword(TokenCursor& cursor, int redirection) {
    const TriggerForm* found = FindTriggerForm(cursor.Kind());
    if (found == nullptr) {
        TraceUnknownPrimary();
        return false;
    }
    const TriggerForm& form = *found;
    // Every form function below starts at the token after the keyword. `form` refers to the
    // constant table and not to the token, so it stays valid while the cursor moves.
    cursor.Advance();
    switch (form.kind) {
        // A bare keyword reads no operand, so whatever follows it is left for the caller to judge.
        case K::Bare: EmitKeywordOpcode(redirection, form.op); return true;
        case K::Optional: return CompileOptional(cursor, form, redirection);
        case K::Args1: return CompileFixedArguments(cursor, form, redirection, 1);
        case K::Args2: return CompileFixedArguments(cursor, form, redirection, 2);
        case K::Args3: return CompileFixedArguments(cursor, form, redirection, 3);
        case K::Variadic: return CompileVariadic(cursor, form, redirection);
        case K::Component: return CompileComponent(cursor, form, redirection);
        case K::NameCompare: return CompileNameCompare(cursor, form, redirection);
        case K::MoveTypeLetter: return CompileWordCompare(cursor, form, redirection, kMoveTypeLetters, EmitPushInt);
        case K::StateTypeLetter: return CompileWordCompare(cursor, form, redirection, kStateTypeLetters, EmitPushInt);
        case K::PhysicsLetter: return CompileWordCompare(cursor, form, redirection, kPhysicsLetters, EmitPushInt);
        case K::TeamMode: return CompileWordCompare(cursor, form, redirection, kTeamModeWords, EmitPushInt16);
        case K::ConstName: return CompileSelector(cursor, form, redirection, ConstId);
        case K::GetHitVarName: return CompileSelector(cursor, form, redirection, GetHitVarSelector);
        case K::AssertSpecial: return CompileSelector(cursor, form, redirection, AssertSpecialBit);
        case K::ConstantE:
        case K::ConstantPi: return CompileConstant(form, redirection);
        case K::AnimElem: return CompileAnimElem(cursor, form, redirection);
        case K::Projectile:
        case K::ProjectileHit: return CompileProjectileTrigger(cursor, form, redirection);
        case K::HitDefAttr: return CompileHitDefAttr(cursor, form, redirection);
        case K::TimeMod: return CompileTimeMod(cursor, form, redirection);
        case K::GetStageVar: return CompileGetStageVar(cursor, form, redirection);
        case K::StateTime: return CompileStateTime(redirection);
        // A reserved keyword has a token and a row but no code to emit, so it ends in the same
        // failure as an unknown token.
        case K::Reserved: break;
    }
    TraceUnknownPrimary();
    return false;
}

// A redirection word at the cursor and the keyword after its comma.
bool CompileRedirected(TokenCursor& cursor) {
    const std::string& word = cursor.Current().text;
    // The token after the word decides which form is meant, and the table rows are matched on the
    // word and on this flag together. A word that takes an id only is therefore refused without
    // its parentheses, and the other way round.
    const bool withId = cursor.Peek(1).kind == kLexOpenParen;
    const RedirectionInfo* redirection = nullptr;
    for (const RedirectionInfo& row : kRedirectionTable)
        if (row.takesId == withId && word == row.word) redirection = &row;
    // Without an id the comma has to follow directly. This is tested before the cursor moves, so a
    // stray identifier fails here with its trace line; with an id, the comma can only be checked
    // after the closing parenthesis.
    if (redirection == nullptr || (!withId && cursor.Peek(1).kind != kLexComma)) {
        TraceUnknownPrimary();
        return false;
    }
    cursor.Advance();
    if (withId) {
        cursor.Advance();
        // The id is a full expression, and its code is written now, ahead of everything the
        // redirected keyword emits.
        if (!CompileLogicalOr(cursor) || !Expect(cursor, kLexCloseParen)) return false;
    }
    if (!Expect(cursor, kLexComma)) return false;
    // The redirection opcode is handed on and not emitted here, because it has to stand directly
    // before the keyword's own opcode. For word(1), VAR(2) the order is push 1, push 2,
    // redirection opcode, scFUNC_VAR. Since only a keyword is accepted at this point, redirections
    // cannot be chained, and a literal cannot follow the comma.
    return CompileKeyword(cursor, redirection->opcode);
}

bool CompileStringLiteral(TokenCursor& cursor) {
    const std::string& text = cursor.Current().text;
    // Interning comes before any output, so a full string table fails the literal without leaving
    // an opcode that lacks its index.
    const int index = InternString(text);
    if (index < 0) return false;
    EmitWord(scFUNC_PUSH_STRING);
    std::printf("scFUNC_PUSH_STRING(%s)\n", text.c_str());
    EmitWord(index);
    // The cursor moves last because `text` refers to the current token and the trace line above
    // still reads it.
    cursor.Advance();
    return true;
}

}  // namespace

void EmitTraced(int opcode) {
    int printed = opcode;
    // The alias is looked up for the trace only. With scFUNC_GROUPNO the line printed names
    // SPRITENO, while the word written is still scFUNC_GROUPNO.
    for (const TraceAlias& alias : kTraceAliases)
        if (alias.opcode == opcode) printed = alias.printedAs;
    // The result is used without a null test, so each opcode passed in, and each printedAs value,
    // needs an entry that FindOpcode can find.
    TraceText(FindOpcode(printed)->name);
    TraceChar('\n');
    EmitWord(opcode);
}

void EmitKeywordOpcode(int redirection, int opcode) {
    // The redirection goes directly before the opcode it applies to; no operand may be emitted
    // between the two. Callers therefore write pushed operands before this call and immediate
    // words after it.
    EmitRedirection(redirection);
    EmitTraced(opcode);
}

// This only prints. The caller still has to return false to make the line fail.
void TraceUnknownPrimary() { std::printf("scFUNC_???????????????\n"); }

bool Expect(TokenCursor& cursor, int kind) { return cursor.Accept(kind); }

// This only looks: the cursor is const and stays on the operator, which the caller has to consume.
int ComparisonAt(const TokenCursor& cursor) { return IsComparisonToken(cursor.Kind()) ? cursor.Kind() : -1; }

const TriggerForm* FindTriggerForm(int keywordToken) {
    // CompileKeyword relies on a null result for a token that has no row, such as an identifier
    // after a redirection's comma.
    return FindRowByNumber(kTriggerForms, kFirstTriggerKeyword, keywordToken);
}

void EmitRedirection(int opcode) {
    // Zero stands for no redirection throughout this code, so it cannot serve as the opcode of a
    // real one. A redirection gets its own trace line before that of the keyword.
    if (opcode != 0) EmitTraced(opcode);
}

// Numbers, strings, redirected keywords and plain keywords are the operands accepted here.
// Arguments and ids inside them go back through CompileLogicalOr, so they may be whole
// expressions. An opening parenthesis or a sign is not handled by this switch and ends as an
// unknown primary.
bool CompilePrimary(TokenCursor& cursor) {
    const ScriptToken& token = cursor.Current();
    switch (token.kind) {
        case kLexInteger: EmitPushInt(token.ToInt()); break;
        case kLexReal: EmitPushFloat(token.ToFloat()); break;
        case kLexString: return CompileStringLiteral(cursor);
        // The only identifier that can start an operand is a redirection word, since trigger names
        // arrive as keyword tokens.
        case kLexIdentifier: return CompileRedirected(cursor);
        default:
            if (IsTriggerKeywordToken(token.kind)) return CompileKeyword(cursor, 0);
            TraceUnknownPrimary();
            return false;
    }
    // Only the two number cases get here. The other cases return directly, because the functions
    // they call move the cursor past what they read.
    cursor.Advance();
    return true;
}
