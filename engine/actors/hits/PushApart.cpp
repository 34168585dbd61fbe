// PushApart.cpp -- fighters of opposite sides never overlap, and a player bound to the
// screen stays on it.
//
// A character's horizontal extent runs from x - back width to x + front width when it
// faces right (mirrored when it faces left), its vertical extent from y - height to y.
#include "engine/actors/characters/Character.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/sprites/AnimationSet.h"

#include <algorithm>

namespace {

// Overlaps of at most this much are left alone (pixels).
constexpr float kPushTolerance = 0.01f;

struct Extent {
    float left;
    float right;
};

Extent HorizontalExtent(const Character& c) {
    if (c.facing > 0) return {c.pos.x - c.backWidth, c.pos.x + c.frontWidth};
    return {c.pos.x - c.frontWidth, c.pos.x + c.backWidth};
}

bool ScreenBound(const Character& c) {
    return c.GetKind() != kKindHelper && !(c.screenBoundTimer > 0 && c.screenBound == 0);
}

// x kept on the screen: the back edge width from the edge behind the character, the
// front edge width from the edge in front.
float ClampToScreen(const Character& c, float x) {
    const float half = static_cast<float>(GetScreenWidth() / 2);
    const float camera = GetCamera().x;
    const float right = c.facing > 0 ? c.edgeFront : c.edgeBack;
    const float left = c.facing > 0 ? c.edgeBack : c.edgeFront;
    x = std::min(x, camera + half - right);
    return std::max(x, camera - half + left);
}

// The shown element has no body box (an actor without an element still pushes).
bool ShowsNoBody(const Character& c) {
    const AnimElement* element = c.DisplayedElement();
    return element && element->clsn2.empty();
}

bool CanPush(const Character& c) {
    const Extent e = HorizontalExtent(c);
    return e.right > e.left && c.pushEnabled && !ShowsNoBody(c);
}

Character* AsPushable(GameObject* object, const Character& pusher) {
    const uint8_t kind = object->GetKind();
    if (object->IsDead() || (kind != kKindPlayer && kind != kKindHelper) || object == &pusher) return nullptr;
    Character* c = dynamic_cast<Character*>(object);
    if (!c || c->teamSide == pusher.teamSide || c->life < 1 || !CanPush(*c)) return nullptr;
    return c;
}

// The signed overlap of the two extents (negative when they overlap), or 0 when the
// vertical extents miss each other.
float Overlap(const Character& p, const Character& f) {
    const Extent pe = HorizontalExtent(p);
    const Extent fe = HorizontalExtent(f);
    const float l = p.pos.x >= f.pos.x ? pe.left - fe.right : fe.left - pe.right;
    const bool vertical = f.pos.y - f.height <= p.pos.y && f.pos.y >= p.pos.y - p.height;
    return vertical ? l : 0.0f;
}

}  // namespace

bool FightSceneCore::PushPlayer(Character& player) {
    if (player.life <= 0 && player.stateType != 'A') return false;
    if (ScreenBound(player)) player.pos.x = ClampToScreen(player, player.pos.x);
    if (!CanPush(player)) return false;
    bool moved = false;
    for (const auto& object : objects) {
        Character* other = AsPushable(object.get(), player);
        if (!other) continue;
        const float l = Overlap(player, *other);
        if (!(l < -kPushTolerance)) continue;
        float x = player.pos.x >= other->pos.x ? other->pos.x + l : other->pos.x - l;
        if (ScreenBound(*other)) x = ClampToScreen(*other, x);
        other->pos.x = x;
        other->ComputeDrawTransform();
        moved = true;
    }
    return moved;
}

void FightSceneCore::PushAllPlayers() {
    for (int pass = 0; pass < kMaxPushPasses; ++pass) {
        bool moved = false;
        for (size_t i = 0; i < objects.size(); ++i) {
            GameObject* object = objects[i].get();
            if (object->GetKind() != kKindPlayer || object->IsDead()) continue;
            Character* player = dynamic_cast<Character*>(object);
            if (player && PushPlayer(*player)) moved = true;
        }
        if (!moved) return;
    }
}
