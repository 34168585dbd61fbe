// ControllerRules.h -- the parameters each state controller accepts, and their forms.
//
// One row per controller keyword (512..609) names the parameter rules of that
// controller; a parameter missing from its row fails the line. A rule compiles the
// value of a parameter line (the tokens after its "=") into the current block. These
// rules are the whole validation the converter does; the engine's handlers apply
// defaults for what a controller lacks. TRIGGER, PERSISTENT and IGNOREHITPAUSE lines and
// the index of VAR(i) and its kin are the statedef and controller compiler's.
#pragma once

#include "converter/ExpressionCompiler.h"
#include "converter/ScriptKeywordValues.h"

#include <cstddef>
#include <cstdint>

// Value forms. "Exactly" forms fail on a missing value or comma; every form leaves what
// follows its last value to the caller, which fails the line unless the line ends.
enum class ValueForm : uint8_t {
    E1, E2, E3, E4,  // exactly 1..4 expressions
    L2, L3, L4,      // 1..N expressions; a comma must be followed by a value
    T2, T3,          // 1..N expressions; a comma alone may follow the first
    S13,             // a, or exactly a, b, c
    List,            // one or more expressions
    Word,            // one keyword of the rule's list, as an integer literal
    AnimType,        // the animation-type words; HEAVY takes the rule's value
    HitSet,          // state-type letters, then ", pair" attribute words
    HitFlags,        // HITFLAG / GUARDFLAG letters
    SoundPair,       // [prefix] group, number: group, source flag, number
    SoundOptional,   // [prefix] group [, [number]]: group, source flag, number if given
    Sourced,         // [prefix] number: number, source flag
    Priority,        // value [, HIT | MISS | DODGE]
    BindPos,         // a, b [, [word]]
    WidthPair,       // a [, [b]]; b missing gives 0
    StringIndex,     // a string literal, as its string index in an integer literal
    Skip,            // the rest of the line is passed over (NULL)
};

// Options of a rule.
enum RuleOption : uint8_t {
    kRulePushInt16 = 0x1,      // word values always written as PUSH_INT16
    kRuleTraceState = 0x2,     // print "scFUNC_PUSH_STATE(X)" before the value
    kRuleNoDefaultWord = 0x4,  // the word DEFAULT is not accepted
    kRuleAttrAFirst = 0x8,     // an attribute pair may start with A
    kRuleCommaIsEmpty = 0x10,  // a comma right after "=" is the empty state set
    kRuleHitFlagP = 0x20,      // P and the "+" / "-" suffix are accepted
};

// No value: an unknown word fails, or an empty line writes nothing.
inline constexpr int32_t kRuleNoValue = INT32_MIN;

// Which prefix letter stands for which source of a number. Zero letters are unknown.
struct SourcePrefix {
    char commonLetter;  // the shared fight data (flag 1)
    char ownLetter;     // the character's own files (flag 0)
    int8_t defaultFlag;
};

struct ParamRule {
    uint16_t param;
    ValueForm form;
    uint8_t options;
    const KeywordValue* words;  // Word
    uint8_t wordCount;
    // Word: the value of any word not in the list (kRuleNoValue: such a word fails).
    // AnimType: the value of HEAVY.
    int32_t value;
    // The value written for an empty line (kRuleNoValue: an empty line fails, or for
    // HitFlags writes nothing).
    int32_t emptyValue;
    SourcePrefix prefix;
};

struct ControllerRuleRow {
    int number;
    const char* keyword;
    const ParamRule* rules;
    size_t ruleCount;
};

// The row of controller `number`, or null outside 512..609.
const ControllerRuleRow* FindControllerRules(int number);

// The rule of parameter `param` for controller `number`, or null when it is not accepted.
const ParamRule* FindParamRule(int number, int param);

// Compiles the value at the cursor by `rule` into the current block. False when the
// value does not fit the form.
bool CompileParamValue(TokenCursor& cursor, const ParamRule& rule);
