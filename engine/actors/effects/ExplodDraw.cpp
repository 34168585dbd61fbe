// ExplodDraw.cpp -- drawing an explod: the superpause darkening, the shadow and the
// sprite with its blending and palette effect.
#include "engine/actors/effects/Explod.h"

#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sprites/SpriteArchive.h"
#include "engine/platform/system/EngineSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The AssertSpecial flag that, asserted by any fighter, takes the explods' shadows away.
constexpr uint32_t kAssertNoShadow = 0x4000;
// Tint weights during a superpause: what keeps its colour and what is darkened.
constexpr int kUndarkened = 255;
constexpr int kDarkened = 128;

// Fade of the shadow by height: 1 without a range or with an empty one; 0 for y before
// the range's start, 1 past its end, linear in between.
float ShadowFade(const ShadowParams& shadow, float y) {
    if (!shadow.hasFadeRange) return 1.0f;
    const float start = static_cast<float>(shadow.fadeRange[0]);
    const float end = static_cast<float>(shadow.fadeRange[1]);
    if (end <= start) return 1.0f;
    if (y < start) return 0.0f;
    if (y > end) return 1.0f;
    return (y - start) / (end - start);
}

}  // namespace

const SpriteEntry* Explod::ShownSprite(const AnimElement& element) const {
    // The element holds the sprite of its set's archive; another archive is looked up.
    if (sprites && animations && sprites != animations->sprites) return sprites->Find(element.group, element.image);
    return element.sprite;
}

bool Explod::DrawsShadow(const FightSceneCore& scene) const {
    if (shadowSettings.color == 0 || !GetEngineSettings().drawShadows) return false;
    return (scene.CombinedAssertFlags() & kAssertNoShadow) == 0;
}

void Explod::DrawShadow(const FightSceneCore& scene, const SpriteEntry& sprite) const {
    const float fade = ShadowFade(shadowSettings, pos.y);
    const float strength = static_cast<float>(shadowSettings.intensity) / 256.0f * fade * 255.0f;
    const int intensity = std::clamp(SaturatingTrunc(strength), 0, 255);
    const int weight = (255 - intensity) * (255 - (shadowSettings.color & 0xFF)) / 255;
    // Mirrored about the ground line: y becomes z - yScale x (y - z), then moved by the
    // shadow offset.
    const float z = std::trunc(scene.StageZOffset());
    const float yScale = shadowSettings.yScale;
    Matrix3 mirror;
    mirror.m[4] = -yScale;
    mirror.m[5] = z + yScale * z + shadowOffset;
    Matrix3 matrix;
    matrix.Multiply(mirror, drawMatrix);
    SetBlendMode(kBlendAddColor, weight, 0);
    sprite.DrawTransformed(matrix);
}

int Explod::Draw(SDL_Surface*, int pass) {
    if (pass != GetLayer()) return 0;
    const AnimElement* element = ShownElement();
    const SpriteEntry* sprite = element ? ShownSprite(*element) : nullptr;
    const FightSceneCore* scene = GetFightScene();
    if (!sprite || !scene) return 0;
    const bool superPause = scene->pauseType == kPauseSuperPause;
    if (superPause) {
        const bool exempt = root == scene->superPauseOwner || explodId == kHitSparkExplodId;
        SetTintColor(0, 0, 0);
        SetTintWeights(exempt ? kUndarkened : kDarkened, 0);
    }
    SetMaskMode(true);
    if (DrawsShadow(*scene)) DrawShadow(*scene, *sprite);
    if (transType < 0) element->ApplyBlend();
    else SetBlendMode(transBlend, transDst, static_cast<uint32_t>(transSrc));
    if (palFx.time != 0) {
        PalFXRecolour recolour(sprite->surface, palFx);
        sprite->DrawTransformed(drawMatrix);
    } else {
        sprite->DrawTransformed(drawMatrix);
    }
    SetBlendMode(kBlendCopy, 0, 0);
    if (superPause) SetTintWeights(kDarkened, 0);
    return 0;
}
