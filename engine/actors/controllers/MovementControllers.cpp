// MovementControllers.cpp -- controllers that move a character or change the room it
// takes: velocity, gravity, position, pushing, screen bound, widths, guard distance,
// draw offset and binding to a parent, root or target.
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"

#include <algorithm>
#include <vector>

namespace {

// System variables the movement and the screen clamp read back.
constexpr int kPosFreezeSysVar = 64;
constexpr int kScreenBoundSysVar = 66;
// The landing state a falling character goes to.
constexpr int32_t kLandingState = 52;
// Special states -10 and below keep the frictions when a velocity is set.
constexpr int32_t kLowestFrictionResetState = -9;
// Third value of BINDTOTARGET POS: the target point added to the offset.
constexpr int32_t kBindAtMid = 1;
constexpr int32_t kBindAtHead = 2;

// Calls f(id, value) for each line whose first value is not none, in ascending id order.
template <class F>
void WalkNumbers(const ScriptContext& context, F f) {
    ControllerParams(context).Walk([&](int32_t id, const ParamValueList& list) {
        if (list.Empty() || list.At(0).IsNone()) return;
        f(id, list.At(0).ToFloat());
    });
}

// Keeps the character on the screen and pushes opponents out of it; nothing outside a match.
void PushAfterMove(Character& self) {
    if (FightSceneCore* scene = GetFightScene()) scene->PushPlayer(self);
}

enum class VelocityOp { kSet, kAdd, kMul };

float ApplyOp(VelocityOp op, float current, float value) {
    switch (op) {
    case VelocityOp::kSet: return value;
    case VelocityOp::kAdd: return current + value;
    case VelocityOp::kMul: return current * value;
    }
    return current;
}

// A horizontal velocity brings back the script's frictions (not the overridden ones).
void ResetFrictions(const ScriptContext& context, Character& self) {
    if (context.stateNo < kLowestFrictionResetState) return;
    self.standFriction = self.ScriptConstFloat(scCONST_MOVEMENT_STAND_FRICTION);
    self.crouchFriction = self.ScriptConstFloat(scCONST_MOVEMENT_CROUCH_FRICTION);
}

// Falling in the air at or below the ground lands the character at once.
void LandWhenFalling(ScriptContext& context, Character& self) {
    if (self.vel.y <= 0.0f || self.physics != 'A' || self.pos.y < 0.0f || self.stateNo == kLandingState) return;
    self.nextStateNo = kLandingState;
    context.stateChanged = 1;
}

int RunVelocity(ScriptContext& context, VelocityOp op) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    WalkNumbers(context, [&](int32_t id, float value) {
        if (id == scPARAM_X) {
            self->vel.x = ApplyOp(op, self->vel.x, value);
            ResetFrictions(context, *self);
        } else if (id == scPARAM_Y) {
            self->vel.y = ApplyOp(op, self->vel.y, value);
            if (op != VelocityOp::kSet) LandWhenFalling(context, *self);
        }
    });
    return 1;
}

int SctrlVelSet(ScriptContext& context) { return RunVelocity(context, VelocityOp::kSet); }
int SctrlVelAdd(ScriptContext& context) { return RunVelocity(context, VelocityOp::kAdd); }
int SctrlVelMul(ScriptContext& context) { return RunVelocity(context, VelocityOp::kMul); }

// The position moves by the acceleration in the same tick as the velocity.
int SctrlGravity(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const float yAccel = self->GetConstFloat(scCONST_MOVEMENT_YACCEL);
    self->vel.y += yAccel;
    self->pos.y += yAccel;
    return 1;
}

// X is along the facing.
int SctrlPosAdd(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    WalkNumbers(context, [&](int32_t id, float value) {
        if (id == scPARAM_X) self->pos.x += static_cast<float>(self->facing) * value;
        else if (id == scPARAM_Y) self->pos.y += value;
        else return;
        PushAfterMove(*self);
    });
    return 1;
}

// X is relative to the camera, not to the stage.
int SctrlPosSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    WalkNumbers(context, [&](int32_t id, float value) {
        if (id == scPARAM_X) self->pos.x = GetCamera().x + value;
        else if (id == scPARAM_Y) self->pos.y = value;
        else return;
        PushAfterMove(*self);
    });
    return 1;
}

// VALUE absent or none freezes.
int SctrlPosFreeze(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const Value* value = ControllerParams(context).Element(scPARAM_VALUE, 0);
    const bool freeze = !value || value->IsNone() || value->ToInt() != 0;
    self->sysVars[kPosFreezeSysVar].SetInt(freeze ? 1 : 0);
    return 1;
}

int SctrlPlayerPush(ScriptContext& context) {
    const ControllerParams params(context);
    if (!params.Has(scPARAM_VALUE)) return 0;
    if (Character* self = context.GetSelf()) self->pushEnabled = params.Flag(scPARAM_VALUE, 0, false) ? 1 : 0;
    return 1;
}

// For this tick only (the character's screen-bound timer).
int SctrlScreenBound(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const bool bound = params.Flag(scPARAM_VALUE, 0, false);
    const size_t cameraValues = params.Count(scPARAM_MOVECAMERA);
    const bool cameraX = cameraValues >= 1 && params.Flag(scPARAM_MOVECAMERA, 0, false);
    const bool cameraY = cameraValues >= 2 && params.Flag(scPARAM_MOVECAMERA, 1, false);
    self->SetScreenBound(bound ? 1 : 0, cameraX ? 1 : 0, cameraY ? 1 : 0);
    self->sysVars[kScreenBoundSysVar].SetInt(bound ? 1 : 0);
    return 1;
}

// Front and back widths of one kind, from their bases.
struct WidthPair {
    float front;
    float back;
};

// Bases plus the line's one or two values.
WidthPair WidenedBases(const ControllerParams& params, int32_t id, WidthPair bases) {
    WidthPair out = bases;
    if (params.Count(id) >= 1) out.front = bases.front + params.Float(id, 0, 0.0f);
    if (params.Count(id) >= 2) out.back = bases.back + params.Float(id, 1, 0.0f);
    return out;
}

// For this tick only (the tick puts the widths back to their bases). VALUE, when
// given, sets the player and the edge widths alike and overrides EDGE and PLAYER.
int SctrlWidth(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const bool inAir = self->stateType == 'A';
    const WidthPair edgeBases{self->baseEdgeFront, self->baseEdgeBack};
    const WidthPair playerBases = inAir ? WidthPair{self->airFrontWidth, self->airBackWidth}
                                        : WidthPair{self->groundFrontWidth, self->groundBackWidth};
    WidthPair edge = WidenedBases(params, scPARAM_EDGE, edgeBases);
    WidthPair player = WidenedBases(params, scPARAM_PLAYER, playerBases);
    if (params.Count(scPARAM_VALUE) >= 1) {
        edge = WidenedBases(params, scPARAM_VALUE, edgeBases);
        player = WidenedBases(params, scPARAM_VALUE, playerBases);
    }
    self->frontWidth = player.front;
    self->backWidth = player.back;
    self->edgeFront = edge.front;
    self->edgeBack = edge.back;
    if (FightSceneCore* scene = GetFightScene()) scene->PushAllPlayers();
    return 1;
}

int SctrlAttackDist(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ControllerParams params(context);
    if (self && params.Has(scPARAM_VALUE))
        self->combat.hitDef.guardDistance = params.Int(scPARAM_VALUE, 0, 0);
    return 1;
}

// Lasts until the tick puts the draw offset back to its constant.
int SctrlOffset(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    ControllerParams(context).Walk([&](int32_t id, const ParamValueList& list) {
        const float value = list.Empty() ? 0.0f : list.At(0).ToFloat();
        if (id == scPARAM_X) self->drawOffsetX = self->GetConstFloat(scCONST_SIZE_DRAW_OFFSET_X) + value;
        else if (id == scPARAM_Y) self->drawOffsetY = self->GetConstFloat(scCONST_SIZE_DRAW_OFFSET_Y) + value;
    });
    return 1;
}

// TIME: 1 when absent or none.
int32_t BindTime(const ControllerParams& params) {
    const Value* time = params.Element(scPARAM_TIME, 0);
    return !time || time->IsNone() ? 1 : time->ToInt();
}

// POS x and y; a missing one is 0.
Vec3 BindOffset(const ControllerParams& params) {
    Vec3 offset;
    offset.x = params.Float(scPARAM_POS, 0, 0.0f);
    offset.y = params.Float(scPARAM_POS, 1, 0.0f);
    return offset;
}

// A helper binds to its parent or root, found through its handle each time.
int BindHelperTo(ScriptContext& context, bool toRoot) {
    Character* self = context.GetSelf();
    if (!self || self->GetKind() != kKindHelper) return 1;
    const ControllerParams params(context);
    const int32_t facing = std::clamp(params.Int(scPARAM_FACING, 0, 0), -1, 1);
    Character* target = toRoot ? self->RootCharacter() : self->ParentCharacter();
    if (target) self->SetBind(target, BindTime(params), BindOffset(params), facing);
    return 1;
}

int SctrlBindToParent(ScriptContext& context) { return BindHelperTo(context, false); }
int SctrlBindToRoot(ScriptContext& context) { return BindHelperTo(context, true); }

// Binds to the first live target hit with ID (any when -1); POS's third value adds
// that target's mid or head point, mirrored by its facing.
int SctrlBindToTarget(ScriptContext& context) {
    Character* self = context.GetSelf();
    const FightSceneCore* scene = GetFightScene();
    if (!self || !scene) return 1;
    const ControllerParams params(context);
    std::vector<Character*> targets;
    scene->CollectTargets(*self, params.Int(scPARAM_ID, 0, -1), targets);
    if (targets.empty() || targets.front()->IsDead()) return 1;
    Character& target = *targets.front();
    Vec3 offset = BindOffset(params);
    const int32_t point = params.Int(scPARAM_POS, 2, 0);
    const float* add = point == kBindAtMid ? target.midPos : point == kBindAtHead ? target.headPos : nullptr;
    if (add) {
        offset.x += add[0] * static_cast<float>(target.facing);
        offset.y += add[1];
    }
    self->SetBind(&target, BindTime(params), offset, 0);
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_VELSET, SctrlVelSet},               // X, Y (walk; none skipped)
    {scCTRL_VELADD, SctrlVelAdd},               // X, Y (walk); may land in state 52
    {scCTRL_VELMUL, SctrlVelMul},               // X, Y (walk); may land in state 52
    {scCTRL_GRAVITY, SctrlGravity},             // no parameters
    {scCTRL_POSADD, SctrlPosAdd},               // X, Y (walk), pushing after each
    {scCTRL_POSSET, SctrlPosSet},               // X, Y (walk), pushing after each
    {scCTRL_POSFREEZE, SctrlPosFreeze},         // VALUE (1)
    {scCTRL_PLAYERPUSH, SctrlPlayerPush},       // VALUE; 0 without it
    {scCTRL_SCREENBOUND, SctrlScreenBound},     // VALUE (0), MOVECAMERA (0, 0)
    {scCTRL_WIDTH, SctrlWidth},                 // EDGE, PLAYER, VALUE (one or two values each)
    {scCTRL_ATTACKDIST, SctrlAttackDist},       // VALUE
    {scCTRL_OFFSET, SctrlOffset},               // X, Y (walk)
    {scCTRL_BINDTOPARENT, SctrlBindToParent},   // TIME (1), FACING (0), POS (0, 0)
    {scCTRL_BINDTOROOT, SctrlBindToRoot},       // TIME (1), FACING (0), POS (0, 0)
    {scCTRL_BINDTOTARGET, SctrlBindToTarget},   // TIME (1), ID (-1), POS (0, 0, none)
};

}  // namespace

void RegisterMovementControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
