// ProjectileController.cpp -- PROJECTILE: a projectile of the running character's root,
// placed by its position type, with its motion, bounds, final animations, after-images
// and a hit definition read from the same parameter table as HITDEF's.
//
// Each root owns at most kMaxProjectilesPerRoot live projectiles: a script that fires
// every tick cannot grow the match without bound.
#include "converter/ScriptKeywordValues.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/hits/HitDef.h"
#include "engine/actors/hits/Projectile.h"
#include "engine/actors/hits/ProjectileContactLog.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/system/EngineSettings.h"

#include <algorithm>
#include <memory>

namespace {

// Position types.
enum ProjectilePosType : int32_t {
    kPosP1 = 0,
    kPosP2 = 1,
    kPosFront = 2,
    kPosBack = 3,
    kPosLeft = 4,
    kPosRight = 5,
};

constexpr int32_t kMaxTrailLength = 60;  // frames

// TRANS values as the converter writes them.
constexpr int32_t kTransAdd = 2;
constexpr int32_t kTransAddAlpha = 3;
constexpr int32_t kTransAdd1 = 4;
constexpr int32_t kTransSub = 5;
static_assert(kTransWords[2].value == kTransAdd && kTransWords[3].value == kTransAddAlpha &&
                  kTransWords[4].value == kTransAdd1 && kTransWords[5].value == kTransSub,
              "TRANS words");

Vec3 ReadPair(const ControllerParams& p, int32_t id, float x, float y) {
    Vec3 v;
    v.Set(p.Float(id, 0, x), p.Float(id, 1, y), 0.0f);
    return v;
}

void ReadClampedTriple(const ControllerParams& p, int32_t id, int32_t hi, int32_t (&values)[3]) {
    for (size_t k = 0; k < 3; ++k) values[k] = std::clamp(p.Int(id, k, values[k]), 0, hi);
}

int32_t ReadGap(const ControllerParams& p, int32_t id, int32_t fallback) {
    const int32_t v = p.Int(id, 0, fallback);
    return v >= 2 ? v : 1;
}

void SetBlend(AfterImageParams& a, int32_t blend, int32_t source, int32_t dest) {
    a.blend = blend;
    a.sourceWeight = source;
    a.destWeight = dest;
}

void ReadTrailBlend(const ControllerParams& p, AfterImageParams& a) {
    if (!p.Has(scPARAM_AFTERIMAGE_TRANS)) {
        a.transType = 1;
        SetBlend(a, kBlendCopy, 0, 0);
        return;
    }
    a.transType = p.Int(scPARAM_AFTERIMAGE_TRANS, 0, 0);
    switch (a.transType) {
    case kTransAdd: SetBlend(a, kBlendAdd, 255, 255); break;
    case kTransAddAlpha:
        if (p.Count(scPARAM_ALPHA) >= 2)
            SetBlend(a, kBlendAdd, std::clamp(p.Int(scPARAM_ALPHA, 0, 0), 0, 255),
                     std::clamp(p.Int(scPARAM_ALPHA, 1, 0), 0, 255));
        else
            SetBlend(a, kBlendAdd, 128, 128);
        break;
    case kTransAdd1: SetBlend(a, kBlendAdd, 255, 128); break;
    case kTransSub: SetBlend(a, kBlendSub, 255, 255); break;
    default: SetBlend(a, kBlendCopy, 0, 0); break;
    }
}

// The after-image block as AFTERIMAGE reads it, under the AFTERIMAGE.* names; false for
// a LENGTH given without a value or outside 0..60.
bool ReadTrail(const ControllerParams& p, AfterImageParams& out) {
    int32_t length = 20;
    if (p.Has(scPARAM_AFTERIMAGE_LENGTH)) {
        const ::Value* v = p.Element(scPARAM_AFTERIMAGE_LENGTH, 0);
        if (!v || v->IsNone()) return false;
        length = v->ToInt();
        if (length < 0 || length > kMaxTrailLength) return false;
    }
    AfterImageParams a;
    a.time = p.Int(scPARAM_AFTERIMAGE_TIME, 0, 1);
    if (a.time <= -1) a.time = -1;
    a.palColor = std::clamp(p.Int(scPARAM_AFTERIMAGE_PALCOLOR, 0, 256), 0, 256);
    a.palInvertAll = p.Flag(scPARAM_AFTERIMAGE_PALINVERTALL, 0, false) ? 1 : 0;
    ReadClampedTriple(p, scPARAM_AFTERIMAGE_PALBRIGHT, 255, a.palBright);
    ReadClampedTriple(p, scPARAM_AFTERIMAGE_PALCONTRAST, 256, a.palContrast);
    ReadClampedTriple(p, scPARAM_AFTERIMAGE_PALPOSTBRIGHT, 255, a.palPostBright);
    ReadClampedTriple(p, scPARAM_AFTERIMAGE_PALADD, 255, a.palAdd);
    for (size_t k = 0; k < 3; ++k) a.palMul[k] = p.Float(scPARAM_AFTERIMAGE_PALMUL, k, a.palMul[k]);
    a.timeGap = ReadGap(p, scPARAM_AFTERIMAGE_TIMEGAP, 1);
    a.frameGap = ReadGap(p, scPARAM_AFTERIMAGE_FRAMEGAP, 4);
    ReadTrailBlend(p, a);
    a.length = a.frameGap * std::min(length / a.frameGap, std::max(GetEngineSettings().afterImageMax, 0));
    a.droppedFrames = 0;
    out = a;
    return true;
}

void ReadMotion(const ControllerParams& p, Projectile& proj) {
    proj.projAnim = p.Int(scPARAM_PROJANIM, 0, 0);
    proj.hitAnim = p.Int(scPARAM_PROJHITANIM, 0, -1);
    proj.removeAnim = p.Int(scPARAM_PROJREMANIM, 0, -1);
    proj.cancelAnim = p.Int(scPARAM_PROJCANCELANIM, 0, -1);
    proj.vel = ReadPair(p, scPARAM_VELOCITY, 0.0f, 0.0f);
    proj.removeVel = ReadPair(p, scPARAM_REMVELOCITY, 0.0f, 0.0f);
    proj.accel = ReadPair(p, scPARAM_ACCEL, 0.0f, 0.0f);
    proj.velMul = ReadPair(p, scPARAM_VELMUL, 1.0f, 1.0f);
    proj.velMul.z = 1.0f;
    proj.offset = ReadPair(p, scPARAM_OFFSET, 0.0f, 0.0f);
    proj.posType = p.Int(scPARAM_POSTYPE, 0, kPosP1);
}

// Placement by position type; the x motion follows the creator's facing. A position type
// P2 without an enemy places the projectile as P1 does.
void Place(Character& creator, Projectile& proj) {
    const float f = static_cast<float>(creator.facing);
    const float camera = GetCamera().x;
    const float half = static_cast<float>(GetScreenWidth()) / 2.0f;
    const Vec3& o = proj.offset;
    const Character* enemy = proj.posType == kPosP2 ? creator.GetEnemy() : nullptr;
    switch (proj.posType) {
    case kPosP1: proj.pos.Set(creator.pos.x + f * o.x, creator.pos.y + o.y, creator.pos.z); break;
    case kPosP2: {
        const Character& at = enemy ? *enemy : creator;
        proj.pos.Set(at.pos.x + f * o.x, at.pos.y + o.y, at.pos.z);
        break;
    }
    case kPosFront: proj.pos.Set(camera + f * (half + o.x), creator.pos.y + o.y, 0.0f); break;
    case kPosBack: proj.pos.Set(camera + f * (o.x - half), creator.pos.y + o.y, 0.0f); break;
    case kPosLeft: proj.pos.Set(camera - half + f * o.x, creator.pos.y + o.y, 0.0f); break;
    case kPosRight: proj.pos.Set(camera + half + f * o.x, creator.pos.y + o.y, 0.0f); break;
    default: return;
    }
    proj.vel.x *= f;
    proj.removeVel.x *= f;
    proj.accel.x *= f;
    if (proj.posType != kPosP2) proj.facing = creator.facing;
}

void ReadLife(const ControllerParams& p, Character& creator, Projectile& proj) {
    proj.scaleX = p.Float(scPARAM_PROJSCALE, 0, 1.0f);
    proj.scaleY = p.Float(scPARAM_PROJSCALE, 1, 1.0f);
    if (creator.projDoScale) {
        proj.scaleX *= creator.scaleX;
        proj.scaleY *= creator.scaleY;
    }
    proj.removeOnHit = p.Int(scPARAM_PROJREMOVE, 0, 1);
    proj.removeTime = p.Int(scPARAM_PROJREMOVETIME, 0, -1);
    proj.priority = p.Int(scPARAM_PROJPRIORITY, 0, 1);
    proj.hitsLeft = p.Int(scPARAM_PROJHITS, 0, 1);
    proj.missTime = p.Int(scPARAM_PROJMISSTIME, 0, 0);
    proj.SetPriority(std::clamp(p.Int(scPARAM_PROJSPRPRIORITY, 0, 3), -128, 127) + 128);
    proj.edgeBound = p.Int(scPARAM_PROJEDGEBOUND, 0, 40);
    proj.stageBound = p.Int(scPARAM_PROJSTAGEBOUND, 0, 40);
    proj.heightLow = p.Int(scPARAM_PROJHEIGHTBOUND, 0, -GetScreenHeight());
    proj.heightHigh = p.Int(scPARAM_PROJHEIGHTBOUND, 1, 1);
}

void ArmHitDef(const ControllerParams& p, Character& creator, Projectile& proj) {
    Character* root = creator.RootCharacter();
    if (!root) root = &creator;
    CombatState& combat = proj.combat;
    combat.hitOwner = ObjectHandle(root);
    combat.stateJuggleCost = root->combat.stateJuggleCost;
    combat.jugglePoints = root->combat.jugglePoints;
    ReadHitDefParams(combat.hitDef, p, HitDefSettingFor(creator, p));
    combat.hitDef.MarkPresent();
    combat.firstHit = 1;
    combat.boxSource = ObjectHandle(&proj);
}

int SctrlProjectile(ScriptContext& context) {
    Character* self = context.GetSelf();
    FightSceneCore* scene = GetFightScene();
    if (!self || !scene) return 1;
    Character* root = self->RootCharacter();
    if (scene->NumProj(root ? *root : *self, -1) >= kMaxProjectilesPerRoot) return 1;
    const ControllerParams p(context);
    auto proj = std::make_unique<Projectile>(*self);
    const int32_t projId = p.Int(scPARAM_PROJID, 0, 0);
    if (projId > 0) {
        if (ProjectileContactRecord* record = GetProjectileContactLog().FindOrAdd(root ? *root : *self, projId))
            record->Reset();
    }
    ReadMotion(p, *proj);
    proj->creatorFacing = static_cast<float>(self->facing);
    Place(*self, *proj);
    ReadLife(p, *self, *proj);
    proj->id = projId;
    proj->PlayAction(proj->projAnim);
    proj->ComputeDrawTransform();
    AfterImageParams trail;
    if (!ReadTrail(p, trail)) return 0;
    proj->SetAfterImageParams(trail);
    ArmHitDef(p, *self, *proj);
    scene->AddPendingObject(std::move(proj));
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_PROJECTILE, SctrlProjectile},
};

}  // namespace

void RegisterProjectileControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
