// ExplodControllers_local.h -- parameter readings that EXPLOD and MODIFYEXPLOD share.
//
// A parameter counts as given when its line gives a first value that is not none; an
// explod parameter that is not given keeps the explod's value.
#pragma once

#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/effects/Explod.h"

#include <cstdint>

// The first value of a given parameter, else null.
inline const Value* GivenValue(const ControllerParams& p, int32_t id) {
    const Value* v = p.Element(id, 0);
    return v && !v->IsNone() ? v : nullptr;
}

// SPRPRIORITY clamped to -128..127; the draw priority is that plus 128.
int ExplodPriority(int32_t sprPriority);

// The SHADOW colour: one value r gives r x 65536, three give r x 65536 + g x 256 + b,
// two give 0. False (colour untouched) when r is negative.
bool ReadShadowColour(const ControllerParams& p, int32_t& colour);

// TRANS (when given) and its ALPHA: the type and the blend fields it implies; DEFAULT
// keeps the blend fields.
void ApplyExplodTrans(const ControllerParams& p, Explod& explod);

// The OWNPAL, REMOVEONGETHIT and IGNOREHITPAUSE flags, each when given.
void ApplyExplodFlags(const ControllerParams& p, Explod& explod);

// MODIFYEXPLOD (ModifyExplodController.cpp).
int SctrlModifyExplod(ScriptContext& context);
