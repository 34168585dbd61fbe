// ExplodPlacement.cpp -- explod base points by position type, and the random jitter.
#include "engine/actors/effects/ExplodPlacement.h"

#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/Explod.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/system/GameRandom.h"

#include <cmath>

namespace {

// pos := (facingSign x offset.x + base.x, base.y + offset.y).
void StandAt(Explod& e, const Vec3& base) {
    // Uses the facingSign stored at placement, so a base that turns round later does not swing a
    // bound explod to its other side. With sign -1, offset 30 and base x 200, x is 170.
    e.pos.x = e.facingSign * e.offset.x + base.x;
    e.pos.y = base.y + e.offset.y;
}

// The mirrored types turn their velocity, acceleration and facing with facingSign.
void MirrorByFacingSign(Explod& e) {
    e.vel.x *= e.facingSign;
    e.accel.x *= e.facingSign;
    // Multiplies instead of assigning, so an explod already facing -1 on a base facing -1 ends up
    // facing 1. A second call would undo the first, which is why this belongs to placement and not
    // to the per-tick follow.
    e.facing = static_cast<int8_t>(e.facing * static_cast<int>(e.facingSign));
}

// The base character of a bound P1 or P2 explod while it is alive, else null.
const Character* LiveBase(const Explod& e) {
    const FightSceneCore* scene = GetFightScene();
    if (!scene) return nullptr;
    const ObjectHandle& base = e.posType == kExplodPosP2 ? e.enemy : e.parent;
    // Null tells FollowBasePoint to leave pos where it was.
    return scene->IsObjectAlive(base) ? scene->ResolveCharacter(base) : nullptr;
}

// (GameRandom modulo r) - r / 2, drawing only for a non-zero range.
float Jitter(int32_t range) {
    // Also keeps the modulo below from dividing by zero.
    if (range == 0) return 0.0f;
    // For a range of 10, remainders 0 to 9 become -5 to 4, so an even range reaches one pixel
    // further to the negative side.
    return static_cast<float>(GameRandom() % range - range / 2);
}

}  // namespace

ExplodFrame CurrentExplodFrame(bool truncateZ) {
    ExplodFrame frame;
    const Camera& camera = GetCamera();
    frame.cameraX = camera.x;
    frame.cameraY = camera.y;
    frame.halfScreen = static_cast<float>(GetScreenWidth() / 2);
    const FightSceneCore* scene = GetFightScene();
    frame.z = scene ? scene->StageZOffset() : 0.0f;
    // UpdateTransform adds the truncated z offset back, so a bound explod needs the same
    // truncation to cancel it exactly. With z 200.6 left whole, the sprite would sit 0.6 pixels
    // off.
    if (truncateZ) frame.z = std::trunc(frame.z);
    return frame;
}

void PlaceNewExplod(Explod& e, const Character& base, const ExplodFrame& f) {
    // Set before the switch because the cases read it, and kept because FollowBasePoint uses it on
    // later ticks.
    e.facingSign = static_cast<float>(base.facing);
    const float h = f.halfScreen;
    switch (e.posType) {
    case kExplodPosP1:
    case kExplodPosP2:
        StandAt(e, base.pos);
        MirrorByFacingSign(e);
        break;
    case kExplodPosFront:
        // Only the edge depends on the facing; the offset is not mirrored. With h 160, camera x 0
        // and offset 10, x is 170 for sign 1 and -150 for sign -1.
        e.pos.x = h * e.facingSign + f.cameraX + e.offset.x;
        e.pos.y = f.cameraY - f.z + e.offset.y;
        break;
    case kExplodPosBack:
        // Here the offset is mirrored too, so a positive one points inward from either edge. With
        // h 160, camera x 0 and offset 10, x is -150 for sign 1 and 150 for sign -1.
        e.pos.x = f.cameraX + e.facingSign * (e.offset.x - h);
        e.pos.y = f.cameraY - f.z + e.offset.y;
        MirrorByFacingSign(e);
        break;
    case kExplodPosLeft:
        e.pos.x = f.cameraX + e.offset.x - h;
        e.pos.y = f.cameraY + e.offset.y - f.z;
        break;
    case kExplodPosRight:
        e.pos.x = f.cameraX + h + e.offset.x;
        e.pos.y = f.cameraY + e.offset.y - f.z;
        break;
    default:
        e.pos.x = e.pos.y = 0.0f;
        break;
    }
}

void FollowBasePoint(Explod& e, const ExplodFrame& f) {
    const float h = f.halfScreen;
    switch (e.posType) {
    case kExplodPosP1:
    case kExplodPosP2:
        if (const Character* base = LiveBase(e)) StandAt(e, base->pos);
        break;
    case kExplodPosFront:
        e.pos.x = h * e.facingSign + e.offset.x + f.cameraX;
        e.pos.y = f.cameraY + e.offset.y - f.z;
        break;
    case kExplodPosBack:
        e.pos.x = (e.offset.x - h) * e.facingSign + f.cameraX;
        e.pos.y = f.cameraY + e.offset.y - f.z;
        break;
    case kExplodPosLeft:
    case kExplodPosRight: {
        const float edge = e.posType == kExplodPosLeft ? -h : h;
        // Each part is truncated before the sum: camera 10.6, offset 3.7 and edge 160 give 173,
        // not 174.3.
        e.pos.x = std::trunc(f.cameraX) + std::trunc(e.offset.x) + edge;
        e.pos.y = std::trunc(f.cameraY) + std::trunc(e.offset.y) - f.z;
        break;
    }
    default:
        break;
    }
}

void JitterExplod(Explod& e) {
    // Must follow FollowBasePoint: where that has just rewritten pos, the jitter scatters around
    // the base point instead of adding up from tick to tick.
    e.pos.x += Jitter(e.randomX);
    e.pos.y += Jitter(e.randomY);
}
