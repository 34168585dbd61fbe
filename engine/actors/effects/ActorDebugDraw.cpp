// ActorDebugDraw.cpp -- the collision-box display of an actor: its boxes, its axis and,
// for players and helpers, its name, id and targets.
#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/ActorDraw_local.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sprites/Font.h"
#include "engine/platform/system/EngineControls.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr uint32_t kClsn2Colour = 0x0000C0;  // body boxes: blue
constexpr uint32_t kClsn1Colour = 0xC00000;  // attack boxes: red
constexpr uint32_t kWidthColour = 0xC0C000;  // the push widths: yellow
constexpr uint32_t kAxisColour = 0x00C000;   // the axis cross: green
constexpr int kEdgeWeight = 127;
constexpr int kFillWeight = 255;

struct ScreenPoint {
    int x, y;
};

// Setting the third coordinate to 1 lets the matrix's translation count. Both results are cut to
// whole pixels through SaturatingTrunc, so far-off points end at the int limits, which FillBounds
// has to allow for.
ScreenPoint ToScreen(const Matrix3& m, float x, float y) {
    Vec3 p, out;
    p.Set(x, y, 1.0f);
    m.Transform(out, p);
    return {SaturatingTrunc(out.x), SaturatingTrunc(out.y)};
}

// Takes no colour of its own: the blend mode set just before the call decides how the line looks.
void Line(const Matrix3& m, float x0, float y0, float x1, float y1) {
    const ScreenPoint a = ToScreen(m, x0, y0), b = ToScreen(m, x1, y1);
    DrawLine(a.x, a.y, b.x, b.y);
}

// The box's bounding rectangle, both edges included.
void FillBounds(const ScreenPoint (&p)[4]) {
    // Held in 64 bits because corners can sit at the int limits: left -2147483648 and right
    // 2147483647 give a width of 4294967296, which is cut to 2147483647 below. An ordinary box
    // from 10 to 20 is 11 pixels wide.
    int64_t left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
    // A mirrored or rotated matrix can put the corners in any order, so all four are compared. A
    // rotated box is therefore filled as its upright bounding rectangle, while its outline stays
    // rotated.
    for (const ScreenPoint& q : p) {
        left = std::min<int64_t>(left, q.x);
        right = std::max<int64_t>(right, q.x);
        top = std::min<int64_t>(top, q.y);
        bottom = std::max<int64_t>(bottom, q.y);
    }
    const int64_t limit = INT32_MAX;
    FillRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::min(right - left + 1, limit)),
             static_cast<int>(std::min(bottom - top + 1, limit)));
}

// Every box of a list: four corners each, through view x boxMatrix.
void DrawBoxes(const SharedList<Vec3>& corners, const Matrix3& m, uint32_t colour, int mode) {
    // Testing box + 3 keeps a trailing group of fewer than four corners from being read: 10
    // corners give the boxes at 0 and 4 only. An empty list draws nothing, with no unsigned
    // subtraction to wrap.
    for (size_t box = 0; box + 3 < corners.size(); box += 4) {
        ScreenPoint p[4];
        for (int i = 0; i < 4; ++i) p[i] = ToScreen(m, corners[box + i].x, corners[box + i].y);
        // Mode 2 fills first so that the outline lies over the fill. The edge blend is set again
        // for each box because the fill has replaced it.
        if (mode == 2) {
            SetBlendMode(kBlendAddColor, kFillWeight, colour);
            FillBounds(p);
        }
        SetBlendMode(kBlendAddColor, kEdgeWeight, colour);
        // The modulo closes the outline by joining corner 3 back to corner 0.
        for (int i = 0; i < 4; ++i) DrawLine(p[i].x, p[i].y, p[(i + 1) % 4].x, p[(i + 1) % 4].y);
    }
}

// Null for other kinds of actor, which makes DrawAxis leave out the width line and DrawActorDebug
// leave out the text.
const Character* AsPlayerOrHelper(const Actor& actor) {
    const uint8_t kind = actor.GetKind();
    if (kind != kKindPlayer && kind != kKindHelper) return nullptr;
    return dynamic_cast<const Character*>(&actor);
}

void DrawAxis(const Actor& actor, const Matrix3& m) {
    // Drawn before the cross, so the cross stays visible where the two overlap.
    if (const Character* c = AsPlayerOrHelper(actor)) {
        SetBlendMode(kBlendAddColor, kEdgeWeight, kWidthColour);
        Line(m, c->frontWidth, 0.0f, -c->edgeBack, 0.0f);
    }
    SetBlendMode(kBlendAddColor, kEdgeWeight, kAxisColour);
    // The arms reach one unit each way in the actor's own coordinates, so their length on screen
    // follows the scale in the matrix.
    Line(m, -1.0f, 0.0f, 1.0f, 0.0f);
    Line(m, 0.0f, -1.0f, 0.0f, 1.0f);
}

// "name,id H" (two spaces outside move type H), then "TARGET hitId jugglePoints" for
// each target, one line each below the axis point. The texts are data, never formats.
void DrawDebugText(const Character& c, const Matrix3& m) {
    const FightSceneCore* scene = GetFightScene();
    Font* font = scene ? scene->ActorDebugFont() : nullptr;
    if (!font) return;
    const ScreenPoint axis = ToScreen(m, 0.0f, 0.0f);
    // Takes off half of what the screen has beyond 320 x 240, moving from screen pixels to a
    // centred 320 x 240 area: on a 640-wide screen an axis at x 320 becomes 160.
    const int64_t x = static_cast<int64_t>(axis.x) - (GetScreenWidth() - 320) / 2;
    int64_t y = static_cast<int64_t>(axis.y) - (GetScreenHeight() - 240) / 2;
    const int64_t line = static_cast<int64_t>(font->sizeH) + font->spacingY;
    // The line height is added before drawing, so the first text already sits one line below the
    // axis. With a height of 10 and y at 100, the lines land at 110, 120 and so on. Only the drawn
    // position is clamped; y itself keeps counting.
    const auto draw = [&](const std::string& text) {
        y += line;
        font->DrawCentered(static_cast<int>(std::clamp<int64_t>(x, INT16_MIN, INT16_MAX)),
                           static_cast<int>(std::clamp<int64_t>(y, INT16_MIN, INT16_MAX)), text.c_str());
    };
    draw(c.name + "," + std::to_string(c.id) + (c.moveType == 'H' ? " H" : "  "));
    for (const TargetEntry& t : c.combat.targets)
        draw("TARGET " + std::to_string(t.hitId) + " " + std::to_string(t.jugglePoints));
}

}  // namespace

void DrawActorDebug(Actor& actor) {
    const int mode = GetEngineControls().clsnDisplayMode;
    if (mode != 1 && mode != 2) return;
    SetMaskMode(false);
    // Without a displayed element only the boxes are left out; the axis and text below still
    // appear. Attack boxes come second so they lie over the body boxes.
    if (const AnimElement* element = actor.DisplayedElement()) {
        Matrix3 boxes;
        boxes.Multiply(GetViewMatrix(), actor.boxMatrix);
        DrawBoxes(element->clsn2Corners, boxes, kClsn2Colour, mode);
        DrawBoxes(element->clsn1Corners, boxes, kClsn1Colour, mode);
    }
    Matrix3 axis;
    // The axis and text follow drawMatrix, the one the sprite is drawn with, while the boxes above
    // follow boxMatrix, so the two need separate products with the view.
    axis.Multiply(GetViewMatrix(), actor.drawMatrix);
    DrawAxis(actor, axis);
    if (const Character* c = AsPlayerOrHelper(actor)) DrawDebugText(*c, axis);
}
