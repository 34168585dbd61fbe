// ModifyExplodController.cpp -- MODIFYEXPLOD: changes the character's live explods of
// one id (all but sparks and dust for -1), parameter by parameter in a fixed order.
//
// Unlike EXPLOD it mirrors nothing by facing, clamps FACING and VFACING, has no
// LAYER -999, and re-reads no base point (POSTYPE takes effect at the next bound tick).
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ExplodControllers_local.h"
#include "engine/actors/effects/ExplodFactory.h"
#include "engine/actors/scene/FightSceneCore.h"

#include <algorithm>
#include <vector>

namespace {

// ModifyLayer picks one of these for SetLayer: from the UNDER and ONTOP switches, or from the sign
// of LAYER.
constexpr uint8_t kLayerBack = 1;
constexpr uint8_t kLayerMiddle = 2;
constexpr uint8_t kLayerFront = 3;

using Explods = std::vector<Explod*>;

// Hands one parameter's value to f for each collected explod. When GivenValue returns null, f is
// not called at all, so a parameter the line leaves out keeps whatever the explod already had.
template <class F>
void ForGiven(const ControllerParams& p, int32_t id, const Explods& explods, F f) {
    const Value* v = GivenValue(p, id);
    if (!v) return;
    for (Explod* e : explods) f(*e, *v);
}

// Calls f(explod, x, y, both) with the line's first two values; `both` when it gives two.
template <class F>
void ForGivenPair(const ControllerParams& p, int32_t id, const Explods& explods, F f) {
    if (!GivenValue(p, id)) return;
    const float x = p.Float(id, 0, 0.0f);
    // A y of 0 and a missing y look the same in the value itself, so the count is passed along and
    // each caller decides what a lone x does to its y.
    const bool both = p.Count(id) >= 2;
    const float y = p.Float(id, 1, 0.0f);
    for (Explod* e : explods) f(*e, x, y, both);
}

void ModifyAnim(const ControllerParams& p, const Explods& explods) {
    ForGiven(p, scPARAM_ANIM, explods, [&](Explod& e, const Value& v) {
        // The second value of ANIM chooses the art. Any nonzero flag swaps in the fight effects'
        // sprites and animations, and this is done before StartAction so that the action starts
        // with the new art in place.
        const int32_t flag = p.Int(scPARAM_ANIM, 1, 0);
        e.useFightFx = flag;
        if (flag != 0) {
            const ExplodArt art = FightFxArt();
            e.sprites = art.sprites;
            e.animations = art.animations;
        }
        e.StartAction(v.ToInt());
    });
}

// POSTYPE must stay ahead of FACING here, because the FACING step reads the posType that this same
// line may just have changed.
void ModifyPlacement(const ControllerParams& p, const Explods& explods) {
    ForGivenPair(p, scPARAM_POS, explods, [](Explod& e, float x, float y, bool both) {
        e.offset.x = x;
        // A lone x resets y to 0 here, while velocity, acceleration and scale keep the old y: POS
        // 10 gives (10, 0), but VEL 10 on an explod moving at (3, -2) gives (10, -2).
        e.offset.y = both ? y : 0.0f;
    });
    ForGiven(p, scPARAM_POSTYPE, explods,
             [](Explod& e, const Value& v) { e.posType = static_cast<uint8_t>(v.ToInt()); });
    ForGiven(p, scPARAM_FACING, explods, [](Explod& e, const Value& v) {
        int facing = std::clamp(v.ToInt(), -1, 1);
        // For the two player-relative position types the facing is turned by the explod's stored
        // sign. FACING 5 is first clamped to 1 and, with a facingSign of -1, ends as -1; FACING 0
        // stays 0.
        if (e.posType == kExplodPosP1 || e.posType == kExplodPosP2) facing *= static_cast<int>(e.facingSign);
        e.facing = static_cast<int8_t>(facing);
    });
    ForGiven(p, scPARAM_VFACING, explods,
             [](Explod& e, const Value& v) { e.vFacing = static_cast<int8_t>(std::clamp(v.ToInt(), -1, 1)); });
    ForGiven(p, scPARAM_BINDTIME, explods, [](Explod& e, const Value& v) { e.bindTime = v.ToInt(); });
    // VELOCITY wins over VEL by being present, and the two are not mixed: once VELOCITY is on the
    // line, VEL is not read.
    const int32_t velocity = p.Has(scPARAM_VELOCITY) ? scPARAM_VELOCITY : scPARAM_VEL;
    ForGivenPair(p, velocity, explods, [](Explod& e, float x, float y, bool both) {
        e.vel.x = x;
        if (both) e.vel.y = y;
    });
    ForGivenPair(p, scPARAM_ACCEL, explods, [](Explod& e, float x, float y, bool both) {
        e.accel.x = x;
        if (both) e.accel.y = y;
    });
}

void ModifyTimes(const ControllerParams& p, const Explods& explods) {
    ForGiven(p, scPARAM_REMOVETIME, explods, [](Explod& e, const Value& v) { e.removeTime = v.ToInt(); });
    ForGiven(p, scPARAM_SUPERMOVE, explods,
             [](Explod& e, const Value& v) { e.superMove = v.ToInt() != 0 ? 1 : 0; });
    ForGiven(p, scPARAM_SUPERMOVETIME, explods, [](Explod& e, const Value& v) { e.superMoveTime = v.ToInt(); });
    ForGiven(p, scPARAM_PAUSEMOVETIME, explods, [](Explod& e, const Value& v) { e.pauseMoveTime = v.ToInt(); });
    ForGivenPair(p, scPARAM_SCALE, explods, [](Explod& e, float x, float y, bool both) {
        e.scaleX = x;
        if (both) e.scaleY = y;
    });
}

// The steps run from weakest to strongest, since each SetLayer call comes after the one before it:
// ONTOP overrides UNDER, and LAYER overrides both. With UNDER 1 and ONTOP 1, the last layer set is
// the front one.
void ModifyLayer(const ControllerParams& p, const Explods& explods) {
    ForGiven(p, scPARAM_SPRPRIORITY, explods,
             [](Explod& e, const Value& v) { e.SetPriority(ExplodPriority(v.ToInt())); });
    ForGiven(p, scPARAM_UNDER, explods, [](Explod& e, const Value& v) {
        e.under = v.ToInt() != 0 ? 1 : 0;
        e.SetLayer(e.under ? kLayerBack : kLayerMiddle);
    });
    ForGiven(p, scPARAM_ONTOP, explods, [](Explod& e, const Value& v) {
        e.onTop = v.ToInt() != 0 ? 1 : 0;
        e.SetLayer(e.onTop ? kLayerFront : kLayerMiddle);
    });
    // Presence alone is tested here, so a LAYER whose value is none still counts, as 0, and
    // selects the middle layer.
    if (!p.Has(scPARAM_LAYER)) return;
    const Value* v = p.Element(scPARAM_LAYER, 0);
    const int32_t value = v && !v->IsNone() ? v->ToInt() : 0;
    // Only the sign matters: -3 selects the back, 0 the middle and 7 the front. The under and
    // onTop fields are not touched.
    const uint8_t layer = value < 0 ? kLayerBack : value > 0 ? kLayerFront : kLayerMiddle;
    for (Explod* e : explods) e->SetLayer(layer);
}

void ModifyShadow(const ControllerParams& p, const Explods& explods) {
    if (!GivenValue(p, scPARAM_SHADOW)) return;
    int32_t colour = 0;
    const bool coloured = ReadShadowColour(p, colour);
    const FightSceneCore* scene = GetFightScene();
    for (Explod* e : explods) {
        // Without a readable colour the explod takes over the stage's whole shadow record, whereas
        // a given colour replaces the color field and leaves the other settings alone.
        if (coloured) e->shadowSettings.color = colour;
        else if (scene) e->shadowSettings = scene->GetStageSettings().shadow;
    }
}

}  // namespace

// Returns 1 on every path, including when there is no character, no match or no matching explod.
// The explods are collected once, and the steps then share that list of plain pointers, which is
// not kept after the call.
int SctrlModifyExplod(ScriptContext& context) {
    Character* self = context.GetSelf();
    const FightSceneCore* scene = GetFightScene();
    if (!self || !scene) return 1;
    const ControllerParams p(context);
    const Value* id = GivenValue(p, scPARAM_ID);
    Explods explods;
    scene->CollectExplods(*self, id ? id->ToInt() : -1, explods);
    if (explods.empty()) return 1;
    ModifyAnim(p, explods);
    ModifyPlacement(p, explods);
    ModifyTimes(p, explods);
    ModifyLayer(p, explods);
    ModifyShadow(p, explods);
    for (Explod* e : explods) {
        ApplyExplodFlags(p, *e);
        ApplyExplodTrans(p, *e);
    }
    return 1;
}
