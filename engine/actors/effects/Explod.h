// Explod.h -- a visual effect object of the match: explods, hit sparks, dust and the
// superpause flash.
//
// An explod is a scene object of kind 4, not an actor: it neither hits nor gets hit. Its
// owner is its parent (the character that made it) and its root the owner's root. It
// plays one action of an animation set (its owner's, or the fight effects'), moves with
// its own velocity and acceleration or follows a base point while bound, and removes
// itself at the end of its animation or of its remove time. The sprite archive and
// animation set are borrowed (from the owner's root or the match); the player is owned.
// Everything it keeps across ticks about other objects is a handle.
#pragma once

#include "engine/actors/effects/PalFX.h"
#include "engine/actors/scene/StageSettings.h"
#include "engine/platform/render/Matrix3.h"
#include "engine/platform/render/Vec3.h"
#include "engine/platform/sprites/AnimPlayer.h"
#include "engine/platform/system/GameObject.h"
#include "engine/platform/system/ObjectHandle.h"

#include <cstdint>
#include <memory>

class AnimationSet;
class Character;
class FightSceneCore;
class SpriteArchive;
struct AnimElement;
struct SpriteEntry;

// Where an explod's position is measured from.
enum ExplodPosType : uint8_t {
    kExplodPosP1 = 0,     // the owner
    kExplodPosP2 = 1,     // the owner's enemy at creation
    kExplodPosFront = 2,  // the screen edge the owner faces
    kExplodPosBack = 3,   // the screen edge behind the owner
    kExplodPosLeft = 4,   // the left screen edge
    kExplodPosRight = 5,  // the right screen edge
};

// removeTime values with a meaning of their own.
inline constexpr int32_t kExplodRemoveNever = -1;
inline constexpr int32_t kExplodRemoveAtAnimEnd = -2;
// transType of the animation's own blending.
inline constexpr int32_t kExplodOwnBlend = -1;

class Explod : public GameObject {
public:
    // Without an owner: its own root, its own palette.
    Explod();
    // Owner and root from `owner`, its draw offsets copied; kind 4, layer 2, priority
    // 256, facing 1, superMove set, every other flag, counter and vector 0.
    explicit Explod(const Character* owner);
    ~Explod() override;

    // The tick: animates unless the pause or the owner's hit pause holds it, moves free
    // or follows its base point, computes the transform and removes itself. Returns 0.
    int Update(int arg) override;
    // Draws in the pass equal to its layer: the shadow, then the displayed element with
    // its blending, darkened during a superpause unless it is the superpause owner's or
    // a hit spark. Leaves the blend at Copy. Returns 0.
    int Draw(SDL_Surface* target, int pass) override;

    // The explod advances this tick: always once its owner is gone; during a pause only
    // with move time left or superMove; then unless the owner is in hit pause (or
    // ignoreHitPause is set).
    bool ShouldAnimate() const;
    // drawMatrix from pos, facing, scale, the owner's draw offsets, the stage's z offset
    // and the displayed element. Without a stage the explod kills itself; without a
    // player nothing happens.
    void UpdateTransform();
    // actionNo := `action`; the player of that action of `animations`, or none when the
    // set does not hold it.
    void StartAction(int32_t action);
    // Makes `enemy` the base of position type P2 (null: none).
    void SetEnemy(const Character* character);
    AnimPlayer* GetAnimPlayer() const { return animPlayer.get(); }
    // The element the player shows: the displayed one, or the first when that index is
    // out of range; null without a player or elements.
    const AnimElement* ShownElement() const;

    Matrix3 drawMatrix;  // sprite transform, rebuilt by UpdateTransform
    ObjectHandle paletteOwner;  // whose palette effects this explod follows
    uint8_t ownPalette = 1;
    SpriteArchive* sprites = nullptr;    // borrowed
    AnimationSet* animations = nullptr;  // borrowed
    float ownerDrawOffsetX = 0.0f;       // pixels, the owner's at creation
    float ownerDrawOffsetY = 0.0f;
    int8_t facing = 1;   // horizontal; EXPLOD stores any value as a signed byte
    int8_t vFacing = 1;  // vertical
    uint8_t posType = kExplodPosP1;
    uint8_t onTop = 0;
    uint8_t under = 0;
    uint8_t removeOnGetHit = 0;  // removed when its owner is hit
    uint8_t ignoreHitPause = 0;
    uint8_t superMove = 1;  // moves during pauses
    Vec3 offset;            // from the base point
    int32_t bindTime = 0;   // ticks bound to the base point; -1 for ever, 0 free
    int32_t randomX = 0;    // jitter ranges, pixels
    int32_t randomY = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int32_t transType = kExplodOwnBlend;  // -1 own, 0 DEFAULT, 1 NONE, 2 ADD, 3 ADDALPHA, 4 ADD1, 5 SUB
    int32_t transBlend = 0;  // a BlendMode
    int32_t transSrc = 0;    // 0..255
    int32_t transDst = 0;
    PalFX palFx;
    float shadowOffset = 0.0f;  // the owner's
    ShadowParams shadowSettings;  // the stage's, with the colour SHADOW may replace
    int32_t actionNo = 0;
    int32_t useFightFx = 0;
    std::unique_ptr<AnimPlayer> animPlayer;  // owned; none removes the explod
    int32_t explodId = 0;
    int32_t removeTime = 0;  // -1 never, -2 at the animation's end, n > 0 ticks left, 0 now
    Vec3 pos;
    Vec3 vel;
    Vec3 accel;
    float facingSign = 1.0f;  // facing of the base character at creation
    int32_t superMoveTime = 0;  // ticks it still moves during a superpause
    int32_t pauseMoveTime = 0;  // ticks it still moves during a pause
    ObjectHandle enemy;         // the owner's enemy at creation

private:
    void Move(bool animate);
    void Remove(bool animate);
    void CountMoveTimes();
    const SpriteEntry* ShownSprite(const AnimElement& element) const;
    bool DrawsShadow(const FightSceneCore& scene) const;
    void DrawShadow(const FightSceneCore& scene, const SpriteEntry& sprite) const;
};
