// HitDef.cpp -- what a hit definition's defaults take from the character that makes it.
#include "engine/actors/hits/HitDef.h"

#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptKeywordValues.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/system/ConfigFile.h"

namespace {

// A [Rules] multiplier of the configuration.
float RulesMultiplier(const char* key, float fallback) {
    // The fallback is what the caller already holds, so the setting's own default applies when the
    // configuration has no such key.
    return GetConfig().GetFloat("Rules", key, 0, fallback);
}

}  // namespace

// The constant's second slot holds the number's prefix letter.
void RootSparkDefault(Character& reader, bool guard, int32_t& number, int32_t& common) {
    const Character* root = reader.RootCharacter();
    const Character& c = root ? *root : reader;
    // Number and source are read from the same character, so the spark number stays paired with
    // the sprites it belongs to.
    number = c.GetConstInt(guard ? scCONST_DATA_GUARD_SPARKNO : scCONST_DATA_SPARKNO);
    common = c.GetConstInt(guard ? scCONST_DATA_GUARD_SPARKNO_RES : scCONST_DATA_SPARKNO_RES) == kSparkSourceS ? 0 : 1;
}

HitDefSetting HitDefSettingFor(Character& reader, const ControllerParams& params) {
    HitDefSetting s;
    // Both calls write straight into the setting, replacing its member defaults.
    RootSparkDefault(reader, false, s.sparkNo, s.sparkCommon);
    RootSparkDefault(reader, true, s.guardSparkNo, s.guardSparkCommon);
    s.guardDistance = SaturatingTrunc(reader.GetConstFloat(scCONST_SIZE_ATTACK_DIST));
    // Only the first GETPOWER value matters here, because the guard gain's default is half of the
    // hit gain and uses no multiplier of its own.
    if (!params.Element(scPARAM_GETPOWER, 0))
        s.attackLifeToPowerMul = RulesMultiplier("Default.Attack.LifeToPowerMul", s.attackLifeToPowerMul);
    if (!params.Element(scPARAM_GIVEPOWER, 0))
        s.getHitLifeToPowerMul = RulesMultiplier("Default.GetHit.LifeToPowerMul", s.getHitLifeToPowerMul);
    return s;
}
