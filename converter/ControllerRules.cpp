// ControllerRules.cpp -- the parameter rules table and the value forms' compilers.
#include "converter/ControllerRules.h"

#include "converter/CodeEmitter.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "converter/StringTable.h"
#include "converter/TriggerKeywords.h"

#include <cstdio>
#include <cstring>

namespace {

using F = ValueForm;

// The fields are the letter for the common data, the letter for the own data and the flag used
// without a letter. A letter of 0 matches no token, so that letter is refused.
constexpr SourcePrefix kNoPrefix = {0, 0, 0};
// PLAYSND VALUE: F for the fight sounds, S (or nothing) for the character's own.
constexpr SourcePrefix kOwnUnlessF = {'F', 'S', 0};
// HITDEF and REVERSALDEF sounds and sparks, SUPERPAUSE: S for the character's own,
// nothing for the fight data.
constexpr SourcePrefix kCommonUnlessS = {0, 'S', 1};
// EXPLOD ANIM: F for the fight animations, nothing for the character's own.
constexpr SourcePrefix kOwnUnlessFOnly = {'F', 0, 0};

// A single word is enough: the HELPERTYPE rule sends every other word, and an empty value, to the
// normal type.
constexpr KeywordValue kHelperTypeWords[] = {{"PLAYER", kHelperTypePlayer}};

// The base of all the builders below: no word list, no fallback for unknown words or empty values,
// and no source letters. A builder then sets only what its form reads.
constexpr ParamRule Rule(uint16_t param, ValueForm form, uint8_t options = 0) {
    return ParamRule{param, form, options, nullptr, 0, kRuleNoValue, kRuleNoValue, kNoPrefix};
}

// The E builders demand exactly that many expressions; CompileExactly rejects a shorter list.
constexpr ParamRule E1(uint16_t p) { return Rule(p, F::E1); }
constexpr ParamRule E2(uint16_t p) { return Rule(p, F::E2); }
constexpr ParamRule E3(uint16_t p) { return Rule(p, F::E3); }
constexpr ParamRule E4(uint16_t p) { return Rule(p, F::E4); }
// The L builders take from one up to that many expressions, with no comma left hanging.
constexpr ParamRule L2(uint16_t p) { return Rule(p, F::L2); }
constexpr ParamRule L3(uint16_t p) { return Rule(p, F::L3); }
constexpr ParamRule L4(uint16_t p) { return Rule(p, F::L4); }
// The T builders are like L, but also accept a comma with nothing after it behind the first value.
constexpr ParamRule T2(uint16_t p) { return Rule(p, F::T2); }
constexpr ParamRule T3(uint16_t p) { return Rule(p, F::T3); }
// One value or three, never two.
constexpr ParamRule S13(uint16_t p) { return Rule(p, F::S13); }

// The array size is deduced from the word list, so the count cannot drift from the table. It is
// stored in 8 bits, which limits a list to 255 words. `otherWord` is the value of words not in the
// list; without it they are an error.
template <size_t N>
constexpr ParamRule Word(uint16_t p, const KeywordValue (&words)[N], uint8_t options = 0,
                         int32_t otherWord = kRuleNoValue, int32_t empty = kRuleNoValue) {
    ParamRule r = Rule(p, F::Word, options);
    r.words = words;
    r.wordCount = static_cast<uint8_t>(N);
    r.value = otherWord;
    r.emptyValue = empty;
    return r;
}

// HEAVY is kept in the rule instead of the shared word table, because HITDEF and PROJECTILE give
// it different values.
constexpr ParamRule AnimType(uint16_t p, int32_t heavy) {
    ParamRule r = Rule(p, F::AnimType);
    r.value = heavy;
    return r;
}

// The empty line writes 0 (the empty state set) for every hit set.
constexpr ParamRule HitSet(uint16_t p, uint8_t options = 0) {
    ParamRule r = Rule(p, F::HitSet, options);
    r.emptyValue = 0;
    return r;
}

// An `empty` of kRuleNoValue does not reject an empty line here, unlike in the Word form: the line
// is accepted and nothing is pushed.
constexpr ParamRule HitFlags(uint16_t p, uint8_t options, int32_t empty) {
    ParamRule r = Rule(p, F::HitFlags, options);
    r.emptyValue = empty;
    return r;
}

constexpr ParamRule Sourced(uint16_t p, ValueForm form, SourcePrefix prefix) {
    ParamRule r = Rule(p, form);
    r.prefix = prefix;
    return r;
}

// Parameters that HITDEF and PROJECTILE share with one form.
#define QM_HITDEF_SHARED_E1(X)                                                                               \
    X(AIR_CORNERPUSH_VELOFF) X(AIR_FALL) X(AIR_HITTIME) X(AIR_JUGGLE) X(AIRGUARD_CORNERPUSH_VELOFF)          \
    X(AIRGUARD_CTRLTIME) X(CHAINID) X(DOWN_BOUNCE) X(DOWN_CORNERPUSH_VELOFF) X(DOWN_HITTIME)                 \
    X(ENVSHAKE_AMPL) X(ENVSHAKE_FREQ) X(ENVSHAKE_PHASE) X(ENVSHAKE_TIME) X(FALL) X(FALL_DAMAGE)              \
    X(FALL_ENVSHAKE_AMPL) X(FALL_ENVSHAKE_FREQ) X(FALL_ENVSHAKE_PHASE) X(FALL_ENVSHAKE_TIME) X(FALL_KILL)    \
    X(FALL_RECOVER) X(FALL_RECOVERTIME) X(FALL_XVELOCITY) X(FALL_YVELOCITY) X(FORCESTAND)                    \
    X(GROUND_CORNERPUSH_VELOFF) X(GROUND_HITTIME) X(GROUND_SLIDETIME) X(GUARD_CORNERPUSH_VELOFF)             \
    X(GUARD_CTRLTIME) X(GUARD_DIST) X(GUARD_HITTIME) X(GUARD_KILL) X(GUARD_VELOCITY) X(HITONCE) X(ID)        \
    X(KILL) X(NUMHITS) X(P1FACING) X(P1GETP2FACING) X(P1SPRPRIORITY) X(P1STATENO) X(P2FACING)                \
    X(P2GETP1STATE) X(P2SPRPRIORITY) X(P2STATENO) X(PALFX_TIME) X(YACCEL) X(PALFX_INVERTALL) X(PALFX_COLOR) \
    /* the hit definition reads the guard slide time, so both controllers write it */                       \
    X(GUARD_SLIDETIME)

#define QM_HITDEF_SHARED_L2(X)                                                                             \
    X(AIR_VELOCITY) X(AIRGUARD_VELOCITY) X(DAMAGE) X(DOWN_VELOCITY) X(GETPOWER) X(GIVEPOWER)               \
    X(GROUND_VELOCITY) X(GUARD_PAUSETIME) X(MAXDIST) X(MINDIST) X(NOCHAINID) X(PAUSETIME)

// Pastes the parameter name onto its prefix, so X(DAMAGE) in the list becomes L2(scPARAM_DAMAGE).
// The comma at the end belongs to the macro, so the lists can follow each other directly.
#define QM_RULE_E1(id) E1(scPARAM_##id),
#define QM_RULE_L2(id) L2(scPARAM_##id),

// Ends in a comma so that a controller can add its own rules right behind it. SearchParamRule
// takes the first match, so a parameter listed here must not be listed again with another form.
#define QM_HITDEF_SHARED_RULES                                                                 \
    QM_HITDEF_SHARED_E1(QM_RULE_E1) QM_HITDEF_SHARED_L2(QM_RULE_L2)                            \
    L3(scPARAM_SNAP), L3(scPARAM_SPARKSCALE), E3(scPARAM_PALFX_ADD), E3(scPARAM_PALFX_MUL),    \
    E4(scPARAM_PALFX_SINADD), Word(scPARAM_AFFECTTEAM, kAffectTeamLetters),                    \
    Word(scPARAM_AIR_TYPE, kHitTypeWords), Word(scPARAM_GROUND_TYPE, kHitTypeWords),           \
    Sourced(scPARAM_GUARDSOUND, F::SoundPair, kCommonUnlessS),                                 \
    Sourced(scPARAM_HITSOUND, F::SoundPair, kCommonUnlessS),                                   \
    Sourced(scPARAM_GUARD_SPARKNO, F::Sourced, kCommonUnlessS),                                \
    Sourced(scPARAM_SPARKNO, F::Sourced, kCommonUnlessS), Rule(scPARAM_PRIORITY, F::Priority),

// A row needs an array to point at, and C++ has no empty arrays. Rows made with QM_NONE have a
// rule count of 0, so the search never looks at this entry.
constexpr ParamRule kNoRules[1] = {Rule(0, F::Skip)};  // never matched: param 0 is no id

// TRANS is pushed in the 16-bit form even when its value is 0 or 1, and the word DEFAULT is
// refused here although the shared word list may hold it.
constexpr ParamRule kAfterImage[] = {
    E1(scPARAM_FRAMEGAP), E1(scPARAM_LENGTH), E1(scPARAM_PALCOLOR), E1(scPARAM_PALINVERTALL),
    E1(scPARAM_TIME), E1(scPARAM_TIMEGAP), E3(scPARAM_PALADD), E3(scPARAM_PALBRIGHT),
    E3(scPARAM_PALCONTRAST), E3(scPARAM_PALMUL), E3(scPARAM_PALPOSTBRIGHT),
    Word(scPARAM_TRANS, kTransWords, kRulePushInt16 | kRuleNoDefaultWord),
};
constexpr ParamRule kAfterImageTime[] = {E1(scPARAM_TIME), E1(scPARAM_VALUE)};
constexpr ParamRule kPalFx[] = {E3(scPARAM_ADD), E3(scPARAM_MUL), E1(scPARAM_COLOR), E1(scPARAM_INVERTALL),
                                E1(scPARAM_TIME), E4(scPARAM_SINADD)};
constexpr ParamRule kValueOnly[] = {E1(scPARAM_VALUE)};
constexpr ParamRule kAngleDraw[] = {E1(scPARAM_VALUE), E2(scPARAM_SCALE), E2(scPARAM_CLSNSCALE)};
constexpr ParamRule kClipboard[] = {E1(scPARAM_TEXT), Rule(scPARAM_PARAMS, F::List)};
// The three zeros are the options, the value of an unknown word and the value of an empty line. A
// misspelled flag therefore compiles to 0 instead of failing.
constexpr ParamRule kAssertSpecial[] = {
    Word(scPARAM_FLAG, kAssertSpecialFlags, 0, 0, 0), Word(scPARAM_FLAG2, kAssertSpecialFlags, 0, 0, 0),
    Word(scPARAM_FLAG3, kAssertSpecialFlags, 0, 0, 0), Word(scPARAM_VALUE, kAssertSpecialFlags, 0, 0, 0)};
constexpr ParamRule kBindTo[] = {E1(scPARAM_FACING), E1(scPARAM_TIME), T3(scPARAM_POS)};
constexpr ParamRule kBindToTarget[] = {E1(scPARAM_ID), E1(scPARAM_TIME), Rule(scPARAM_POS, F::BindPos)};
constexpr ParamRule kChangeAnim[] = {E1(scPARAM_ELEM), E1(scPARAM_VALUE)};
constexpr ParamRule kChangeState[] = {E1(scPARAM_ANIM), E1(scPARAM_CTRL), E1(scPARAM_VALUE)};
constexpr ParamRule kEnvColor[] = {E1(scPARAM_TIME), E1(scPARAM_UNDER), E3(scPARAM_VALUE)};
constexpr ParamRule kEnvShake[] = {E1(scPARAM_AMPL), E1(scPARAM_FREQ), E1(scPARAM_PHASE), E1(scPARAM_TIME)};
// MODIFYEXPLOD uses this table too, so a change made for EXPLOD applies to both.
constexpr ParamRule kExplod[] = {
    E1(scPARAM_BINDTIME), E1(scPARAM_FACING), E1(scPARAM_ID), E1(scPARAM_ONTOP), E1(scPARAM_OWNPAL),
    E1(scPARAM_PAUSEMOVETIME), E1(scPARAM_REMOVEONGETHIT), E1(scPARAM_REMOVETIME), E1(scPARAM_SPRPRIORITY),
    E1(scPARAM_SUPERMOVE), E1(scPARAM_SUPERMOVETIME), E1(scPARAM_UNDER), E1(scPARAM_VFACING), E1(scPARAM_LAYER),
    L3(scPARAM_ACCEL), L3(scPARAM_POS), L3(scPARAM_RANDOM), L3(scPARAM_SCALE), L3(scPARAM_VEL),
    L3(scPARAM_VELOCITY), E2(scPARAM_ALPHA), S13(scPARAM_SHADOW), Sourced(scPARAM_ANIM, F::Sourced, kOwnUnlessFOnly),
    Word(scPARAM_POSTYPE, kPosTypeWords, kRulePushInt16), Word(scPARAM_TRANS, kTransWords, kRulePushInt16),
};
constexpr ParamRule kExplodBindTime[] = {E1(scPARAM_ID), E1(scPARAM_TIME), E1(scPARAM_VALUE)};
constexpr ParamRule kForceFeedback[] = {E1(scPARAM_SELF), E1(scPARAM_TIME), L4(scPARAM_AMPL), L4(scPARAM_FREQ),
                                        Word(scPARAM_WAVEFORM, kWaveformWords, kRulePushInt16)};
constexpr ParamRule kGameMakeAnim[] = {E1(scPARAM_RANDOM), E1(scPARAM_UNDER), E1(scPARAM_VALUE), E2(scPARAM_POS)};
constexpr ParamRule kHelper[] = {
    E1(scPARAM_FACING), E1(scPARAM_ID), E1(scPARAM_KEYCTRL), E1(scPARAM_OWNPAL), E1(scPARAM_PAUSEMOVETIME),
    E1(scPARAM_SIZE_AIR_BACK), E1(scPARAM_SIZE_AIR_FRONT), E1(scPARAM_SIZE_GROUND_BACK),
    E1(scPARAM_SIZE_GROUND_FRONT), E1(scPARAM_SIZE_HEIGHT), E1(scPARAM_SIZE_PROJ_DOSCALE),
    E1(scPARAM_SIZE_SHADOWOFFSET), E1(scPARAM_SIZE_XSCALE), E1(scPARAM_SIZE_YSCALE), E1(scPARAM_STATENO),
    E1(scPARAM_SUPERMOVETIME), E2(scPARAM_POS), E2(scPARAM_SIZE_HEAD_POS), E2(scPARAM_SIZE_MID_POS),
    E2(scPARAM_CLSNSCALE), Word(scPARAM_HELPERTYPE, kHelperTypeWords, 0, kHelperTypeNormal, kHelperTypeNormal),
    Rule(scPARAM_NAME, F::StringIndex), Word(scPARAM_POSTYPE, kPosTypeWords),
};
// An A as the first attribute letter is accepted, but the value must begin with a state word; only
// NOTHITBY may begin with a comma.
constexpr ParamRule kHitBy[] = {E1(scPARAM_TIME), HitSet(scPARAM_VALUE, kRuleAttrAFirst),
                                HitSet(scPARAM_VALUE2, kRuleAttrAFirst)};
constexpr ParamRule kNotHitBy[] = {E1(scPARAM_TIME), HitSet(scPARAM_VALUE, kRuleAttrAFirst | kRuleCommaIsEmpty),
                                   HitSet(scPARAM_VALUE2, kRuleAttrAFirst | kRuleCommaIsEmpty)};
// SPARKXY takes up to two values here and up to three in PROJECTILE, which is why it is not among
// the shared rules. An empty GUARDFLAG gives 0 and an empty HITFLAG 15.
constexpr ParamRule kHitDef[] = {
    QM_HITDEF_SHARED_RULES
    E1(scPARAM_SPRPRIORITY), L2(scPARAM_SPARKXY),
    AnimType(scPARAM_AIR_ANIMTYPE, kAnimTypeHeavyHitDef), AnimType(scPARAM_ANIMTYPE, kAnimTypeHeavyHitDef),
    AnimType(scPARAM_FALL_ANIMTYPE, kAnimTypeHeavyHitDef), HitSet(scPARAM_ATTR),
    HitFlags(scPARAM_GUARDFLAG, 0, 0), HitFlags(scPARAM_HITFLAG, kRuleHitFlagP, 15),
};
constexpr ParamRule kHitFallSet[] = {E1(scPARAM_VALUE), E1(scPARAM_XVEL), E1(scPARAM_YVEL)};
constexpr ParamRule kHitOverride[] = {E1(scPARAM_FORCEAIR), E1(scPARAM_SLOT), E1(scPARAM_STATENO), E1(scPARAM_TIME),
                                      HitSet(scPARAM_ATTR, kRuleAttrAFirst)};
// Shared by the position, velocity, offset and hit velocity controllers; each axis is a parameter
// of its own with one expression.
constexpr ParamRule kXyz[] = {E1(scPARAM_X), E1(scPARAM_Y), E1(scPARAM_Z)};
constexpr ParamRule kLifeAdd[] = {E1(scPARAM_ABSOLUTE), E1(scPARAM_KILL), E1(scPARAM_VALUE)};
constexpr ParamRule kMakeDust[] = {E1(scPARAM_SPACING), E2(scPARAM_POS), E2(scPARAM_POS2)};
constexpr ParamRule kNull[] = {Rule(0, F::Skip)};  // every parameter; see FindParamRule
// One table serves the plain, parent and root variable controllers, both setting and adding.
constexpr ParamRule kVarSet[] = {E1(scPARAM_FV), E1(scPARAM_V), E1(scPARAM_VALUE), E1(scPARAM_VAR),
                                 E1(scPARAM_FVAR), E1(scPARAM_SYSVAR), E1(scPARAM_SYSFVAR)};
constexpr ParamRule kPause[] = {E1(scPARAM_ENDCMDBUFTIME), E1(scPARAM_MOVETIME), E1(scPARAM_PAUSEBG),
                                E1(scPARAM_TIME)};
constexpr ParamRule kPlaySnd[] = {
    E1(scPARAM_ABSPAN), E1(scPARAM_CHANNEL), E1(scPARAM_FREQMUL), E1(scPARAM_LOOP), E1(scPARAM_LOWPRIORITY),
    E1(scPARAM_PAN), E1(scPARAM_VOLUME), Sourced(scPARAM_VALUE, F::SoundPair, kOwnUnlessF)};
constexpr ParamRule kPosFreeze[] = {E1(scPARAM_VALUE), E1(scPARAM_X), E1(scPARAM_Y), E1(scPARAM_Z)};
// The shared hit rules come first, then what only a projectile has. Its empty flags differ from
// HITDEF: an empty GUARDFLAG pushes nothing and an empty HITFLAG pushes 0. AFTERIMAGE_TRANS
// refuses DEFAULT but uses the short integer form, not the fixed 16-bit one of AFTERIMAGE.
constexpr ParamRule kProjectile[] = {
    QM_HITDEF_SHARED_RULES
    E1(scPARAM_AFTERIMAGE_FRAMEGAP), E1(scPARAM_AFTERIMAGE_LENGTH), E1(scPARAM_AFTERIMAGE_PALCOLOR),
    E1(scPARAM_AFTERIMAGE_PALINVERTALL), E1(scPARAM_AFTERIMAGE_TIME), E1(scPARAM_AFTERIMAGE_TIMEGAP),
    E1(scPARAM_ONTOP), E1(scPARAM_PAUSEMOVETIME), E1(scPARAM_PROJANIM), E1(scPARAM_PROJCANCELANIM),
    E1(scPARAM_PROJEDGEBOUND), E1(scPARAM_PROJHITANIM), E1(scPARAM_PROJHITS), E1(scPARAM_PROJID),
    E1(scPARAM_PROJMISSTIME), E1(scPARAM_PROJPRIORITY), E1(scPARAM_PROJREMANIM), E1(scPARAM_PROJREMOVE),
    E1(scPARAM_PROJREMOVETIME), E1(scPARAM_PROJSPRPRIORITY), E1(scPARAM_PROJSTAGEBOUND), E1(scPARAM_SUPERMOVETIME),
    E1(scPARAM_UNDER), E1(scPARAM_PROJLAYER), E1(scPARAM_PROJONTOP), E1(scPARAM_PROJUNDER),
    L3(scPARAM_ACCEL), L3(scPARAM_PROJSCALE), L3(scPARAM_REMVELOCITY), L3(scPARAM_SPARKXY),
    L3(scPARAM_VELMUL), L3(scPARAM_VELOCITY), E2(scPARAM_OFFSET), E2(scPARAM_PROJHEIGHTBOUND),
    E3(scPARAM_AFTERIMAGE_PALADD), E3(scPARAM_AFTERIMAGE_PALBRIGHT), E3(scPARAM_AFTERIMAGE_PALCONTRAST),
    E3(scPARAM_AFTERIMAGE_PALMUL), E3(scPARAM_AFTERIMAGE_PALPOSTBRIGHT), S13(scPARAM_PROJSHADOW),
    Word(scPARAM_AFTERIMAGE_TRANS, kTransWords, kRuleNoDefaultWord),
    AnimType(scPARAM_AIR_ANIMTYPE, kAnimTypeHeavyProjectile), AnimType(scPARAM_ANIMTYPE, kAnimTypeHeavyProjectile),
    AnimType(scPARAM_FALL_ANIMTYPE, kAnimTypeHeavyProjectile), HitSet(scPARAM_ATTR, kRuleAttrAFirst),
    HitFlags(scPARAM_GUARDFLAG, 0, kRuleNoValue), HitFlags(scPARAM_HITFLAG, kRuleHitFlagP, 0),
    Word(scPARAM_POSTYPE, kPosTypeWords),
};
constexpr ParamRule kRemoveExplod[] = {E1(scPARAM_ID)};
constexpr ParamRule kReversalDef[] = {
    E1(scPARAM_P1STATENO), E1(scPARAM_P2STATENO), L2(scPARAM_PAUSETIME),
    Sourced(scPARAM_HITSOUND, F::SoundPair, kCommonUnlessS), Sourced(scPARAM_SPARKNO, F::Sourced, kCommonUnlessS),
    HitSet(scPARAM_REVERSAL_ATTR, kRuleAttrAFirst | kRuleCommaIsEmpty)};
constexpr ParamRule kScreenBound[] = {E1(scPARAM_VALUE), E2(scPARAM_MOVECAMERA)};
constexpr ParamRule kSprPriority[] = {E1(scPARAM_ONTOP), E1(scPARAM_UNDER), E1(scPARAM_VALUE), E1(scPARAM_LAYER)};
// kRuleTraceState makes CompileWord print the word's first letter to the trace before the push.
constexpr ParamRule kStateTypeSet[] = {
    Word(scPARAM_MOVETYPE, kMoveTypeLetters, kRuleTraceState), Word(scPARAM_PHYSICS, kPhysicsLetters, kRuleTraceState),
    Word(scPARAM_STATETYPE, kStateTypeLetters, kRuleTraceState), Word(scPARAM_VALUE, kStateTypeLetters, kRuleTraceState)};
constexpr ParamRule kSndPan[] = {E1(scPARAM_ABSPAN), E1(scPARAM_CHANNEL), E1(scPARAM_PAN)};
constexpr ParamRule kStopSnd[] = {E1(scPARAM_CHANNEL)};
// SOUND may omit its second number, unlike the sounds of HITDEF, and POS may end in a comma after
// its first value.
constexpr ParamRule kSuperPause[] = {
    E1(scPARAM_CHANNEL), E1(scPARAM_DARKEN), E1(scPARAM_ENDCMDBUFTIME), E1(scPARAM_MOVETIME), E1(scPARAM_P2DEFMUL),
    E1(scPARAM_PAUSEBG), E1(scPARAM_POWERADD), E1(scPARAM_TIME), E1(scPARAM_UNHITTABLE), E1(scPARAM_VOLUME),
    T2(scPARAM_POS), Sourced(scPARAM_ANIM, F::Sourced, kCommonUnlessS),
    Sourced(scPARAM_SOUND, F::SoundOptional, kCommonUnlessS)};
constexpr ParamRule kTargetBind[] = {E1(scPARAM_ID), E1(scPARAM_TIME), E2(scPARAM_POS)};
constexpr ParamRule kTargetDrop[] = {E1(scPARAM_EXCLUDEID), E1(scPARAM_KEEPONE)};
constexpr ParamRule kTargetValue[] = {E1(scPARAM_ID), E1(scPARAM_VALUE)};
constexpr ParamRule kTargetLifeAdd[] = {E1(scPARAM_ABSOLUTE), E1(scPARAM_ID), E1(scPARAM_KILL), E1(scPARAM_VALUE)};
constexpr ParamRule kTargetVel[] = {E1(scPARAM_ID), E1(scPARAM_X), E1(scPARAM_Y), E1(scPARAM_Z)};
constexpr ParamRule kTrans[] = {E2(scPARAM_ALPHA), Word(scPARAM_TRANS, kTransWords)};
constexpr ParamRule kVarRandom[] = {E1(scPARAM_V), L2(scPARAM_RANGE)};
constexpr ParamRule kVarRangeSet[] = {E1(scPARAM_FIRST), E1(scPARAM_FVALUE), E1(scPARAM_LAST), E1(scPARAM_VALUE)};
// VALUE pushes one or two values as written, while EDGE and PLAYER always push two, with 0 for a
// missing second one.
constexpr ParamRule kWidth[] = {T2(scPARAM_VALUE), Rule(scPARAM_EDGE, F::WidthPair), Rule(scPARAM_PLAYER, F::WidthPair)};
constexpr ParamRule kSetCommand[] = {Rule(scPARAM_VALUE, F::StringIndex)};
constexpr ParamRule kTagIn[] = {E1(scPARAM_CTRL), E1(scPARAM_STATENO), E1(scPARAM_PARTNERSTATENO)};
constexpr ParamRule kPlayMusic[] = {E1(scPARAM_LOOP), E1(scPARAM_VALUE), E1(scPARAM_VOLUME), E1(scPARAM_FADETIME)};
constexpr ParamRule kStopMusic[] = {E1(scPARAM_FADETIME)};

#undef QM_HITDEF_SHARED_RULES
#undef QM_RULE_L2
#undef QM_RULE_E1
#undef QM_HITDEF_SHARED_L2
#undef QM_HITDEF_SHARED_E1

// The keyword is used only with # and ##, which keep the preprocessor from expanding it; this is
// why the row for NULL works although NULL is itself a macro. `rules` must be the array itself, as
// a pointer would give a wrong count.
#define QM_ROW(keyword, rules) {scCTRL_##keyword, #keyword, rules, sizeof rules / sizeof rules[0]}
#define QM_NONE(keyword) {scCTRL_##keyword, #keyword, kNoRules, 0}

// One row per controller, in number order.
constexpr ControllerRuleRow kControllerRules[] = {
    QM_ROW(AFTERIMAGE, kAfterImage),       QM_ROW(AFTERIMAGETIME, kAfterImageTime),
    QM_ROW(ALLPALFX, kPalFx),              QM_ROW(ANGLEADD, kValueOnly),
    QM_ROW(ANGLEDRAW, kAngleDraw),         QM_ROW(ANGLEMUL, kValueOnly),
    QM_ROW(ANGLESET, kValueOnly),          QM_ROW(APPENDTOCLIPBOARD, kClipboard),
    QM_ROW(ASSERTSPECIAL, kAssertSpecial), QM_ROW(ATTACKDIST, kValueOnly),
    QM_ROW(ATTACKMULSET, kValueOnly),      QM_ROW(BGPALFX, kPalFx),
    QM_ROW(BINDTOPARENT, kBindTo),         QM_ROW(BINDTOROOT, kBindTo),
    QM_ROW(BINDTOTARGET, kBindToTarget),   QM_ROW(CHANGEANIM, kChangeAnim),
    QM_ROW(CHANGEANIM2, kChangeAnim),      QM_ROW(CHANGESTATE, kChangeState),
    QM_NONE(CLEARCLIPBOARD),               QM_ROW(CTRLSET, kValueOnly),
    QM_ROW(DEFENCEMULSET, kValueOnly),     QM_NONE(DESTROYSELF),
    QM_ROW(DISPLAYTOCLIPBOARD, kClipboard), QM_ROW(ENVCOLOR, kEnvColor),
    QM_ROW(ENVSHAKE, kEnvShake),           QM_ROW(EXPLOD, kExplod),
    QM_ROW(EXPLODBINDTIME, kExplodBindTime), QM_ROW(FORCEFEEDBACK, kForceFeedback),
    QM_NONE(FALLENVSHAKE),                 QM_ROW(GAMEMAKEANIM, kGameMakeAnim),
    QM_NONE(GRAVITY),                      QM_ROW(HELPER, kHelper),
    QM_ROW(HITADD, kValueOnly),            QM_ROW(HITBY, kHitBy),
    QM_ROW(HITDEF, kHitDef),               QM_NONE(HITFALLDAMAGE),
    QM_ROW(HITFALLSET, kHitFallSet),       QM_NONE(HITFALLVEL),
    QM_ROW(HITOVERRIDE, kHitOverride),     QM_ROW(HITVELSET, kXyz),
    QM_ROW(LIFEADD, kLifeAdd),             QM_ROW(LIFESET, kValueOnly),
    QM_ROW(MAKEDUST, kMakeDust),           QM_ROW(MODIFYEXPLOD, kExplod),
    QM_NONE(MOVEHITRESET),                 QM_ROW(NOTHITBY, kNotHitBy),
    QM_ROW(NULL, kNull),                   QM_ROW(OFFSET, kXyz),
    QM_ROW(PALFX, kPalFx),                 QM_ROW(PARENTVARADD, kVarSet),
    QM_ROW(PARENTVARSET, kVarSet),         QM_ROW(PAUSE, kPause),
    QM_ROW(PLAYERPUSH, kValueOnly),        QM_ROW(PLAYSND, kPlaySnd),
    QM_ROW(POSADD, kXyz),                  QM_ROW(POSFREEZE, kPosFreeze),
    QM_ROW(POSSET, kXyz),                  QM_ROW(POWERADD, kValueOnly),
    QM_ROW(POWERSET, kValueOnly),          QM_ROW(PROJECTILE, kProjectile),
    QM_ROW(REMOVEEXPLOD, kRemoveExplod),   QM_ROW(REVERSALDEF, kReversalDef),
    QM_ROW(SCREENBOUND, kScreenBound),     QM_ROW(SELFSTATE, kChangeState),
    QM_ROW(SPRPRIORITY, kSprPriority),     QM_ROW(STATETYPESET, kStateTypeSet),
    QM_ROW(SNDPAN, kSndPan),               QM_ROW(STOPSND, kStopSnd),
    QM_ROW(SUPERPAUSE, kSuperPause),       QM_ROW(TARGETBIND, kTargetBind),
    QM_ROW(TARGETDROP, kTargetDrop),       QM_ROW(TARGETFACING, kTargetValue),
    QM_ROW(TARGETLIFEADD, kTargetLifeAdd), QM_ROW(TARGETPOWERADD, kTargetValue),
    QM_ROW(TARGETSTATE, kTargetValue),     QM_ROW(TARGETVELADD, kTargetVel),
    QM_ROW(TARGETVELSET, kTargetVel),      QM_ROW(TRANS, kTrans),
    QM_NONE(TURN),                         QM_ROW(VARADD, kVarSet),
    QM_ROW(VARRANDOM, kVarRandom),         QM_ROW(VARRANGESET, kVarRangeSet),
    QM_ROW(VARSET, kVarSet),               QM_ROW(VELADD, kXyz),
    QM_ROW(VELMUL, kXyz),                  QM_ROW(VELSET, kXyz),
    QM_ROW(WIDTH, kWidth),                 QM_ROW(SETCOMMAND, kSetCommand),
    QM_ROW(ROOTVARADD, kVarSet),           QM_ROW(ROOTVARSET, kVarSet),
    QM_ROW(TAGIN, kTagIn),                 QM_NONE(TAGOUT),
    QM_ROW(PLAYMUSIC, kPlayMusic),         QM_ROW(STOPMUSIC, kStopMusic),
    // Written with their trigger, PERSISTENT and IGNOREHITPAUSE blocks only.
    QM_NONE(REMAPKEY),                     QM_NONE(PUTPIXEL),
    QM_NONE(DRAWLINE),                     QM_NONE(DRAWBOX),
};

#undef QM_NONE
#undef QM_ROW

// Together the two checks stop the build when a row is missing, added or out of order.
// FindControllerRules depends on this, because it looks up a row by its distance from the first
// controller number.
static_assert(sizeof kControllerRules / sizeof kControllerRules[0] == kControllerCount, "one row per controller");
static_assert(RowsNumberedFrom(kControllerRules, kFirstController), "row i is controller 512 + i");

// ---- value forms -------------------------------------------------------------------

bool IsWordToken(const ScriptToken& token) {
    // Some words of the value lists are also trigger names, and the lexer gives those a keyword
    // kind of their own. Testing for identifiers alone would reject them.
    return token.IsKind(kLexIdentifier) || IsTriggerKeywordToken(token.kind);
}

bool CompileExpression(TokenCursor& cursor) { return CompileLogicalOr(cursor); }

// `count` expressions separated by commas.
bool CompileExactly(TokenCursor& cursor, int count) {
    // Tokens after the last expression are not looked at: for `1,2,3` and a count of 2 this
    // returns true with the cursor on the second comma. The caller has to check that the line is
    // used up.
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !cursor.Accept(kLexComma)) return false;
        if (!CompileExpression(cursor)) return false;
    }
    return true;
}

// One to `most` expressions; a comma must be followed by a value.
bool CompileUpTo(TokenCursor& cursor, int most) {
    if (!CompileExpression(cursor)) return false;
    // The limit is tested before the comma is taken, so a surplus comma stays at the cursor as
    // leftover input.
    for (int i = 1; i < most && cursor.Accept(kLexComma); ++i)
        if (!CompileExpression(cursor)) return false;
    return true;
}

// One to `most` expressions; the first may be followed by a comma and nothing else.
bool CompileTrailing(TokenCursor& cursor, int most) {
    // With `most` 3, `10` and `10,` push one value and `10,20,30` pushes three. `10,20,` fails,
    // because after the first comma the strict rule of CompileUpTo applies.
    if (!CompileExpression(cursor)) return false;
    if (!cursor.Accept(kLexComma)) return true;
    if (cursor.AtEnd()) return true;
    return CompileUpTo(cursor, most - 1);
}

bool CompileS13(TokenCursor& cursor) {
    if (!CompileExpression(cursor)) return false;
    if (!cursor.Accept(kLexComma)) return true;
    // A comma after the first value commits the line to two more, so `1,2` fails and `1,2,3`
    // passes.
    return CompileExactly(cursor, 2);
}

// There is no upper limit on the count, but each comma must be followed by an expression.
bool CompileList(TokenCursor& cursor) {
    do {
        if (!CompileExpression(cursor)) return false;
    } while (cursor.Accept(kLexComma));
    return true;
}

// The value of `word` in the rule's list, or false.
bool LookupRuleWord(const ParamRule& rule, const std::string& word, int32_t& value) {
    // Tested before the list, so it refuses DEFAULT even when the list contains it and even when
    // the rule has a value for unknown words.
    if ((rule.options & kRuleNoDefaultWord) && word == "DEFAULT") return false;
    for (size_t i = 0; i < rule.wordCount; ++i) {
        if (word != rule.words[i].word) continue;
        value = rule.words[i].value;
        return true;
    }
    // kRuleNoValue is the mark for "no fallback", so it cannot be used as the value of a word.
    if (rule.value == kRuleNoValue) return false;
    value = rule.value;
    return true;
}

void EmitRuleInt(const ParamRule& rule, int32_t value) {
    // The difference shows for 0 and 1: EmitPushInt writes 0 as one word, the fixed form as an
    // opcode and a 0. The option keeps the length of the push the same for all words.
    if (rule.options & kRulePushInt16)
        EmitPushInt16(value);
    else
        EmitPushInt(value);
}

bool CompileWord(TokenCursor& cursor, const ParamRule& rule) {
    if (cursor.AtEnd()) {
        // An empty value is an error unless the rule names a value for it, as HELPERTYPE and the
        // ASSERTSPECIAL flags do.
        if (rule.emptyValue == kRuleNoValue) return false;
        EmitRuleInt(rule, rule.emptyValue);
        return true;
    }
    int32_t value = 0;
    if (!IsWordToken(cursor.Current()) || !LookupRuleWord(rule, cursor.Current().text, value)) return false;
    // Must come before Advance, since it reads the text of the current token.
    if (rule.options & kRuleTraceState) std::printf("scFUNC_PUSH_STATE(%c)\n", cursor.Current().text[0]);
    cursor.Advance();
    EmitRuleInt(rule, value);
    return true;
}

bool CompileAnimType(TokenCursor& cursor, const ParamRule& rule) {
    if (!IsWordToken(cursor.Current())) return false;
    const std::string& word = cursor.Current().text;
    // HEAVY is answered from the rule before the table is asked. kRuleNoValue as the fallback
    // makes an unknown word recognisable on the next line.
    int32_t value = word == "HEAVY" ? rule.value : KeywordValueOr(kAnimTypeWords, word.c_str(), kRuleNoValue);
    if (value == kRuleNoValue) return false;
    cursor.Advance();
    EmitPushInt(value);
    return true;
}

// The bits of every letter of `word` in `table`; false on a letter outside it.
template <size_t N>
bool LetterBits(const std::string& word, const KeywordValue (&table)[N], const char* excluded, int32_t& bits) {
    // Bits are joined with OR, so a repeated letter changes nothing. An empty word gives 0 and
    // succeeds, so callers that need a letter must check the length first.
    bits = 0;
    for (char c : word) {
        // The table lookup expects a C string, so each letter is wrapped with a terminator.
        const char letter[2] = {c, 0};
        const int32_t bit = KeywordValueOr(table, letter, 0);
        // 0 doubles as "not in the table", so no letter in these tables may have the value 0.
        // `excluded` bars letters that the table knows but this parameter does not take.
        if (bit == 0 || (excluded && std::strchr(excluded, c))) return false;
        bits |= bit;
    }
    return true;
}

// A two-letter attribute word: class letter plus kind letter; later letters ignored.
bool AttrPairBits(const ScriptToken& token, bool allowAFirst, int32_t& bits) {
    // The length test is needed because LetterBits accepts an empty string: a single letter would
    // otherwise pass with no kind at all.
    if (!IsWordToken(token) || token.text.size() < 2) return false;
    int32_t first = 0, second = 0;
    // Without kRuleAttrAFirst an A in first place is refused, as in the ATTR of HITDEF, while in
    // second place it is looked up like any other letter.
    if (!LetterBits(token.text.substr(0, 1), kHitAttrClassBits, allowAFirst ? nullptr : "A", first)) return false;
    if (!LetterBits(token.text.substr(1, 1), kHitAttrKindBits, nullptr, second)) return false;
    // The sum equals the union of the bits only as long as the class and kind tables share none.
    bits = first + second;
    return true;
}

// Pushes one integer for the state letters and then one for each attribute, so a state word with
// two attributes gives three pushes. An empty line gives the single value of the rule.
bool CompileHitSet(TokenCursor& cursor, const ParamRule& rule) {
    if (cursor.AtEnd()) {
        EmitPushInt(rule.emptyValue);
        return true;
    }
    int32_t states = 0;
    if (cursor.IsKind(kLexComma)) {
        // The comma is not consumed here: `states` stays 0 and the loop below takes the comma as
        // the one before the first attribute.
        if (!(rule.options & kRuleCommaIsEmpty)) return false;
    } else {
        if (!IsWordToken(cursor.Current()) || !LetterBits(cursor.Current().text, kHitStateTypeBits, nullptr, states))
            return false;
        cursor.Advance();
    }
    EmitPushInt(states);
    while (cursor.Accept(kLexComma)) {
        int32_t bits = 0;
        // The words pushed so far remain in the block when an attribute fails; dropping them is
        // left to the caller.
        if (!AttrPairBits(cursor.Current(), (rule.options & kRuleAttrAFirst) != 0, bits)) return false;
        cursor.Advance();
        EmitPushInt(bits);
    }
    return true;
}

bool CompileHitFlags(TokenCursor& cursor, const ParamRule& rule) {
    if (cursor.AtEnd()) {
        // With no value in the rule, the empty line succeeds and adds no code, so a true result
        // does not prove that something was pushed.
        if (rule.emptyValue != kRuleNoValue) EmitPushInt(rule.emptyValue);
        return true;
    }
    // The one option does two things: it admits the letter P and allows a plus or minus after the
    // word. Guard flags have neither.
    const bool hitFlag = (rule.options & kRuleHitFlagP) != 0;
    int32_t bits = 0;
    if (!IsWordToken(cursor.Current()) || !LetterBits(cursor.Current().text, kHitFlagLetters, hitFlag ? nullptr : "P", bits))
        return false;
    cursor.Advance();
    // At most one sign is taken. A second one stays at the cursor as leftover input.
    if (hitFlag && cursor.Accept(kLexPlus))
        bits += kHitFlagPlusBit;
    else if (hitFlag && cursor.Accept(kLexMinus))
        bits += kHitFlagMinusBit;
    EmitPushInt(bits);
    return true;
}

// An S or F before a number: the source flag it stands for, or the default. False for a
// letter the rule does not know.
bool ReadSourcePrefix(TokenCursor& cursor, const SourcePrefix& prefix, int32_t& flag) {
    // The default is set first, so the early return for anything but a lone S or F already has the
    // right answer and leaves the cursor on the value.
    flag = prefix.defaultFlag;
    const ScriptToken& token = cursor.Current();
    if (!token.IsKind(kLexIdentifier) || (token.text != "S" && token.text != "F")) return true;
    // Copied out before the cursor moves, as `token` refers to the current token.
    const char letter = token.text[0];
    // With kCommonUnlessS an S selects the own data and an F is refused; with kOwnUnlessFOnly it
    // is F for the common data and S that is refused.
    if (letter == prefix.commonLetter)
        flag = kSourceCommonData;
    else if (letter == prefix.ownLetter)
        flag = kSourceOwnData;
    else
        return false;
    cursor.Advance();
    return true;
}

bool CompileSourced(TokenCursor& cursor, const ParamRule& rule) {
    int32_t flag = 0;
    if (!ReadSourcePrefix(cursor, rule.prefix, flag) || !CompileExpression(cursor)) return false;
    // The flag follows the value in the code although its letter stands before it in the text, so
    // it has to be held until the expression is compiled.
    EmitPushInt(flag);
    return true;
}

bool CompileSoundPair(TokenCursor& cursor, const ParamRule& rule) {
    // The flag lands between the two numbers: for a HITSOUND of S before `5, 0` the pushes are 5,
    // the own data flag and 0.
    return CompileSourced(cursor, rule) && cursor.Accept(kLexComma) && CompileExpression(cursor);
}

bool CompileSoundOptional(TokenCursor& cursor, const ParamRule& rule) {
    if (!CompileSourced(cursor, rule)) return false;
    // The comma is consumed before the end test, so `5` and `5,` compile to the same code.
    if (!cursor.Accept(kLexComma) || cursor.AtEnd()) return true;
    return CompileExpression(cursor);
}

bool CompilePriority(TokenCursor& cursor) {
    if (!CompileExpression(cursor)) return false;
    // The number may stand alone, and then no type is pushed. After a comma a known type word is
    // required, so a trailing comma fails.
    if (!cursor.Accept(kLexComma)) return true;
    if (!IsWordToken(cursor.Current())) return false;
    const int32_t value = KeywordValueOr(kPriorityTypeWords, cursor.Current().text.c_str(), kRuleNoValue);
    if (value == kRuleNoValue) return false;
    cursor.Advance();
    EmitPushInt(value);
    return true;
}

bool CompileBindPos(TokenCursor& cursor) {
    // Both coordinates are required here, unlike the POS of BINDTOPARENT and BINDTOROOT, where one
    // is enough.
    if (!CompileExactly(cursor, 2)) return false;
    // If the comma is followed by something that is not a word, the result is still true and the
    // cursor stays there; the caller sees the leftover tokens.
    if (!cursor.Accept(kLexComma) || !IsWordToken(cursor.Current())) return true;
    // An unknown word is not an error but maps to kBindPosOther, and the 16-bit form is used for
    // every word.
    EmitPushInt16(KeywordValueOr(kBindPosWords, cursor.Current().text.c_str(), kBindPosOther));
    cursor.Advance();
    return true;
}

bool CompileWidthPair(TokenCursor& cursor) {
    if (!CompileExpression(cursor)) return false;
    // Both `10` and `10,` fall through to the 0 below, so the code always holds two values: 10 and
    // 0.
    if (cursor.Accept(kLexComma) && !cursor.AtEnd()) return CompileExpression(cursor);
    EmitPushInt(0);
    return true;
}

bool CompileStringIndex(TokenCursor& cursor) {
    // Only a quoted string is accepted; a bare word or an expression fails.
    if (!cursor.IsKind(kLexString)) return false;
    // The code carries the number of the string in the string table, not its text. A negative
    // number means it could not be stored, and the line fails.
    const int index = InternString(cursor.Current().text);
    if (index < 0) return false;
    cursor.Advance();
    EmitPushInt(index);
    return true;
}

void SkipToLineEnd(TokenCursor& cursor) {
    while (!cursor.AtEnd()) cursor.Advance();
}

}  // namespace

const ControllerRuleRow* FindControllerRules(int number) {
    return FindRowByNumber(kControllerRules, kFirstController, number);
}

namespace {

const ParamRule* SearchParamRule(int number, int param) {
    const ControllerRuleRow* row = FindControllerRules(number);
    if (!row) return nullptr;
    // Handled before the search because the rule of kNull has parameter 0, which would match
    // nothing. Every parameter of NULL gets the Skip form, so its values are passed over without
    // being compiled.
    if (row->number == scCTRL_NULL) return &kNull[0];
    for (size_t i = 0; i < row->ruleCount; ++i)
        if (row->rules[i].param == param) return &row->rules[i];
    // A null result covers both cases, an unknown controller and a parameter this controller does
    // not take.
    return nullptr;
}

}  // namespace

// The rules are constant, so the answers of recent questions are kept: a controller's
// parameters come again and again, and HITDEF has a hundred rules to search.
const ParamRule* FindParamRule(int number, int param) {
    // The -1 values mark a slot that has not been used, since real controller and parameter
    // numbers are not negative.
    struct Answer {
        int number = -1, param = -1;
        const ParamRule* rule = nullptr;
    };
    // Kept for the whole run and changed without a lock, so calls must come from one thread.
    static Answer answers[256];
    // Different questions can share a slot: controller 512 with parameter 40 and controller 513
    // with parameter 9 both give 40. They then replace each other, which costs a new search but
    // never gives a wrong rule.
    Answer& a = answers[static_cast<unsigned>(number * 31 + param) & 255u];
    // Both numbers are compared, because the slot alone does not identify the question. A null
    // answer is stored as well, so repeated unknown parameters are also quick.
    if (a.number != number || a.param != param) a = {number, param, SearchParamRule(number, param)};
    // The rule lies in the constant tables and not in the slot, so the pointer stays valid after
    // the slot is reused.
    return a.rule;
}

// Emits code into the current block while it reads, so after false the block may hold part of a
// value and must be dropped or cut back. True means the form was satisfied, not that the line was
// used up.
bool CompileParamValue(TokenCursor& cursor, const ParamRule& rule) {
    switch (rule.form) {
    case F::E1: return CompileExactly(cursor, 1);
    case F::E2: return CompileExactly(cursor, 2);
    case F::E3: return CompileExactly(cursor, 3);
    case F::E4: return CompileExactly(cursor, 4);
    case F::L2: return CompileUpTo(cursor, 2);
    case F::L3: return CompileUpTo(cursor, 3);
    case F::L4: return CompileUpTo(cursor, 4);
    // The number is the largest count of values, the first included; CompileTrailing subtracts one
    // for the rest.
    case F::T2: return CompileTrailing(cursor, 2);
    case F::T3: return CompileTrailing(cursor, 3);
    case F::S13: return CompileS13(cursor);
    case F::List: return CompileList(cursor);
    case F::Word: return CompileWord(cursor, rule);
    case F::AnimType: return CompileAnimType(cursor, rule);
    case F::HitSet: return CompileHitSet(cursor, rule);
    case F::HitFlags: return CompileHitFlags(cursor, rule);
    case F::SoundPair: return CompileSoundPair(cursor, rule);
    case F::SoundOptional: return CompileSoundOptional(cursor, rule);
    case F::Sourced: return CompileSourced(cursor, rule);
    case F::Priority: return CompilePriority(cursor);
    case F::BindPos: return CompileBindPos(cursor);
    case F::WidthPair: return CompileWidthPair(cursor);
    case F::StringIndex: return CompileStringIndex(cursor);
    // Moves to the end of the line so that a check for leftover tokens passes, and emits nothing.
    case F::Skip: SkipToLineEnd(cursor); return true;
    }
    // Reached only by a form without a case above, so a new ValueForm fails every line until it
    // gets one.
    return false;
}
