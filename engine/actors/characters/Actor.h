// Actor.h -- the base of every object that takes part in the fight logic: characters
// and projectiles.
//
// An actor is a scene object with a placement, a drawing transform, a palette effect,
// its hit-related state and the archives it draws and plays from. The AnimPlayer is the
// actor's own; the sprite archive, animation set and sound archive belong to the root
// character that loaded them and are only borrowed here. The TextParser part holds a
// character's definition file ("section@key" lookups).
#pragma once

#include "engine/actors/effects/AfterImage.h"
#include "engine/actors/effects/PalFX.h"
#include "engine/actors/hits/CombatState.h"
#include "engine/actors/scene/StageSettings.h"
#include "engine/platform/sprites/AnimPlayer.h"
#include "engine/platform/system/GameObject.h"
#include "engine/platform/system/ObjectHandle.h"
#include "engine/platform/render/Matrix3.h"
#include "engine/platform/files/TextParser.h"
#include "engine/platform/render/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>

class AnimationSet;
class SoundArchive;
class SpriteArchive;

// Room of the clipboard text buffer, terminator included (bytes).
inline constexpr size_t kClipboardCapacity = 4096;

class Actor : public GameObject, public TextParser {
public:
    // Kind 0, layer 2, priority 128, id 0, identity matrices, own palette on.
    Actor();
    ~Actor() override;

    int Update(int arg) override = 0;
    // Draws the actor in the pass of its layer: reflection (in the stage's reflection
    // pass), shadow, after-image trail, sprite and the collision-box display. Returns 0.
    int Draw(SDL_Surface* target, int pass) override;
    // Shows the element the animation reached, unless frozen. Returns 0.
    int PostFrame(int arg) override;

    // Counts the get-hit timers of one active tick outside hit pause.
    virtual void TickCounters();
    // drawMatrix and boxMatrix from placement, facing, scales and the displayed
    // element; nothing without an AnimPlayer.
    virtual void ComputeDrawTransform();
    virtual bool IsVisible() const = 0;
    virtual bool CanDrawShadow() const = 0;
    virtual bool CanDrawReflection() const = 0;
    // The hit hooks get the CombatState of the other actor of a hit pair; `mutual` is 1
    // when both hit each other in the same tick. Each returns 0 when nothing happened.
    // CanBeHitBy with `mutual` 1 must refuse every hit it refuses with 0: the hit
    // resolution asks the mutual form only of hits the plain form let through.
    virtual int CanBeHitBy(CombatState* attacker, int mutual) = 0;
    virtual int NotifyHitLanded(CombatState* defender, int mutual) = 0;
    virtual int ApplyHit(CombatState* attacker, int mutual) = 0;
    virtual int CanBeReversedBy(CombatState* reverser, int mutual) = 0;
    virtual int NotifyReversalLanded(CombatState* other, int mutual) = 0;
    virtual int ApplyReversal(CombatState* other, int mutual) = 0;
    virtual bool IsFrozen() const = 0;
    // Advances the animation one tick unless frozen.
    virtual void TickAnimation();

    // A hit event this actor does not act on: returns 0.
    int IgnoreHitEvent(CombatState* other, int mutual);

    // ownPalette := on; paletteOwner := self when on, else the parent.
    void SetOwnPalette(bool on);
    // The blend used for the draw of this tick only.
    void SetTransOverride(int type, int sourceWeight, int destWeight);
    // out[i] := boxMatrix times in[i] for i < count (points as (x, y, 1)).
    void TransformPoints(Vec3* out, const Vec3* in, int count) const;
    // Replaces the animation player (null removes it).
    void SetAnimPlayer(std::unique_ptr<AnimPlayer> player);
    AnimPlayer* GetAnimPlayer() const { return animPlayer.get(); }
    AnimationSet* GetAnimationSet() const { return animations; }
    CombatState& GetCombat() { return combat; }
    // The root of this actor's chain of creators: itself for a root; for others the
    // root held by the running match, or null once it is gone or outside a match.
    Actor* GetRoot();
    // Restarts the after-image history: every frame empty at the current drawMatrix.
    void ResetAfterImages() { afterImageRing.Restart(drawMatrix); }
    // Writes the current frame into the after-image ring (allocated by the first capture):
    // drawMatrix, and the displayed element's sprite with its captured palette unless the
    // player draws from sprites of its own (an empty frame then). Nothing without a player.
    void CaptureAfterImage();
    // The element the player shows: the displayed index, or the first element when the
    // index is out of range; null without a player, an action or elements.
    const AnimElement* DisplayedElement() const;
    // Restarts the history, then takes the whole settings record.
    void SetAfterImageParams(const AfterImageParams& params);
    // Stores `text` cut to kClipboardCapacity - 1 bytes.
    void SetClipboardText(const std::string& text);

    int32_t id = 0;
    Vec3 pos;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float boxScaleX = 1.0f;  // collision-box scale
    float boxScaleY = 1.0f;
    int32_t facing = 1;      // +1 or -1
    float drawAngle = 0.0f;  // radians
    float angleScaleX = 1.0f;
    float angleScaleY = 1.0f;
    uint8_t angleDrawOn = 0;
    float drawOffsetX = 0.0f;  // pixels
    float drawOffsetY = 0.0f;
    Matrix3 drawMatrix;  // sprite transform
    Matrix3 boxMatrix;   // collision-box transform

    ShadowParams shadowParams;
    float shadowOffset = 0.0f;
    uint8_t castsShadow = 1;

    int32_t transOverrideTicks = 0;
    int32_t transOverrideType = 0;
    int32_t transOverrideAlpha[2] = {0, 0};  // source, destination weights

    PalFX palFx;
    uint8_t ownPalette = 0;
    ObjectHandle paletteOwner;  // whose palette effects this actor follows

    CombatState combat;

    AfterImageParams afterImage;
    AfterImageRing afterImageRing;

    std::unique_ptr<AnimPlayer> animPlayer;  // owned
    SpriteArchive* sprites = nullptr;        // the root's
    AnimationSet* animations = nullptr;      // the root's
    SoundArchive* sounds = nullptr;          // the root's

    uint8_t hitCheckPending = 0;
    std::string clipboardText;  // at most kClipboardCapacity - 1 bytes
};
