// Canvas.h -- an 8-bit picture that shapes are painted into, lit and outlined.
//
// Coordinates are floats relative to the canvas origin (the sprite's axis), x to the
// right and y down. A painted pixel keeps its palette index and the id of the part that
// painted it; `Outline` then draws the silhouette's edge and darkens the edges of parts
// that lie behind others, so limbs stay readable where they cross.
#pragma once

#include "content/formats/PcxWriter.h"

#include <cstdint>
#include <vector>

struct Vec2 {
    float x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }

// The unit vector at `degrees` from straight down, positive angles turning forward (+x).
Vec2 Direction(float degrees);

class Canvas {
public:
    Canvas(int width, int height, int originX, int originY);

    // A limb: the round-ended segment from a to b whose radius runs from ra to rb, lit as a
    // cylinder in shades of `ramp` (16 entries). Later parts cover earlier ones.
    void Capsule(Vec2 a, Vec2 b, float ra, float rb, int ramp, int part);
    // A lit ellipse (head, chest, pelvis) turned by `degrees`.
    void Ellipse(Vec2 centre, float rx, float ry, float degrees, int ramp, int part);
    // A glowing shape for effects: brightest on its axis, fading to the ramp's dark end.
    void GlowCapsule(Vec2 a, Vec2 b, float ra, float rb, int ramp, int part);
    void GlowDisc(Vec2 centre, float r, int ramp, int part);
    // A ring of the given thickness, glowing at its middle line.
    void GlowRing(Vec2 centre, float r, float thickness, int ramp, int part);
    // One pixel of palette index `index`.
    void Plot(Vec2 at, uint8_t index, int part);

    // Edge of the silhouette in the outline colour (index 1), and inner edges of parts
    // behind later parts a few shades darker, within their own ramp.
    void Outline();

    // The smallest picture holding every painted pixel (at least 1 x 1), and the origin's
    // place in it as the sprite axis.
    PcxPicture Crop(const std::vector<PcxColor>& palette, int& axisX, int& axisY) const;

    // The whole canvas as a picture, its origin as the axis (portraits of a fixed size).
    PcxPicture Whole(const std::vector<PcxColor>& palette, int& axisX, int& axisY) const;

    bool Empty() const;

private:
    template <typename Shade>
    void Fill(float left, float top, float right, float bottom, int part, Shade shade);

    int width_, height_, originX_, originY_;
    std::vector<uint8_t> pixels_;
    std::vector<int16_t> parts_;  // -1 where nothing is painted
};
