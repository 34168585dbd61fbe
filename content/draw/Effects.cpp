// Effects.cpp -- the effect painters.
#include "content/draw/Effects.h"

#include <cmath>

namespace {

// Paints effect frames as layers of glowing shapes straight onto the caller's canvas, around its
// origin. Most painters turn the frame number into a progress from 0 on the first frame to 1 on
// the last, and derive sizes and distances from it; a one-frame animation counts as finished. The
// dart and the bird cycle by frame number instead. Later shapes cover earlier ones, so the order
// of calls matters, and no painter calls Outline.
float Progress(int frame, int frames) { return frames > 1 ? static_cast<float>(frame) / (frames - 1) : 1.0f; }

}  // namespace

void PaintSpark(Canvas& c, int frame, int frames, bool heavy, int ramp) {
    const float t = Progress(frame, frames);
    const float size = heavy ? 26.0f : 17.0f;
    const int rays = heavy ? 10 : 7;
    // The rays lengthen while they thin out: a heavy spark's reach runs from 11.7 to 31.2 and its
    // ray width from 3.52 to 0.96.
    const float reach = size * (0.45f + 0.75f * t);
    const float width = (heavy ? 3.2f : 2.4f) * (1.1f - 0.8f * t);
    for (int i = 0; i < rays; ++i) {
        // Odd rays are turned 14 degrees further and are shorter, which breaks the regular star;
        // the whole star turns 9 degrees a frame.
        const float angle = 360.0f * i / rays + (i % 2 ? 14.0f : 0.0f) + frame * 9.0f;
        const float length = reach * (i % 2 ? 0.65f : 1.0f);
        // The inner ends leave the centre as t grows, up to 35% of the ray's length, so the spark
        // opens in the middle.
        const Vec2 from = Direction(angle) * (length * 0.35f * t);
        c.GlowCapsule(from, Direction(angle) * length, width, 0.6f, ramp, 0);
    }
    if (t < 0.8f) c.GlowDisc({0, 0}, size * 0.45f * (1 - t), ramp, 1);
    if (t > 0.3f) c.GlowRing({0, 0}, reach * 0.8f, 2.0f + 2.0f * (1 - t), ramp, 0);
}

void PaintFlash(Canvas& c, int frame, int frames, int ramp) {
    const float t = Progress(frame, frames);
    // The outer ring grows from radius 8 to 56 while thinning from 12 to 2. The added 2 keeps the
    // thickness, by which GlowRing divides, above 0.
    c.GlowRing({0, 0}, 8 + 48 * t, 10 * (1 - t) + 2, ramp, 0);
    c.GlowRing({0, 0}, 4 + 26 * t, 6 * (1 - t) + 1, ramp, 1);
    if (t < 0.6f) c.GlowDisc({0, 0}, 14 * (1 - t), ramp, 2);
    for (int i = 0; i < 8; ++i) {
        const Vec2 d = Direction(45.0f * i + 22.5f);
        c.GlowCapsule(d * (10 + 30 * t), d * (22 + 52 * t), 2.2f * (1 - t) + 0.6f, 0.5f, ramp, 1);
    }
}

void PaintDart(Canvas& c, int frame, int ramp) {
    // Runs through 0, 2, 4 and repeats; one trail lengthens as the other shortens.
    const float flicker = (frame % 3) * 2.0f;
    c.GlowCapsule({-30 - flicker, -3}, {-6, -1}, 0.8f, 2.4f, ramp, 0);
    c.GlowCapsule({-26 + flicker, 4}, {-6, 1}, 0.8f, 2.2f, ramp, 0);
    c.GlowCapsule({-20, 0}, {12, 0}, 3.0f, 6.5f, ramp, 1);
    c.GlowCapsule({6, 0}, {20, 0}, 5.5f, 1.0f, ramp, 2);
    c.GlowDisc({8, 0}, 4.5f, ramp, 3);
}

void PaintBurst(Canvas& c, int frame, int frames, int ramp) {
    const float t = Progress(frame, frames);
    c.GlowDisc({0, 0}, 12 * (1 - t) + 3, ramp, 0);
    for (int i = 0; i < 6; ++i) {
        const Vec2 d = Direction(60.0f * i + 30.0f * frame);
        c.GlowDisc(d * (6 + 18 * t), 4 * (1 - t) + 1, ramp, 1);
    }
}

void PaintBird(Canvas& c, int frame, int ramp) {
    static const float kBeat[] = {60, 20, -30, 15};  // wing angle above the body line
    const float wing = kBeat[frame % 4];
    const Vec2 shoulder{-2, -2};
    const Vec2 tipFar = shoulder + Direction(-110 + 180 - wing) * 26.0f;
    const Vec2 tipNear = shoulder + Direction(-95 + 180 - wing * 0.8f) * 22.0f;
    // The far wing comes first so the body covers its root, and the near wing last so it covers
    // the body.
    c.GlowCapsule(shoulder, tipFar, 5.0f, 1.2f, ramp, 0);
    c.GlowCapsule({-14, 0}, {-26, -3}, 3.5f, 0.8f, ramp, 1);
    c.GlowCapsule({-14, 0}, {-25, 4}, 3.0f, 0.8f, ramp, 1);
    c.GlowCapsule({-14, 0}, {8, -1}, 6.5f, 5.0f, ramp, 2);
    c.GlowDisc({12, -4}, 4.6f, ramp, 3);
    c.GlowCapsule({15, -4}, {22, -2}, 1.8f, 0.5f, ramp, 4);
    c.GlowCapsule(shoulder, tipNear, 5.5f, 1.4f, ramp, 5);
}

void PaintDust(Canvas& c, int frame, int frames, int ramp) {
    const float t = Progress(frame, frames);
    for (int i = -2; i <= 2; ++i) {
        const float x = i * (6 + 10 * t);
        // i % 2 is -1 for i = -1, which still counts as true, so both odd puffs sit 2 pixels
        // higher.
        c.GlowDisc({x, -4 - 3 * t - (i % 2 ? 2.0f : 0.0f)}, 5 * (1 - t) + 2, ramp, 0);
    }
}
