// SpriteEntry.cpp -- sprite pictures.
#include "engine/platform/sprites/SpriteEntry.h"

#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"

#include <cstdint>

namespace {

bool FitsRectCoordinate(long long v) { return v >= INT16_MIN && v <= INT16_MAX; }

}  // namespace

void SpriteEntry::FreeSurface() {
    // A linked entry borrows the surface of the entry it points to, so it drops the pointer and
    // leaves the freeing to that owner.
    if (surface && !sharedSurface) {
        // The renderer keeps the last source it was given: it must not outlive the pixels.
        if (GetSourceSprite() == surface) ClearSourceSprite();
        SDL_FreeSurface(surface);
    }
    surface = nullptr;
    sharedSurface = 0;
    drawCache.reset();
}

void SpriteEntry::BuildDrawCache() {
    drawCache = surface ? std::make_shared<SpriteDrawCache>(surface) : nullptr;
}

void SpriteEntry::BlitRegion(int x, int y, int w, int h, int sourceX, int sourceY) const {
    SDL_Surface* target = GetTargetSurface();
    if (!surface || !target || w <= 0 || h <= 0) return;
    // Centres the 320x240 layout: on a 640-wide screen x = 10 lands at 170. The sum is long long
    // so extreme positions cannot overflow before the range check.
    const long long dx = static_cast<long long>(x) + (GetScreenWidth() - 320) / 2;
    const long long dy = static_cast<long long>(y) + (GetScreenHeight() - 240) / 2;
    // SDL rectangles hold 16-bit positions; anything beyond them lies off every screen.
    if (!FitsRectCoordinate(dx) || !FitsRectCoordinate(dy) || !FitsRectCoordinate(sourceX) ||
        !FitsRectCoordinate(sourceY))
        return;
    // Sizes are capped because the cast alone would wrap: 65536 would become 0.
    SDL_Rect source = {static_cast<Sint16>(sourceX), static_cast<Sint16>(sourceY),
                       static_cast<Uint16>(w > 65535 ? 65535 : w), static_cast<Uint16>(h > 65535 ? 65535 : h)};
    SDL_Rect place = {static_cast<Sint16>(dx), static_cast<Sint16>(dy), 0, 0};
    SDL_UpperBlit(surface, &source, target, &place);
}

// Puts the axis at the origin, so scaling and flipping pivot on it: a 40x60 picture with axis (20,
// 60) spans -20 to 20 and -60 to 0. Needs the surface and axis set first.
void SpriteEntry::BuildQuad() {
    const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
    const float ax = static_cast<float>(axisX), ay = static_cast<float>(axisY);
    quad[0].Set(-ax, -ay, 1.0f);
    quad[1].Set(w - ax, -ay, 1.0f);
    quad[2].Set(w - ax, h - ay, 1.0f);
    quad[3].Set(-ax, h - ay, 1.0f);
}

// Scales about the axis, then moves, so the position itself is not scaled. Position x counts from
// the middle of the screen, while y is used as given.
void SpriteEntry::TransformQuad(Vec3* out, const Vec3* in, const Vec3& position, int n) const {
    Vec3 t, s;
    t.Set(static_cast<float>(GetScreenWidth() / 2) + position.x, position.y, 1.0f);
    s.Set(flipH ? -scaleX : scaleX, flipV ? -scaleY : scaleY, 1.0f);
    Matrix3 translation, scale, m;
    translation.SetTranslation(t);
    scale.SetScale(s);
    m.Multiply(translation, scale);
    for (int i = 0; i < n; ++i) m.Transform(out[i], in[i]);
}

// Texture corners follow the quad's order, clockwise from the top left, so a flip mirrors the
// picture.
void SpriteEntry::DrawQuad(const Vec3* points) const {
    const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
    SetSourceSprite(surface, drawCache.get());
    DrawTexturedQuad(points[0].x, points[0].y, points[1].x, points[1].y, points[2].x, points[2].y,
                     points[3].x, points[3].y, 0.0f, 0.0f, w, 0.0f, w, h, 0.0f, h);
}

void SpriteEntry::DrawAt(float x, float y) const {
    if (!surface) return;
    Vec3 position, points[4];
    // Only y is centred here, by 120 at a height of 480, since TransformQuad shifts x itself.
    position.Set(x, y + static_cast<float>((GetScreenHeight() - 240) / 2), 1.0f);
    TransformQuad(points, quad, position, 4);
    DrawQuad(points);
}

void SpriteEntry::DrawTransformed(const Matrix3& local) const {
    if (!surface) return;
    Matrix3 m;
    m.Multiply(GetViewMatrix(), local);
    DrawWithMatrix(m);
}

// Starts from the unscaled quad, so scaleX, scaleY and the flips have no effect here; the matrix
// must carry them.
void SpriteEntry::DrawWithMatrix(const Matrix3& matrix) const {
    if (!surface) return;
    Vec3 points[4];
    for (int i = 0; i < 4; ++i) matrix.Transform(points[i], quad[i]);
    DrawQuad(points);
}
