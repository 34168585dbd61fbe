// TriggerCompiler.h -- the primary level of expressions: literals, string literals,
// redirections and the trigger keywords, each keyword by its own small grammar.
//
// CompilePrimary itself is declared in ExpressionCompiler.h. A redirection in front of
// a keyword is written as its opcode just before the keyword's opcode, after all the
// keyword's operands; an id or index expression of the redirection comes first of all.
#pragma once

#include "converter/ExpressionCompiler.h"

#include <cstdint>

// The grammar a trigger keyword follows; see the table in TriggerCompiler.cpp.
enum class TriggerFormKind : uint8_t {
    Bare,            // keyword                        -> op
    Optional,        // keyword | keyword(e)            -> op | e op2
    Args1,           // keyword(a)                      -> a op
    Args2,           // keyword(a, b)                   -> a b op
    Args3,           // keyword(a, b, c)                -> a b c op
    Variadic,        // keyword(a, ...)                 -> a ... op n
    Component,       // keyword X|Y|Z                   -> op | op2 | op3
    NameCompare,     // keyword = "text" | != "text"    -> op idx | op2 idx
    MoveTypeLetter,  // keyword = A|I|H (or !=)         -> letter op | letter op2
    StateTypeLetter, // keyword = S|C|A|L (or !=)
    PhysicsLetter,   // keyword = S|C|A|N (or !=)
    TeamMode,        // TEAMMODE = SINGLE|SIMUL|TURNS   -> value op | value op2
    ConstName,       // CONST(name)                     -> id op
    GetHitVarName,   // GETHITVAR(name)                 -> selector op
    AssertSpecial,   // ASSERTSPECIAL(flag)             -> bit op
    ConstantE,       // E                               -> float literal
    ConstantPi,      // PI                              -> float literal
    AnimElem,        // three forms, see the source
    Projectile,      // PROJCONTACT, PROJGUARDED: [n] = v [, op t]
    ProjectileHit,   // PROJHIT: also PROJHIT(e) = v
    HitDefAttr,      // HITDEFATTR = types, pair, ...
    TimeMod,         // TIMEMOD op a, b
    GetStageVar,     // GETSTAGEVAR("section", "key", a, b)
    StateTime,       // STATETIME: the TIME opcode
    Reserved,        // recognised, never accepted
};

struct TriggerForm {
    int number;  // the keyword token, 256 + index
    TriggerFormKind kind;
    int op = -1;   // the main opcode; the "=" opcode of comparisons
    int op2 = -1;  // the argument, "!=", Y or two-operand opcode
    int op3 = -1;  // the Z opcode, or ANIMELEM's one-argument opcode
};

// The form of a keyword token, or null when the token is no trigger keyword.
const TriggerForm* FindTriggerForm(int keywordToken);

// Prints the redirection opcode's trace line and emits it; nothing for 0.
void EmitRedirection(int opcode);
