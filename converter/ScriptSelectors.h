// ScriptSelectors.h -- GETHITVAR selectors, comparison tokens and redirections.
#pragma once

#include "converter/NumberingTable.h"
#include "converter/ScriptOpcodes.h"

#include <cstdint>

// GETHITVAR(name) pushes the selector, then opcode 77.
#define QM_GETHITVAR_LIST(X) \
    X( 0, XVELADD,              "XVELADD") \
    X( 1, YVELADD,              "YVELADD") \
    X( 2, TYPE,                 "TYPE") \
    X( 3, ANIMTYPE,             "ANIMTYPE") \
    X( 4, AIRTYPE,              "AIRTYPE") \
    X( 5, GROUNDTYPE,           "GROUNDTYPE") \
    X( 6, DAMAGE,               "DAMAGE") \
    X( 7, HITCOUNT,             "HITCOUNT") \
    X( 8, FALLCOUNT,            "FALLCOUNT") \
    X( 9, HITSHAKETIME,         "HITSHAKETIME") \
    X(10, HITTIME,              "HITTIME") \
    X(11, SLIDETIME,            "SLIDETIME") \
    X(12, CTRLTIME,             "CTRLTIME") \
    X(13, RECOVERTIME,          "RECOVERTIME") \
    X(14, XOFF,                 "XOFF") \
    X(15, YOFF,                 "YOFF") \
    X(16, ZOFF,                 "ZOFF") \
    X(17, XVEL,                 "XVEL") \
    X(18, YVEL,                 "YVEL") \
    X(19, YACCEL,               "YACCEL") \
    X(20, CHAINID,              "CHAINID") \
    X(21, GUARDED,              "GUARDED") \
    X(22, ISBOUND,              "ISBOUND") \
    X(23, FALL,                 "FALL") \
    X(24, FALL_DAMAGE,          "FALL.DAMAGE") \
    X(25, FALL_XVEL,            "FALL.XVEL") \
    X(26, FALL_YVEL,            "FALL.YVEL") \
    X(27, FALL_RECOVER,         "FALL.RECOVER") \
    X(28, FALL_RECOVERTIME,     "FALL.RECOVERTIME") \
    X(29, FALL_KILL,            "FALL.KILL") \
    X(30, FALL_ENVSHAKE_TIME,   "FALL.ENVSHAKE.TIME") \
    X(31, FALL_ENVSHAKE_FREQ,   "FALL.ENVSHAKE.FREQ") \
    X(32, FALL_ENVSHAKE_AMPL,   "FALL.ENVSHAKE.AMPL") \
    X(33, FALL_ENVSHAKE_PHASE,  "FALL.ENVSHAKE.PHASE") \
    X(34, FALL_TIME,            "FALL.TIME") \
    X(35, FALL_ENVSHAKE_DIR,    "FALL.ENVSHAKE.DIR")

// Defines the number sets a compiled script uses for hit variables, comparison operators and
// redirections, along with the lookups on them. One macro list yields both this enum and the name
// table below, so a selector's number and its spelling can't drift apart. The comparison tokens
// and redirections are written out by hand, and their two functions answer whether a word is one
// of them and, for a redirection, which row describes it.
enum GetHitVarSelector : uint16_t {
#define QM_GETHITVAR_ENUM(number, id, name) scGETHITVAR_##id = number,
    // The id is a separate column from the name because a C++ identifier can't hold a dot: row 24
    // gives scGETHITVAR_FALL_DAMAGE = 24 here and the text "FALL.DAMAGE" in the table.
    QM_GETHITVAR_LIST(QM_GETHITVAR_ENUM)
#undef QM_GETHITVAR_ENUM
};

inline constexpr NumberedName kGetHitVarTable[] = {
#define QM_GETHITVAR_ROW(number, id, name) {number, name},
    QM_GETHITVAR_LIST(QM_GETHITVAR_ROW)
#undef QM_GETHITVAR_ROW
};

inline constexpr int kGetHitVarCount = static_cast<int>(sizeof kGetHitVarTable / sizeof kGetHitVarTable[0]);
// Numbers 0 to 35 make 36 rows; adding a selector to the list stops the build until this count is
// raised too.
static_assert(kGetHitVarCount == 36, "36 GETHITVAR selectors");
static_assert(RowsNumberedFrom(kGetHitVarTable, 0), "row i is selector i");

// Comparison tokens, the inline operand of ANIMELEM, the projectile triggers, TIMEMOD
// and HITDEFATTR. They are the converter's token numbers of the operators.
enum ComparisonToken : uint16_t {
    scCMP_GT = 50,     // ">"
    scCMP_LT = 51,     // "<"
    scCMP_EQ = 53,     // "="
    scCMP_NOTEQ = 59,  // "!="
    scCMP_GTEQ = 60,   // ">="
    scCMP_LTEQ = 61,   // "<="
};

// Tests each value rather than a range, since the tokens have gaps: 52 and 54 to 58 lie between 50
// and 61 but are not comparisons. The full int is compared, so 65586 (65536 + 50) is not taken for
// ">".
constexpr bool IsComparisonToken(int word) {
    return word == scCMP_GT || word == scCMP_LT || word == scCMP_EQ || word == scCMP_NOTEQ ||
           word == scCMP_GTEQ || word == scCMP_LTEQ;
}

// The shared RedirectKind numbers: 0 self, then one per redirection.
enum RedirectKindNumber : uint8_t {
    kRedirectSelf = 0,
    kRedirectParent = 1,
    kRedirectRoot = 2,
    kRedirectHelper = 3,
    kRedirectHelperId = 4,
    kRedirectTarget = 5,
    kRedirectTargetId = 6,
    kRedirectPartner = 7,
    kRedirectEnemy = 8,
    kRedirectEnemyIndex = 9,
    kRedirectEnemyNear = 10,
    kRedirectEnemyNearIndex = 11,
    kRedirectPlayerId = 12,
    kRedirectPlayerIndex = 13,
};

// A redirection word of the source, its opcode, the kind it selects, and whether it
// takes a parenthesised id or index expression.
struct RedirectionInfo {
    // Not unique in the table: HELPER, TARGET, ENEMY and ENEMYNEAR each have two rows, so a lookup
    // by word must also match takesId.
    const char* word;
    uint16_t opcode;
    RedirectKindNumber kind;
    bool takesId;
};

// Rows are not in kind order (row 2 is PARTNER, kind 7), so a kind can't serve as an index. Kinds
// 1 to 13 each have one row; kRedirectSelf has none, as no word or opcode selects it here.
// PLAYERID and PLAYER exist only in the form that takes an expression.
inline constexpr RedirectionInfo kRedirectionTable[] = {
    {"PARENT", scFUNC_REDIR_PARENT, kRedirectParent, false},
    {"ROOT", scFUNC_REDIR_ROOT, kRedirectRoot, false},
    {"PARTNER", scFUNC_REDIR_PARTNER, kRedirectPartner, false},
    {"HELPER", scFUNC_REDIR_HELPER, kRedirectHelper, false},
    {"TARGET", scFUNC_REDIR_TARGET, kRedirectTarget, false},
    {"ENEMY", scFUNC_REDIR_ENEMY, kRedirectEnemy, false},
    {"ENEMYNEAR", scFUNC_REDIR_ENEMYNEAR, kRedirectEnemyNear, false},
    {"HELPER", scFUNC_REDIR_HELPER_ID, kRedirectHelperId, true},
    {"TARGET", scFUNC_REDIR_TARGET_ID, kRedirectTargetId, true},
    {"ENEMY", scFUNC_REDIR_ENEMY_ID, kRedirectEnemyIndex, true},
    {"ENEMYNEAR", scFUNC_REDIR_ENEMYNEAR_ID, kRedirectEnemyNearIndex, true},
    {"PLAYERID", scFUNC_REDIR_PLAYERID, kRedirectPlayerId, true},
    {"PLAYER", scFUNC_REDIR_PLAYER, kRedirectPlayerIndex, true},
};

// The redirection of an opcode word, or null when the word is no redirection opcode.
inline const RedirectionInfo* FindRedirectionByOpcode(int word) {
    for (const RedirectionInfo& row : kRedirectionTable)
        if (row.opcode == word) return &row;
    // Callers must test for this before reading the row. A found row lies in the constant table,
    // so its pointer stays valid for the whole run and is not to be freed.
    return nullptr;
}
