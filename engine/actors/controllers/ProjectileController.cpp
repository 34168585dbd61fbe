// ProjectileController.cpp -- PROJECTILE: a projectile of the running character's root,
// placed by its position type, with its motion, bounds, final animations, after-images
// and a hit definition read from the same parameter table as HITDEF's.
//
// Each root owns at most kMaxProjectilesPerRoot live projectiles: a script that fires
// every tick cannot grow the match without bound.
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/PaletteParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/hits/HitDef.h"
#include "engine/actors/hits/Projectile.h"
#include "engine/actors/hits/ProjectileContactLog.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"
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

// The after-image block under PROJECTILE's names.
constexpr AfterImageParamIds kProjectileAfterImageIds = {
    scPARAM_AFTERIMAGE_TIME,         scPARAM_AFTERIMAGE_LENGTH,   scPARAM_AFTERIMAGE_PALCOLOR,
    scPARAM_AFTERIMAGE_PALINVERTALL, scPARAM_AFTERIMAGE_PALBRIGHT, scPARAM_AFTERIMAGE_PALCONTRAST,
    scPARAM_AFTERIMAGE_PALPOSTBRIGHT, scPARAM_AFTERIMAGE_PALADD,  scPARAM_AFTERIMAGE_PALMUL,
    scPARAM_AFTERIMAGE_TIMEGAP,      scPARAM_AFTERIMAGE_FRAMEGAP, scPARAM_AFTERIMAGE_TRANS,
    scPARAM_ALPHA,
};

// Each component falls back on its own, so a line giving only x keeps the default y. The z comes
// out as 0.
Vec3 ReadPair(const ControllerParams& p, int32_t id, float x, float y) {
    Vec3 v;
    v.Set(p.Float(id, 0, x), p.Float(id, 1, y), 0.0f);
    return v;
}

// Reads the values as the script gives them, with x pointing forward. It must run before Place,
// which uses the offset and position type and mirrors the x motion.
void ReadMotion(const ControllerParams& p, Projectile& proj) {
    proj.projAnim = p.Int(scPARAM_PROJANIM, 0, 0);
    proj.hitAnim = p.Int(scPARAM_PROJHITANIM, 0, -1);
    proj.removeAnim = p.Int(scPARAM_PROJREMANIM, 0, -1);
    proj.cancelAnim = p.Int(scPARAM_PROJCANCELANIM, 0, -1);
    proj.vel = ReadPair(p, scPARAM_VELOCITY, 0.0f, 0.0f);
    proj.removeVel = ReadPair(p, scPARAM_REMVELOCITY, 0.0f, 0.0f);
    proj.accel = ReadPair(p, scPARAM_ACCEL, 0.0f, 0.0f);
    proj.velMul = ReadPair(p, scPARAM_VELMUL, 1.0f, 1.0f);
    // ReadPair leaves z at 0, which as a factor would wipe out any z motion; 1 is neutral.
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
    // The enemy is looked up for P2 alone; null then selects the creator in the case below.
    const Character* enemy = proj.posType == kPosP2 ? creator.GetEnemy() : nullptr;
    switch (proj.posType) {
    case kPosP1: proj.pos.Set(creator.pos.x + f * o.x, creator.pos.y + o.y, creator.pos.z); break;
    case kPosP2: {
        const Character& at = enemy ? *enemy : creator;
        proj.pos.Set(at.pos.x + f * o.x, at.pos.y + o.y, at.pos.z);
        break;
    }
    // Front and back swap screen sides with the facing. With the camera at 0, half 160, facing -1
    // and offset 10, front gives -170, just past the edge ahead, and back gives 150, just inside
    // the edge behind.
    case kPosFront: proj.pos.Set(camera + f * (half + o.x), creator.pos.y + o.y, 0.0f); break;
    case kPosBack: proj.pos.Set(camera + f * (o.x - half), creator.pos.y + o.y, 0.0f); break;
    // Left and right name fixed screen edges, and only the offset turns with the facing. With the
    // same numbers, left gives -170 and right 150.
    case kPosLeft: proj.pos.Set(camera - half + f * o.x, creator.pos.y + o.y, 0.0f); break;
    case kPosRight: proj.pos.Set(camera + half + f * o.x, creator.pos.y + o.y, 0.0f); break;
    // An unknown type returns before the mirroring too, so position, motion and facing stay as
    // they were on entry.
    default: return;
    }
    // The velocity multiplier is not mirrored: it is a factor without a direction.
    proj.vel.x *= f;
    proj.removeVel.x *= f;
    proj.accel.x *= f;
    if (proj.posType != kPosP2) proj.facing = creator.facing;
}

void ReadLife(const ControllerParams& p, Character& creator, Projectile& proj) {
    proj.scaleX = p.Float(scPARAM_PROJSCALE, 0, 1.0f);
    proj.scaleY = p.Float(scPARAM_PROJSCALE, 1, 1.0f);
    // The creator's scale multiplies the script's: PROJSCALE 0.5 on a creator scaled by 2 gives 1.
    if (creator.projDoScale) {
        proj.scaleX *= creator.scaleX;
        proj.scaleY *= creator.scaleY;
    }
    proj.removeOnHit = p.Int(scPARAM_PROJREMOVE, 0, 1);
    proj.removeTime = p.Int(scPARAM_PROJREMOVETIME, 0, -1);
    proj.priority = p.Int(scPARAM_PROJPRIORITY, 0, 1);
    proj.hitsLeft = p.Int(scPARAM_PROJHITS, 0, 1);
    proj.missTime = p.Int(scPARAM_PROJMISSTIME, 0, 0);
    // Stored as 0..255 with 128 for script priority 0: the default 3 becomes 131, and 200 is
    // clamped to 127 and stored as 255.
    proj.SetPriority(std::clamp(p.Int(scPARAM_PROJSPRPRIORITY, 0, 3), -128, 127) + 128);
    proj.edgeBound = p.Int(scPARAM_PROJEDGEBOUND, 0, 40);
    proj.stageBound = p.Int(scPARAM_PROJSTAGEBOUND, 0, 40);
    proj.heightLow = p.Int(scPARAM_PROJHEIGHTBOUND, 0, -GetScreenHeight());
    proj.heightHigh = p.Int(scPARAM_PROJHEIGHTBOUND, 1, 1);
}

// Hits are credited to the root, while the hit definition's setting comes from the creator, which
// may be a helper. The juggle values are copied at firing, so later changes on the root don't
// reach this projectile.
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
    // The boxes come from the projectile itself, not from the hit owner set above.
    combat.boxSource = ObjectHandle(&proj);
}

int SctrlProjectile(ScriptContext& context) {
    Character* self = context.GetSelf();
    FightSceneCore* scene = GetFightScene();
    if (!self || !scene) return 1;
    Character* root = self->RootCharacter();
    // Checked before anything is read or reset, so a refused shot leaves the contact log as it
    // was. The count is taken on the root, so its helpers share one limit.
    if (scene->NumProj(root ? *root : *self, -1) >= kMaxProjectilesPerRoot) return 1;
    const ControllerParams p(context);
    auto proj = std::make_unique<Projectile>(*self);
    const int32_t projId = p.Int(scPARAM_PROJID, 0, 0);
    // Only positive ids have a contact record. Resetting it keeps contacts of an earlier
    // projectile with the same id from counting for this one.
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
    // On failure the unique_ptr frees the projectile before the scene has seen it.
    if (!ReadAfterImageParams(p, kProjectileAfterImageIds, GetEngineSettings().afterImageMax, trail)) return 0;
    proj->SetAfterImageParams(trail);
    ArmHitDef(p, *self, *proj);
    // Ownership passes to the scene and proj is empty afterwards, so all setup has to come before
    // this.
    scene->AddPendingObject(std::move(proj));
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_PROJECTILE, SctrlProjectile},
};

}  // namespace

void RegisterProjectileControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
