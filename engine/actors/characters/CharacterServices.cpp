// CharacterServices.cpp -- what controllers and triggers ask of a character during a
// tick: animations, sounds, opponents, constants, binding, custom states, screen bound
// and the back-edge distance.
#include "engine/actors/characters/Character.h"

#include "converter/ScriptConstantKeys.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sound/SoundPlayer.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/script/CompiledScript.h"

// ---- Animation

void Character::ChangeAnim(int32_t action, int32_t element) {
    if (!animPlayer || !animations) return;
    const AnimAction* found = animations->FindAction(action);
    // An unknown action leaves the running animation as it is.
    if (found) animPlayer->SetActionAt(found, element);
}

void Character::ChangeAnimFromOwner(int32_t action, int32_t element) {
    // The action number is looked up in the animations of the character whose states this one is
    // in, but it plays on this character's own player.
    const Character* owner = CustomStateOwner();
    if (!animPlayer || !owner || !owner->animations) return;
    const AnimAction* found = owner->animations->FindAction(action);
    if (!found) return;
    animPlayer->SetActionAt(found, element);
    animPlayer->altSprites = sprites;
}

bool Character::HasAnim(int32_t action) const { return animations && animations->HasAction(action); }

// ---- Sounds: the character's channel group is side + 1 (group 0 is the system's).

int Character::PlaySound(int group, int number, int channel, int loops, float volume) const {
    // A helper copies its maker's side, so both share one channel group. Without a sound archive
    // the result is -1.
    return sounds ? sounds->Play(side + 1, group, number, channel, loops, volume) : -1;
}

void Character::StopSound(int channel) const {
    // The leading :: selects the free function; without it the name would mean this method.
    if (sounds) ::StopSound(side + 1, channel);
}

void Character::SetSoundPan(int channel, int left, int right) const {
    if (sounds) SetSoundPanning(side + 1, channel, left, right);
}

bool Character::IsSoundPlaying(int channel) const { return sounds && ::IsSoundPlaying(side + 1, channel); }

// ---- Opponents and partners

namespace {

Character* MatchPlayer(int index) {
    const FightSceneCore* scene = GetFightScene();
    return scene ? scene->GetPlayer(index) : nullptr;
}

}  // namespace

// Team side 1 gets player 1 and team side 2 gets player 0.
Character* Character::GetEnemy() const { return MatchPlayer(2 - teamSide); }
// Partners are players 2 and 3: team side 1 gets 2, team side 2 gets 3. GetEnemyPartner swaps the
// two.
Character* Character::GetPartner() const { return MatchPlayer(teamSide == 1 ? 2 : 3); }
Character* Character::GetEnemyPartner() const { return MatchPlayer(teamSide == 1 ? 3 : 2); }

// recoverTick is the last tick that still allows recovery: 120 gives true at tick 120 and false at
// 121.
bool Character::CanRecover() const { return recoverTick >= GetGameTime(); }

// ---- Constants

namespace {

// DATA.FALL.DEFENCE_MUL as the damage divisor of a falling character: 100 / (v + 100),
// or the sum itself when it is 0 (no division by zero).
float FallDefenceMul(float value) {
    const float sum = value + 100.0f;
    // A value of 0 gives 1, 100 gives 0.5, and -100 gives 0.
    return sum == 0.0f ? sum : 100.0f / sum;
}

}  // namespace

int32_t Character::GetConstInt(int slot) const { return ScriptConstInt(slot); }

float Character::GetConstFloat(int slot) const {
    switch (slot) {
    // The frictions come from the character's own fields, which SetupForRound and MakeHelper fill
    // from the script.
    case scCONST_MOVEMENT_STAND_FRICTION: return standFriction;
    case scCONST_MOVEMENT_CROUCH_FRICTION: return crouchFriction;
    case scCONST_DATA_FALL_DEFENCE_MUL: return FallDefenceMul(ScriptConstFloat(slot));
    default: return ScriptConstFloat(slot);
    }
}

void Character::GetConstValue(int slot, ::Value& out) const {
    switch (slot) {
    case scCONST_MOVEMENT_STAND_FRICTION:
    case scCONST_MOVEMENT_CROUCH_FRICTION:
    case scCONST_DATA_FALL_DEFENCE_MUL:
        // These slots go through GetConstFloat, so both ways of asking give the same number; the
        // raw script constant could differ.
        out.SetFloat(GetConstFloat(slot));
        return;
    default:
        if (script) script->constants.GetValue(slot, out);
        else out.SetNone();
    }
}

// ---- Binding

void Character::SetBind(const Actor* target, int32_t time, const Vec3& offset, int32_t facingMode) {
    bindTarget = ObjectHandle(target);
    // Without a target the old offset and time stay, but ApplyBind clears the time once it finds
    // the handle empty.
    if (!target) return;
    bindOffset = offset;
    bindFacing = facingMode;
    bindTime = time;
}

// Holds the character at its target's position, once per tick and before the states run. Update
// lowers only a positive bindTime afterwards, so a time of 1 holds for one tick, and a negative
// time holds until the target is gone.
void Character::ApplyBind() {
    if (!bindTarget.IsEmpty() && bindTime != 0) {
        const FightSceneCore* scene = GetFightScene();
        const Actor* target = scene && scene->IsObjectAlive(bindTarget) ? scene->ResolveActor(bindTarget) : nullptr;
        if (target) {
            // A mode of 0 keeps the character's own facing, 1 takes the target's and -1 the
            // opposite.
            if (bindFacing != 0) facing = bindFacing * target->facing;
            // The x offset is measured along the target's facing: an offset of 20 from a target at
            // 100 facing -1 gives 80. The y offset is not mirrored.
            pos.x = static_cast<float>(target->facing) * bindOffset.x + target->pos.x;
            pos.y = target->pos.y + bindOffset.y;
            return;
        }
        bindTarget = ObjectHandle();
    } else {
        bindTarget = ObjectHandle();
        bindTime = 0;
    }
    // Reached only when no bind holds, since a held bind has returned above.
    combat.getHit.bound = 0;
}

// ---- Custom states, screen bound, edges

bool Character::IsInOwnStates() const { return customStateOwner.IsEmpty(); }

void Character::SetCustomStateOwner(const Character* owner) { customStateOwner = Handle<Character>(owner); }

void Character::SetScreenBound(uint8_t bound, uint8_t cameraX, uint8_t cameraY) {
    screenBound = bound;
    moveCameraX = cameraX;
    moveCameraY = cameraY;
    // Update counts this down on the next tick the character acts, so the setting has to be made
    // again each tick to stay in force.
    screenBoundTimer = 1;
}

// Distance from the character's back to the screen edge behind it; multiplying by the facing makes
// it work both ways. With a screen width of 320, the camera at 0 and a back width of 15, x = -100
// facing 1 gives -115 - (-160) = 45, and x = 100 facing -1 gives 45 as well. It is negative once
// the back is past the edge.
float Character::BackEdgeDistance() const {
    const float f = static_cast<float>(facing);
    const float back = ScriptConstFloat(stateType == 'A' ? scCONST_SIZE_AIR_BACK : scCONST_SIZE_GROUND_BACK);
    const float half = static_cast<float>(GetScreenWidth() / 2);
    return f * ((pos.x - f * back) - (GetCamera().x - f * half));
}
