// Canvas.cpp -- painting, lighting and outlining of generated sprites.
#include "content/draw/Canvas.h"

#include "content/draw/Palette.h"

#include <algorithm>
#include <cmath>

namespace {

// Paints shapes into two buffers of the same size, one holding palette indices and one holding the
// id of the part that painted each pixel. The shape methods hand a bounding box and a shading
// function to Fill, which visits the pixels and writes both buffers; Plot writes its single pixel
// directly. Index 0 means unpainted throughout. Outline reads both buffers, so it belongs after
// the last part is painted, and Crop or Whole then copies the result out with the origin as the
// axis.
constexpr float kPi = 3.14159265f;

// Light from the upper front, towards the viewer.
constexpr float kLightX = -0.42f, kLightY = -0.58f, kLightZ = 0.70f;

// The shade (0..15) of a surface point whose normal is (nx, ny, nz).
int LitShade(float nx, float ny, float nz) {
    // The light vector is very nearly of unit length, so for a unit normal the product is a
    // cosine. Surfaces turned away clamp to 0 and keep the 0.18 of ambient light: 0.18 * 15 + 0.5
    // truncates to shade 3. A normal straight at the viewer gives 0.18 + 0.82 * 0.70 = 0.754,
    // shade 11.
    const float lambert = std::max(0.0f, nx * kLightX + ny * kLightY + nz * kLightZ);
    const float light = 0.18f + 0.82f * lambert;
    return std::clamp(static_cast<int>(light * 15.0f + 0.5f), 0, 15);
}

struct Segment {
    float t, distance;  // where along a..b the closest point is, and how far p is from it
    Vec2 offset;        // p minus the closest point
};

Segment Closest(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    // A segment of no length has t = 0, which makes a the closest point; GlowDisc relies on this
    // when it passes its centre twice.
    float t = length2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec2 offset = p - (a + ab * t);
    return {t, std::sqrt(offset.x * offset.x + offset.y * offset.y), offset};
}

}  // namespace

Vec2 Direction(float degrees) {
    const float r = degrees * kPi / 180.0f;
    return {std::sin(r), std::cos(r)};
}

Canvas::Canvas(int width, int height, int originX, int originY)
    : width_(width), height_(height), originX_(originX), originY_(originY),
      pixels_(static_cast<size_t>(width) * height, 0), parts_(static_cast<size_t>(width) * height, -1) {}

// Calls shade(p) for every pixel centre p in the box (canvas-relative coordinates) and
// paints the pixel with the index it returns; 0 leaves the pixel as it is.
template <typename Shade>
void Canvas::Fill(float left, float top, float right, float bottom, int part, Shade shade) {
    // The box is widened to whole pixels and then cut to the canvas, so shapes may reach past the
    // edge or lie wholly outside, where the loops simply don't run.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) + originX_);
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(right)) + originX_);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)) + originY_);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)) + originY_);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p{x - originX_ + 0.5f, y - originY_ + 0.5f};
            const int index = shade(p);
            // Shaders return 0 for "outside the shape", so a ramp has to start above 0 or its
            // darkest shade would be lost. The index is stored in 8 bits, so ramp + 15 must not
            // pass 255.
            if (index <= 0) continue;
            pixels_[static_cast<size_t>(y) * width_ + x] = static_cast<uint8_t>(index);
            parts_[static_cast<size_t>(y) * width_ + x] = static_cast<int16_t>(part);
        }
    }
}

void Canvas::Capsule(Vec2 a, Vec2 b, float ra, float rb, int ramp, int part) {
    const float r = std::max(ra, rb);
    Fill(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, part,
         [&](Vec2 p) {
             const Segment s = Closest(p, a, b);
             // The radius is interpolated at the closest point: from ra = 5 to rb = 3, halfway
             // along gives 4.
             const float radius = ra + (rb - ra) * s.t;
             if (s.distance > radius || radius <= 0) return 0;
             const float nx = s.offset.x / radius, ny = s.offset.y / radius;
             // The offset divided by the radius gives the sideways part of the normal, and nz
             // completes it to unit length. The axis therefore faces the viewer and the rim faces
             // sideways. The max keeps rounding at the rim from giving the root of a negative
             // number.
             const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
             return ramp + LitShade(nx, ny, nz);
         });
}

void Canvas::Ellipse(Vec2 centre, float rx, float ry, float degrees, int ramp, int part) {
    const float r = std::max(rx, ry);
    const float c = std::cos(degrees * kPi / 180.0f), s = std::sin(degrees * kPi / 180.0f);
    Fill(centre.x - r, centre.y - r, centre.x + r, centre.y + r, part, [&](Vec2 p) {
        const Vec2 d = p - centre;
        // The point is turned into the ellipse's own axes and scaled so that the edge lies at q =
        // 1; both radii must be non-zero. The normal is that of the unit sphere in this scaled
        // space, turned back by the same angle.
        const float u = (d.x * c + d.y * s) / rx, v = (-d.x * s + d.y * c) / ry;
        const float q = u * u + v * v;
        if (q > 1) return 0;
        const float nx = u * c - v * s, ny = u * s + v * c;
        return ramp + LitShade(nx, ny, std::sqrt(1 - q));
    });
}

void Canvas::GlowCapsule(Vec2 a, Vec2 b, float ra, float rb, int ramp, int part) {
    const float r = std::max(ra, rb);
    Fill(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, part,
         [&](Vec2 p) {
             const Segment s = Closest(p, a, b);
             const float radius = ra + (rb - ra) * s.t;
             if (s.distance > radius || radius <= 0) return 0;
             // The square root keeps the core wide and bright: halfway to the rim gives 0.707 * 15
             // + 0.5, shade 11, where a linear fade would give 8. The rim itself still paints the
             // ramp's first entry, covering what was there.
             const float glow = 1.0f - s.distance / radius;
             return ramp + std::clamp(static_cast<int>(std::sqrt(glow) * 15.0f + 0.5f), 0, 15);
         });
}

void Canvas::GlowDisc(Vec2 centre, float r, int ramp, int part) { GlowCapsule(centre, centre, r, r, ramp, part); }

void Canvas::GlowRing(Vec2 centre, float r, float thickness, int ramp, int part) {
    const float outer = r + thickness / 2;
    Fill(centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer, part, [&](Vec2 p) {
        const Vec2 d = p - centre;
        // Distance from the middle line in half thicknesses, 0 on the line and 1 at either edge.
        // With r = 20 and thickness 4, a point 21 from the centre has off = 0.5 and gets shade 8.
        // The thickness must be above 0.
        const float off = std::fabs(std::sqrt(d.x * d.x + d.y * d.y) - r) / (thickness / 2);
        if (off > 1) return 0;
        return ramp + std::clamp(static_cast<int>((1 - off) * 15.0f + 0.5f), 0, 15);
    });
}

void Canvas::Plot(Vec2 at, uint8_t index, int part) {
    const int x = static_cast<int>(std::floor(at.x)) + originX_, y = static_cast<int>(std::floor(at.y)) + originY_;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = index;
    parts_[static_cast<size_t>(y) * width_ + x] = static_cast<int16_t>(part);
}

// Run it once per picture: a second pass would darken the inner edges by another 6 shades.
void Canvas::Outline() {
    const std::vector<uint8_t> before = pixels_;
    const auto at = [&](int x, int y) { return static_cast<size_t>(y) * width_ + x; };
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (before[at(x, y)] == 0) continue;
            bool edge = false, behind = false;
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], ny = y + dy[k];
                // The canvas border counts as empty, so a figure cut off there still gets a closed
                // outline.
                if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_ || before[at(nx, ny)] == 0) {
                    edge = true;
                } else if (parts_[at(nx, ny)] > parts_[at(x, y)]) {
                    // A higher part id counts as being in front, so only the pixel on the lower
                    // part's side of a crossing is darkened.
                    behind = true;
                }
            }
            if (edge) {
                pixels_[at(x, y)] = 1;
            } else if (behind && before[at(x, y)] >= kRampSkin) {
                // Finds the first entry of the pixel's ramp, which works because ramps follow each
                // other from kRampSkin in steps of kRampShades. With 16 shades, kRampSkin + 20
                // belongs to the ramp at kRampSkin + 16; 6 shades darker would land in the ramp
                // before, so it stops at + 16.
                const int first = kRampSkin + (before[at(x, y)] - kRampSkin) / kRampShades * kRampShades;
                pixels_[at(x, y)] = static_cast<uint8_t>(std::max(first, before[at(x, y)] - 6));
            }
        }
    }
}

bool Canvas::Empty() const {
    return std::all_of(pixels_.begin(), pixels_.end(), [](uint8_t v) { return v == 0; });
}

PcxPicture Canvas::Crop(const std::vector<PcxColor>& palette, int& axisX, int& axisY) const {
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (pixels_[static_cast<size_t>(y) * width_ + x] == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // With nothing painted, the picture becomes the single empty pixel at the canvas corner
    // instead of having a negative size.
    if (right < 0) left = top = right = bottom = 0;
    PcxPicture picture;
    picture.width = right - left + 1;
    picture.height = bottom - top + 1;
    picture.palette = palette;
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) picture.pixels.push_back(pixels_[static_cast<size_t>(y) * width_ + x]);
    // With the origin at 60 and the first painted column at 45 the axis is 15; it turns negative
    // when everything painted lies to the right of the origin.
    axisX = originX_ - left;
    axisY = originY_ - top;
    return picture;
}

PcxPicture Canvas::Whole(const std::vector<PcxColor>& palette, int& axisX, int& axisY) const {
    PcxPicture picture;
    picture.width = width_;
    picture.height = height_;
    picture.palette = palette;
    picture.pixels = pixels_;
    axisX = originX_;
    axisY = originY_;
    return picture;
}
