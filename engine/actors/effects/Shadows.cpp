// Shadows.cpp -- the shadow and reflection rules and their drawing.
#include "engine/actors/effects/Shadows.h"

#include "converter/ScriptKeywordValues.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/ActorDraw_local.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/render/Matrix3.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/system/EngineSettings.h"

#include <algorithm>
#include <cstdint>

bool ColorOverlayActive() {
    const FightSceneCore* scene = GetFightScene();
    return scene && scene->IsColorOverlayActive();
}

bool ShadowsHiddenByMatch() {
    const FightSceneCore* scene = GetFightScene();
    if (!scene) return false;
    return (scene->CombinedAssertFlags() & scASSERT_GLOBALNOSHADOW) != 0 || scene->IsColorOverlayActive();
}

int StageReflectionIntensity() {
    const FightSceneCore* scene = GetFightScene();
    return scene ? scene->GetStageSettings().reflectionIntensity : 0;
}

int ReflectionPass(int actorLayer) {
    const FightSceneCore* scene = GetFightScene();
    const int stageLayer = scene ? scene->GetStageSettings().reflectionLayer : 0;
    // Outside a match the stage layer counts as 0, so the actor's own layer is returned.
    return stageLayer < 0 ? 0 : actorLayer;
}

namespace {

// Returns how much of the full shadow remains: ShadowWeight turns 1 into no lightening at all and
// 0 into the most.
float ShadowFade(const ShadowParams& shadow, float y) {
    const float nearY = static_cast<float>(shadow.fadeRange[0]);
    const float farY = static_cast<float>(shadow.fadeRange[1]);
    // Equal ends leave no slope to divide by, so they count as no fade.
    if (!shadow.hasFadeRange || nearY == farY) return 1.0f;
    if (y < nearY) return 0.0f;
    if (y >= farY) return 1.0f;
    // Reaching this line means near <= y < far, so the length is positive, but a span shorter than
    // 1 truncates to 0 and needs the guard below. With near -50, far -10 and y -40 the result is
    // 10 / 40 = 0.25.
    const int d = SaturatingTrunc(farY - nearY);
    return d == 0 ? 1.0f : (y - nearY) / static_cast<float>(d);
}

// The line y = zOffset kept where it is while y is scaled by `yScale` about it, then
// moved by shadowOffset: y' = yScale y + zOffset (1 - yScale) + shadowOffset.
void AboutGroundLine(Matrix3& out, const Matrix3& draw, float zOffset, float yScale, float shadowOffset) {
    Matrix3 ground;
    ground.m[4] = yScale;
    // With zOffset 200, yScale -1 and no shadow offset this is 400, so a point at y = 150 lands at
    // 250, as far below the line as it was above.
    ground.m[5] = zOffset - yScale * zOffset + shadowOffset;
    out.Multiply(ground, draw);
}

// Outside a match the ground line falls back to y = 0.
float MatchZOffset() {
    const FightSceneCore* scene = GetFightScene();
    return scene ? scene->StageZOffset() : 0.0f;
}

}  // namespace

int ShadowWeight(const ShadowParams& shadow, float y) {
    // The fade lies in 0..1, so w lies in 0..128. A fade of 0.25 gives 96; with v = 128 the weight
    // is 96 - 128 + 255 = 223, while the same shadow without fading gets 127 and is darker.
    const float w = std::clamp((1.0f - ShadowFade(shadow, y)) * 128.0f, 0.0f, 255.0f);
    // The sum is made in 64 bits so that a very large intensity cannot overflow before it is
    // limited.
    const int64_t v = std::clamp<int64_t>(static_cast<int64_t>(shadow.intensity) + (shadow.color & 0xFF), 0, 255);
    return static_cast<int>(std::clamp<int64_t>(SaturatingTrunc(w) - v + 255, 0, 255));
}

void ReflectionMatrix(Matrix3& out, const Matrix3& draw, float zOffset, float shadowOffset) {
    AboutGroundLine(out, draw, zOffset, -1.0f, shadowOffset);
}

void ShadowMatrix(Matrix3& out, const Matrix3& draw, float zOffset, float yScale, float shadowOffset) {
    // The scale is negated, so a positive yScale lays the shadow on the other side of the ground
    // line: with zOffset 200 and yScale 0.5, y = 100 becomes 250.
    AboutGroundLine(out, draw, zOffset, -yScale, shadowOffset);
}

void DrawActorReflection(Actor& actor) {
    if (!GetEngineSettings().drawShadows || !actor.castsShadow || !actor.CanDrawReflection() || actor.id <= 0)
        return;
    const int intensity = StageReflectionIntensity();
    Matrix3 m;
    ReflectionMatrix(m, actor.drawMatrix, MatchZOffset(), actor.shadowOffset);
    // The first weight shrinks as the intensity grows: an intensity of 64 gives 192. The clamp
    // keeps it within 0..256.
    SetBlendMode(kBlendAdd, 256 - std::clamp(intensity, 0, 256), static_cast<uint32_t>(intensity));
    actor.animPlayer->DrawTransformed(m);
}

void DrawActorShadow(Actor& actor) {
    if (!GetEngineSettings().drawShadows || !actor.CanDrawShadow()) return;
    Matrix3 m;
    ShadowMatrix(m, actor.drawMatrix, MatchZOffset(), actor.shadowParams.yScale, actor.shadowOffset);
    SetBlendMode(kBlendAddColor, ShadowWeight(actor.shadowParams, actor.pos.y), 0);
    actor.animPlayer->DrawTransformed(m);
    // The blend mode outlives the draw call, so it is put back to copying here; otherwise the next
    // draw could inherit the shadow's weight.
    SetBlendMode(kBlendCopy, 0, 0);
}

bool Character::CanDrawShadow() const {
    return (static_cast<uint32_t>(assertFlags) & scASSERT_NOSHADOW) == 0 && !ShadowsHiddenByMatch();
}

// Because the shadow test is included, whatever hides a character's shadow hides its reflection
// too.
bool Character::CanDrawReflection() const { return StageReflectionIntensity() != 0 && CanDrawShadow(); }
