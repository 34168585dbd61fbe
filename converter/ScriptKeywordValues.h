// ScriptKeywordValues.h -- the integers that keyword values of the source become.
//
// Each value is pushed as one integer literal before the opcode or inside a parameter's
// code. Which keyword takes which table is the business of the trigger compiler and the
// controller rules; these tables are what both sides agree the numbers mean.
#pragma once

#include <cstddef>
#include <cstdint>

struct KeywordValue {
    const char* word;
    int32_t value;
};

// State type, move type and physics are held as their letter codes. Statedef TYPE,
// MOVETYPE and PHYSICS also take U (unchanged).
inline constexpr KeywordValue kStateTypeLetters[] = {{"S", 'S'}, {"C", 'C'}, {"A", 'A'}, {"L", 'L'}};
inline constexpr KeywordValue kMoveTypeLetters[] = {{"A", 'A'}, {"I", 'I'}, {"H", 'H'}};
inline constexpr KeywordValue kPhysicsLetters[] = {{"S", 'S'}, {"C", 'C'}, {"A", 'A'}, {"N", 'N'}};
inline constexpr int32_t kStatedefUnchangedLetter = 'U';

// TEAMMODE trigger; the same numbers as the shared TeamMode.
inline constexpr KeywordValue kTeamModeWords[] = {{"SINGLE", 0}, {"SIMUL", 1}, {"TURNS", 2}};

// Hit state-type set (HITDEFATTR, ATTR, VALUE, VALUE2, REVERSAL.ATTR): one bit per letter.
inline constexpr KeywordValue kHitStateTypeBits[] = {{"S", 0x1}, {"C", 0x2}, {"A", 0x4}};

// Hit attribute pair: first letter plus second letter (NA 0x11, SP 0x42, AT 0x28).
inline constexpr KeywordValue kHitAttrClassBits[] = {{"N", 0x1}, {"S", 0x2}, {"H", 0x4}, {"A", 0x8}};
inline constexpr KeywordValue kHitAttrKindBits[] = {{"A", 0x10}, {"T", 0x20}, {"P", 0x40}};

// HITFLAG and GUARDFLAG letters (P for HITFLAG only); a HITFLAG suffix adds a bit.
inline constexpr KeywordValue kHitFlagLetters[] = {{"L", 0x1}, {"H", 0x2}, {"M", 0x3}, {"A", 0x4},
                                                    {"F", 0x8}, {"D", 0x10}, {"P", 0x20}};
inline constexpr int32_t kHitFlagPlusBit = 0x80;   // "+" suffix
inline constexpr int32_t kHitFlagMinusBit = 0x40;  // "-" suffix

// Transparency (TRANS, AFTERIMAGE.TRANS). DEFAULT is not accepted by AFTERIMAGE.
inline constexpr KeywordValue kTransWords[] = {{"DEFAULT", 0}, {"NONE", 1}, {"ADD", 2},
                                               {"ADDALPHA", 3}, {"ADD1", 4}, {"SUB", 5}};

// Position type (POSTYPE).
inline constexpr KeywordValue kPosTypeWords[] = {{"P1", 0},   {"P2", 1},   {"FRONT", 2},
                                                 {"BACK", 3}, {"LEFT", 4}, {"RIGHT", 5}};

// Air and ground hit type (AIR.TYPE, GROUND.TYPE).
inline constexpr KeywordValue kHitTypeWords[] = {{"NONE", 0}, {"HIGH", 1}, {"LOW", 2}, {"TRIP", 3}};

// Animation type (ANIMTYPE, AIR.ANIMTYPE, FALL.ANIMTYPE). HEAVY differs by controller.
inline constexpr KeywordValue kAnimTypeWords[] = {{"LIGHT", 0}, {"MEDIUM", 1}, {"MED", 1},
                                                  {"MIDDLE", 1}, {"HARD", 2},  {"BACK", 3},
                                                  {"UP", 4},     {"DIAGUP", 5}};
inline constexpr int32_t kAnimTypeHeavyHitDef = 2;
inline constexpr int32_t kAnimTypeHeavyProjectile = 6;

// Hit priority type (second value of PRIORITY).
inline constexpr KeywordValue kPriorityTypeWords[] = {{"DODGE", 0}, {"HIT", 1}, {"MISS", 2}};

// Affected team (AFFECTTEAM), held as the letter code.
inline constexpr KeywordValue kAffectTeamLetters[] = {{"B", 'B'}, {"E", 'E'}, {"F", 'F'}};

// Force-feedback waveform (WAVEFORM).
inline constexpr KeywordValue kWaveformWords[] = {{"SINE", 0}, {"SQUARE", 1}, {"SINESQUARE", 2}, {"OFF", 3}};

// Bind position (third value of BINDTOTARGET POS); any other word gives kBindPosOther.
inline constexpr KeywordValue kBindPosWords[] = {{"FOOT", 0}, {"FEET", 0}, {"MID", 1}};
inline constexpr int32_t kBindPosOther = 2;

// Helper type (HELPERTYPE): PLAYER, or any other word.
inline constexpr int32_t kHelperTypePlayer = 1;
inline constexpr int32_t kHelperTypeNormal = 0;

// Resource source flag pushed after a sound, spark or animation number.
inline constexpr int32_t kSourceOwnData = 0;     // the character's own files
inline constexpr int32_t kSourceCommonData = 1;  // the shared fight data

// Source letters kept in the second slot of SPARKNO and GUARD.SPARKNO.
inline constexpr int32_t kSparkSourceS = 'S';
inline constexpr int32_t kSparkSourceF = 'F';

// The float values of the names E and PI.
inline constexpr float kScriptE = 2.7182817f;
inline constexpr float kScriptPi = 3.1415927f;

// AssertSpecial flag bits of a character's assertFlags word (bit 0x1 is unused). The
// ASSERTSPECIAL trigger and controller take these words; the engine reads every bit.
#define QM_ASSERT_SPECIAL_LIST(X) \
    X(INTRO,            0x2) \
    X(INVISIBLE,        0x4) \
    X(ROUNDNOTOVER,     0x8) \
    X(NOBARDISPLAY,     0x10) \
    X(NOBG,             0x20) \
    X(NOFG,             0x40) \
    X(NOSTANDGUARD,     0x80) \
    X(NOCROUCHGUARD,    0x100) \
    X(NOAIRGUARD,       0x200) \
    X(NOAUTOTURN,       0x400) \
    X(NOJUGGLECHECK,    0x800) \
    X(NOKOSND,          0x1000) \
    X(NOKOSLOW,         0x2000) \
    X(NOSHADOW,         0x4000) \
    X(GLOBALNOSHADOW,   0x8000) \
    X(NOMUSIC,          0x10000) \
    X(NOWALK,           0x20000) \
    X(TIMERFREEZE,      0x40000) \
    X(UNGUARDABLE,      0x80000) \
    X(NOKO,             0x100000) \
    X(NODISPLAYLIFEBAR, 0x200000) \
    X(NODISPLAYCOUNTER, 0x400000)

enum AssertSpecialFlag : uint32_t {
#define QM_ASSERT_SPECIAL_ENUM(word, bit) scASSERT_##word = bit,
    QM_ASSERT_SPECIAL_LIST(QM_ASSERT_SPECIAL_ENUM)
#undef QM_ASSERT_SPECIAL_ENUM
};

inline constexpr KeywordValue kAssertSpecialFlags[] = {
#define QM_ASSERT_SPECIAL_ROW(word, bit) {#word, bit},
    QM_ASSERT_SPECIAL_LIST(QM_ASSERT_SPECIAL_ROW)
#undef QM_ASSERT_SPECIAL_ROW
};

// True when row i of the flag table is bit 0x2 << i.
constexpr bool AssertSpecialBitsAreSequential() {
    int32_t bit = 0x2;
    for (const KeywordValue& flag : kAssertSpecialFlags) {
        if (flag.value != bit) return false;
        bit <<= 1;
    }
    return true;
}
static_assert(sizeof kAssertSpecialFlags / sizeof kAssertSpecialFlags[0] == 22, "22 AssertSpecial flags");
static_assert(AssertSpecialBitsAreSequential(), "AssertSpecial flags are the bits 0x2 to 0x400000");

// The value of `word` in `table`, or `fallback` when the word is not listed.
template <size_t N>
int32_t KeywordValueOr(const KeywordValue (&table)[N], const char* word, int32_t fallback) {
    for (const KeywordValue& row : table) {
        const char* a = row.word;
        const char* b = word;
        while (*a && *a == *b) ++a, ++b;
        if (*a == 0 && *b == 0) return row.value;
    }
    return fallback;
}
