// HelperControllers.cpp -- HELPER (a new helper sharing its root's resources, placed by
// position type) and DESTROYSELF.
//
// A root has at most kMaxHelpersPerRoot live helpers; at the limit, as when the match
// can take no more objects this tick, HELPER makes nothing and the state goes on.
#include "converter/ScriptKeywordValues.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Video.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kMaxHelpersPerRoot = 256;

enum HelperPosType : int32_t {
    kHelperPosP2 = 1,
    kHelperPosFront = 2,
    kHelperPosBack = 3,
    kHelperPosLeft = 4,
    kHelperPosRight = 5,
};

// The first value of a line when it gives one that is not none, else null.
const Value* Given(const ControllerParams& p, int32_t id) {
    const Value* v = p.Element(id, 0);
    return v && !v->IsNone() ? v : nullptr;
}

int32_t GivenInt(const ControllerParams& p, int32_t id, int32_t fallback) {
    const Value* v = Given(p, id);
    return v ? v->ToInt() : fallback;
}

// What HELPER reads before it makes the helper.
struct HelperRequest {
    int32_t playerType = kPlayerHelper;
    std::string name;
    int32_t id = 0;
    int32_t posType = 0;
    int32_t posX = 0;  // pixels, truncated
    int32_t posY = 0;
    int32_t facing = 1;
    int32_t stateNo = 0;
    bool keyControl = false;
    bool ownPalette = false;
    int32_t superMoveTime = 0;
    int32_t pauseMoveTime = 0;
};

HelperRequest ReadRequest(const ScriptContext& context, const Character& self) {
    const ControllerParams p(context);
    HelperRequest r;
    if (p.Has(scPARAM_HELPERTYPE) && p.Int(scPARAM_HELPERTYPE, 0, 0) == kHelperTypePlayer) r.playerType = kPlayerTypeHelper;
    if (p.Has(scPARAM_NAME)) r.name = std::string(context.GetString(static_cast<uint16_t>(p.Int(scPARAM_NAME, 0, 0))));
    else r.name = self.name + "'s helper";
    r.id = GivenInt(p, scPARAM_ID, 0);
    r.posType = GivenInt(p, scPARAM_POSTYPE, 0);
    if (p.Count(scPARAM_POS) >= 1) r.posX = p.Int(scPARAM_POS, 0, 0);
    if (p.Count(scPARAM_POS) >= 2) r.posY = p.Int(scPARAM_POS, 1, 0);
    const int32_t facing = p.Int(scPARAM_FACING, 0, 1);
    r.facing = facing == -1 ? -1 : 1;
    r.stateNo = p.Int(scPARAM_STATENO, 0, 0);
    r.keyControl = p.Flag(scPARAM_KEYCTRL, 0, false);
    r.ownPalette = p.Flag(scPARAM_OWNPAL, 0, false);
    r.superMoveTime = p.Int(scPARAM_SUPERMOVETIME, 0, 0);
    r.pauseMoveTime = p.Int(scPARAM_PAUSEMOVETIME, 0, 0);
    return r;
}

void SetUpHelper(Character& helper, const HelperRequest& r) {
    helper.id = r.id;
    helper.playerType = r.playerType;
    helper.name = r.name;
    helper.prevStateNo = 0;
    helper.stateNo = 0;
    helper.runOnce = 0;
    helper.nextStateNo = r.stateNo;
    helper.keyControl = r.keyControl ? 1 : 0;
    helper.superMoveTime = r.superMoveTime;
    helper.pauseMoveTime = r.pauseMoveTime;
    helper.SetOwnPalette(r.ownPalette);
}

float Sum(int64_t a, float b) { return static_cast<float>(a) + b; }

// Position and facing by position type; P2 without an enemy stands as P1.
void PlaceHelper(Character& helper, const Character& self, const HelperRequest& r) {
    const int64_t x = r.posX;
    const int64_t h = GetScreenWidth() / 2;
    const float cx = GetCamera().x;
    const Character* enemy = r.posType == kHelperPosP2 ? self.GetEnemy() : nullptr;
    const int32_t type = r.posType == kHelperPosP2 && !enemy ? 0 : r.posType;
    helper.pos.y = self.pos.y + static_cast<float>(r.posY);
    switch (type) {
    case kHelperPosP2:
        helper.pos.x = enemy->pos.x + static_cast<float>(enemy->facing * x);
        helper.pos.y = enemy->pos.y + static_cast<float>(r.posY);
        helper.facing = enemy->facing * r.facing;
        return;
    case kHelperPosFront:
        helper.pos.x = Sum((h + x) * self.facing, cx);
        break;
    case kHelperPosBack:
        helper.pos.x = cx + static_cast<float>((x - h) * self.facing);
        break;
    case kHelperPosLeft:
        helper.pos.x = Sum(x, cx) - static_cast<float>(h);
        helper.facing = r.facing;
        return;
    case kHelperPosRight:
        helper.pos.x = Sum(x, cx) + static_cast<float>(h);
        helper.facing = r.facing;
        return;
    default:
        helper.pos.x = self.pos.x + static_cast<float>(x * self.facing);
        break;
    }
    helper.facing = r.facing * self.facing;
}

// Each SIZE line given with a first value overrides what the helper copied; the height
// starts at 0.
void ApplySizes(Character& helper, const ControllerParams& p) {
    auto size = [&](int32_t id, float& field) {
        if (Given(p, id)) field = p.Float(id, 0, field);
    };
    auto sizeInt = [&](int32_t id, float& field) {
        if (Given(p, id)) field = static_cast<float>(p.Int(id, 0, 0));
    };
    auto point = [&](int32_t id, float (&field)[2]) {
        if (!Given(p, id)) return;
        field[0] = p.Float(id, 0, field[0]);
        field[1] = p.Float(id, 1, field[1]);
    };
    size(scPARAM_SIZE_XSCALE, helper.scaleX);
    size(scPARAM_SIZE_YSCALE, helper.scaleY);
    sizeInt(scPARAM_SIZE_GROUND_BACK, helper.groundBackWidth);
    sizeInt(scPARAM_SIZE_GROUND_FRONT, helper.groundFrontWidth);
    sizeInt(scPARAM_SIZE_AIR_BACK, helper.airBackWidth);
    sizeInt(scPARAM_SIZE_AIR_FRONT, helper.airFrontWidth);
    helper.height = 0.0f;
    sizeInt(scPARAM_SIZE_HEIGHT, helper.height);
    if (Given(p, scPARAM_SIZE_PROJ_DOSCALE)) helper.projDoScale = p.Flag(scPARAM_SIZE_PROJ_DOSCALE, 0, false) ? 1 : 0;
    point(scPARAM_SIZE_HEAD_POS, helper.headPos);
    point(scPARAM_SIZE_MID_POS, helper.midPos);
    sizeInt(scPARAM_SIZE_SHADOWOFFSET, helper.shadowOffset);
}

int SctrlHelper(ScriptContext& context) {
    Character* self = context.GetSelf();
    FightSceneCore* scene = GetFightScene();
    if (!self || !scene) return 1;
    const HelperRequest request = ReadRequest(context, *self);
    if (scene->NumHelper(*self, 0) >= kMaxHelpersPerRoot || !scene->CanAddPendingObject()) return 1;
    std::unique_ptr<Character> made = self->MakeHelper();
    if (!made) return 1;
    SetUpHelper(*made, request);
    PlaceHelper(*made, *self, request);
    ApplySizes(*made, ControllerParams(context));
    Character* helper = static_cast<Character*>(scene->AddPendingObject(std::move(made)));
    if (!helper) return 1;
    // Runs its state once in the tick it is merged, although it is not yet active.
    helper->runOnce = 1;
    helper->ComputeDrawTransform();
    return 1;
}

// Only a helper removes itself; its hit definition ends at once.
int SctrlDestroySelf(ScriptContext& context) {
    Character* self = context.GetSelf();
    FightSceneCore* scene = GetFightScene();
    if (!self || self->GetKind() != kKindHelper) return 1;
    self->Kill();
    if (scene) scene->DeactivateHitDef(*self);
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_HELPER, SctrlHelper},            // type, name, id, placement, states, sizes
    {scCTRL_DESTROYSELF, SctrlDestroySelf},  // helpers only
};

}  // namespace

void RegisterHelperControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
