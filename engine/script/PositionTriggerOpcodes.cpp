// PositionTriggerOpcodes.cpp -- the geometry triggers: a character's place on the stage
// and on the screen, its distances to the screen edges, its nearest opponent, its parent
// and its root, and the camera and screen size.
//
// x grows to the right and y downwards; distances along the facing are positive in
// front of the character. The x distances to the opponent and to the screen edges are
// truncated to whole pixels; the y distances and those to the parent and the root keep
// their fractions. The camera and screen-size triggers read no character: they drop a
// pending redirection with its argument.
#include "converter/ScriptConstantKeys.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/render/Video.h"
#include "engine/script/OpcodeHandlers.h"
#include "engine/script/OpcodeHandlers_local.h"

namespace {

// What RESOLUTIONSIZE reports, whatever the window.
constexpr int32_t kResolutionWidth = 320;
constexpr int32_t kResolutionHeight = 240;
constexpr int32_t kResolutionDepth = 256;

bool InAir(const Character& s) { return s.stateType == 'A'; }

float FrontWidth(const Character& s) {
    return s.GetConstFloat(InAir(s) ? scCONST_SIZE_AIR_FRONT : scCONST_SIZE_GROUND_FRONT);
}

float BackWidth(const Character& s) {
    return s.GetConstFloat(InAir(s) ? scCONST_SIZE_AIR_BACK : scCONST_SIZE_GROUND_BACK);
}

float Facing(const Character& s) { return static_cast<float>(s.facing); }

// Half the logical screen width, in whole pixels.
float HalfScreenWidth() { return static_cast<float>(GetScreenWidth() / 2); }

// A truncated distance times the facing, as an int.
int32_t TruncAlongFacing(float distance, const Character& s) { return WrapMul(SaturatingTrunc(distance), s.facing); }

// The subject's nearest opponent and push read(subject, opponent); none without either.
template <typename Read>
int OpponentTrigger(ScriptContext& c, Read read) {
    Character* s = c.ResolveRedirect();
    const FightSceneCore* scene = GetFightScene();
    const Character* e = s && scene ? scene->NearestEnemy(*s) : nullptr;
    return PushResult(c, e ? read(*s, *e) : Value());
}

// read(subject, other) where `other` is the subject's parent or root while the match
// holds it; none without a subject or once the other is gone.
template <typename Find, typename Read>
int RelativeTrigger(ScriptContext& c, Find find, Read read) {
    Character* s = c.ResolveRedirect();
    const Character* other = s ? find(*s) : nullptr;
    return PushResult(c, other ? read(*s, *other) : Value());
}

const Character* ParentOf(Character& s) { return s.ParentCharacter(); }
const Character* RootOf(Character& s) { return s.RootCharacter(); }

Value AlongFacing(const Character& s, const Character& other) {
    return Value::MakeFloat((other.pos.x - s.pos.x) * Facing(s));
}
Value Below(const Character& s, const Character& other) { return Value::MakeFloat(other.pos.y - s.pos.y); }
Value Zero(const Character&, const Character&) { return Value::MakeFloat(0.0f); }

// A value of the match that no redirection changes.
int UnredirectedTrigger(ScriptContext& c, Value&& result) {
    c.ResetRedirect();
    return PushResult(c, std::move(result));
}

// The opponent's body edge nearest the subject, from the opponent's own widths and facing.
float NearEdgeOf(const Character& s, const Character& e) {
    const bool faceRight = e.facing > 0;
    if (s.pos.x <= e.pos.x) return e.pos.x - (faceRight ? BackWidth(e) : FrontWidth(e));
    return e.pos.x + (faceRight ? FrontWidth(e) : BackWidth(e));
}

}  // namespace

int OpBackEdgeBodyDist(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(SaturatingTrunc(s.BackEdgeDistance())); });
}

int OpFrontEdgeBodyDist(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) {
        const float edge = GetCamera().x + Facing(s) * HalfScreenWidth();
        return Value::MakeInt(TruncAlongFacing(edge - (s.pos.x + Facing(s) * FrontWidth(s)), s));
    });
}

int OpFrontEdgeDist(ScriptContext& c) { return OpFrontEdgeBodyDist(c); }

// The gap between the front of the subject's body and the near side of the opponent's.
int OpP2BodyDistX(ScriptContext& c) {
    return OpponentTrigger(c, [](const Character& s, const Character& e) {
        const float own = s.pos.x + Facing(s) * FrontWidth(s);
        return Value::MakeFloat(static_cast<float>(TruncAlongFacing(NearEdgeOf(s, e) - own, s)));
    });
}

int OpP2DistY(ScriptContext& c) { return OpponentTrigger(c, Below); }

int OpP2DistZ(ScriptContext& c) {
    return SubjectTrigger(c, [](Character&) { return Value::MakeFloat(0.0f); });
}

int OpP2DistX(ScriptContext& c) {
    return OpponentTrigger(c, [](const Character& s, const Character& e) {
        return Value::MakeFloat(static_cast<float>(TruncAlongFacing(e.pos.x - s.pos.x, s)));
    });
}

int OpParentDistX(ScriptContext& c) { return RelativeTrigger(c, ParentOf, AlongFacing); }
int OpParentDistY(ScriptContext& c) { return RelativeTrigger(c, ParentOf, Below); }
int OpParentDistZ(ScriptContext& c) { return RelativeTrigger(c, ParentOf, Zero); }
int OpRootDistX(ScriptContext& c) { return RelativeTrigger(c, RootOf, AlongFacing); }
int OpRootDistY(ScriptContext& c) { return RelativeTrigger(c, RootOf, Below); }
int OpRootDistZ(ScriptContext& c) { return RelativeTrigger(c, RootOf, Zero); }

int OpPosX(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeFloat(s.pos.x - GetCamera().x); });
}

int OpPosY(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeFloat(s.pos.y); });
}

// Also VEL Z: the machine has no depth.
int OpPosZ(ScriptContext& c) {
    return SubjectTrigger(c, [](Character&) { return Value::MakeFloat(0.0f); });
}

// The distance from the left edge of the screen.
int OpScreenPosX(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeFloat(s.pos.x - (GetCamera().x - HalfScreenWidth())); });
}

int OpScreenPosY(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) {
        const FightSceneCore* scene = GetFightScene();
        const float zOffset = scene ? scene->StageZOffset() : 0.0f;
        return Value::MakeFloat((zOffset + s.pos.y) - GetCamera().y);
    });
}

int OpCameraX(ScriptContext& c) { return UnredirectedTrigger(c, Value::MakeFloat(GetCamera().x)); }
int OpCameraY(ScriptContext& c) { return UnredirectedTrigger(c, Value::MakeFloat(GetCamera().y)); }
int OpCameraZ(ScriptContext& c) { return UnredirectedTrigger(c, Value::MakeFloat(0.0f)); }
int OpResolutionSizeX(ScriptContext& c) { return UnredirectedTrigger(c, Value::MakeInt(kResolutionWidth)); }
int OpResolutionSizeY(ScriptContext& c) { return UnredirectedTrigger(c, Value::MakeInt(kResolutionHeight)); }
int OpResolutionSizeZ(ScriptContext& c) { return UnredirectedTrigger(c, Value::MakeInt(kResolutionDepth)); }
