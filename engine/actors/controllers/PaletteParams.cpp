// PaletteParams.cpp -- reading the palette effect and after-image blocks of controllers.
#include "engine/actors/controllers/PaletteParams.h"

#include "engine/platform/render/Renderer.h"

#include <algorithm>

namespace {

// The longest trail AFTERIMAGE accepts, in frames.
constexpr int32_t kMaxAfterImageLength = 60;

// The value when the line gives one that is not none, else `fallback`.
int32_t IntUnlessNone(const ControllerParams& p, int32_t id, int32_t fallback) {
    const ::Value* v = p.Element(id, 0);
    return v && !v->IsNone() ? v->ToInt() : fallback;
}

// The array is both input and output: each component's current value is its own fallback, so the
// caller must fill it first. With a limit of 255, a line giving only 300 turns 30, 30, 30 into
// 255, 30, 30.
void ReadClamped(const ControllerParams& p, int32_t id, int32_t hi, int32_t (&values)[3]) {
    for (int k = 0; k < 3; ++k) values[k] = std::clamp(p.Int(id, static_cast<size_t>(k), values[k]), 0, hi);
}

// The result is at least 1, which ReadAfterImageParams relies on when it divides the length by the
// frame gap.
int32_t Gap(const ControllerParams& p, int32_t id, int32_t fallback) {
    const int32_t v = p.Int(id, 0, fallback);
    return v >= 2 ? v : 1;
}

void SetBlend(AfterImageParams& out, int blend, int source, int dest) {
    out.blend = blend;
    out.sourceWeight = source;
    out.destWeight = dest;
}

// The blend of a given TRANS value.
void AfterImageBlendOf(const ControllerParams& p, int32_t alphaId, int32_t trans, AfterImageParams& out) {
    switch (trans) {
    case kTransAdd: SetBlend(out, kBlendAdd, 255, 255); break;
    case kTransAddAlpha:
        // Both ALPHA values are needed here; a single one is ignored and gives 128, 128. The TRANS
        // controller differs: there one ALPHA value is enough and the missing destination becomes
        // 0. Out-of-range pairs are limited, so 300, -5 becomes 255, 0.
        if (p.Count(alphaId) >= 2) {
            SetBlend(out, kBlendAdd, std::clamp(p.Int(alphaId, 0, 0), 0, 255), std::clamp(p.Int(alphaId, 1, 0), 0, 255));
        } else {
            SetBlend(out, kBlendAdd, 128, 128);
        }
        break;
    case kTransAdd1: SetBlend(out, kBlendAdd, 255, 128); break;
    case kTransSub: SetBlend(out, kBlendSub, 255, 255); break;
    default: SetBlend(out, kBlendCopy, 0, 0); break;
    }
}

}  // namespace

PalFX ReadPalFXParams(const ControllerParams& p) {
    PalFX fx;
    fx.time = IntUnlessNone(p, scPARAM_TIME, 1);
    fx.SetAdd(p.Int(scPARAM_ADD, 0, 0), p.Int(scPARAM_ADD, 1, 0), p.Int(scPARAM_ADD, 2, 0));
    fx.SetMul(p.Int(scPARAM_MUL, 0, 256), p.Int(scPARAM_MUL, 1, 256), p.Int(scPARAM_MUL, 2, 256));
    for (int k = 0; k < 3; ++k) fx.sinAdd[k] = p.Float(scPARAM_SINADD, static_cast<size_t>(k), 0.0f);
    const float period = p.Float(scPARAM_SINADD, 3, 1.0f);
    // Written as a test for above 0, so that zero, negative and NaN periods all fall back to 1.
    fx.sinPeriod = period > 0.0f ? period : 1.0f;
    fx.elapsed = 0;
    fx.invertAll = p.Flag(scPARAM_INVERTALL, 0, false) ? 1 : 0;
    fx.color = IntUnlessNone(p, scPARAM_COLOR, 256);
    return fx;
}

bool ReadAfterImageParams(const ControllerParams& p, const AfterImageParamIds& ids, int afterImageMax,
                          AfterImageParams& out) {
    int32_t length = 20;
    if (p.Has(ids.length)) {
        // Three cases differ: no LENGTH keeps 20, a value of type none rejects the block, and a
        // LENGTH present without a first value counts as 0 and is accepted.
        const ::Value* v = p.Element(ids.length, 0);
        if (v && v->IsNone()) return false;
        length = v ? v->ToInt() : 0;
        if (length < 0 || length > kMaxAfterImageLength) return false;
    }
    // Everything is gathered in this local record and copied to the caller at the end. Its initial
    // colour values also serve as the fallbacks for the components the line omits.
    AfterImageParams a;
    // An absent TIME gives 1, but a TIME that is present without a value gives 0.
    a.time = p.Has(ids.time) ? p.Int(ids.time, 0, 0) : 1;
    if (a.time < 0) a.time = -1;
    a.palColor = std::clamp(p.Int(ids.palColor, 0, 256), 0, 256);
    a.palInvertAll = p.Flag(ids.palInvertAll, 0, false) ? 1 : 0;
    ReadClamped(p, ids.palBright, 255, a.palBright);
    ReadClamped(p, ids.palContrast, 256, a.palContrast);
    ReadClamped(p, ids.palPostBright, 255, a.palPostBright);
    ReadClamped(p, ids.palAdd, 255, a.palAdd);
    for (int k = 0; k < 3; ++k) a.palMul[k] = p.Float(ids.palMul, static_cast<size_t>(k), a.palMul[k]);
    a.timeGap = Gap(p, ids.timeGap, 1);
    a.frameGap = Gap(p, ids.frameGap, 4);
    a.transType = p.Has(ids.trans) ? p.Int(ids.trans, 0, 0) : 1;
    if (p.Has(ids.trans)) AfterImageBlendOf(p, ids.alpha, a.transType, a);
    else SetBlend(a, kBlendCopy, 0, 0);
    // The integer division rounds the length down to a whole number of frame gaps, and the setting
    // caps how many. LENGTH 22 with a gap of 4 gives 5 gaps, so 20; with a maximum of 3 it gives
    // 12. A length shorter than one gap gives 0, as does a negative maximum.
    a.length = a.frameGap * std::min(length / a.frameGap, std::max(afterImageMax, 0));
    a.droppedFrames = 0;
    out = a;
    return true;
}
