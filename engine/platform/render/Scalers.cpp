// Scalers.cpp -- pixel-repeating, scanline and 2xSaI scalers.
#include "engine/platform/render/Scalers.h"

#include <algorithm>
#include <cstring>

namespace {

// Enlarges 16-bit surfaces, either by repeating pixels (Widen, behind four of the public scalers)
// or by 2xSaI, which blends neighbouring colours according to the edges around each pixel. Both
// ways check the surfaces, lock them for the length of the call and then work row by row. The
// masks here are shared state: they start at zero, and ScaleTwoXSaI draws nothing until
// InitTwoXSaIMasks has set them.
TwoXSaIMasks masks;

class ScalerLock {
public:
    ScalerLock(SDL_Surface* a, SDL_Surface* b) : a_(Lock(a)), b_(Lock(b)) {}
    ~ScalerLock() {
        if (a_) SDL_UnlockSurface(a_);
        if (b_) SDL_UnlockSurface(b_);
    }
    ScalerLock(const ScalerLock&) = delete;
    ScalerLock& operator=(const ScalerLock&) = delete;

private:
    // Returns the surface only when a lock was needed and obtained, so the destructor unlocks
    // exactly what was locked here.
    static SDL_Surface* Lock(SDL_Surface* s) { return SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0 ? s : nullptr; }
    SDL_Surface* a_;
    SDL_Surface* b_;
};

// The size test also keeps Widen from dividing by a zero source width or height.
bool Usable(const SDL_Surface* s) { return s && s->format->BytesPerPixel == 2 && s->w > 0 && s->h > 0; }

const uint16_t* SourceRow(const SDL_Surface* s, int y) {
    // The pitch counts bytes, so the row offset is added before the cast to 16-bit pixels.
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

uint16_t* DestRow(SDL_Surface* s, int y) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// One destination row: each source pixel repeated `factor` times, cut at `width`.
void WidenRow(const uint16_t* src, int srcWidth, uint16_t* dst, int factor, int width) {
    if (factor == 1) {
        std::memcpy(dst, src, static_cast<size_t>(std::min(srcWidth, width)) * 2);
    } else if (factor == 2 && srcWidth * 2 <= width) {
        for (int x = 0; x < srcWidth; ++x) dst[2 * x] = dst[2 * x + 1] = src[x];
    } else {
        // The cut may fall inside a repeated pixel: 3 source pixels at factor 4 into a width of 10
        // are written 4, 4 and 2 times.
        for (int x = 0, d = 0; x < srcWidth && d < width; ++x) {
            for (int k = 0; k < factor && d < width; ++k) dst[d++] = src[x];
        }
    }
}

void Widen(SDL_Surface* source, SDL_Surface* destination, bool scanlines) {
    if (!Usable(source) || !Usable(destination)) return;
    ScalerLock lock(source, destination);
    if (!source->pixels || !destination->pixels) return;
    // Whole factors, at least 1: a width of 700 over 320 gives 2, and the last 60 columns are left
    // as they were. A destination smaller than the source crops it.
    const int fx = std::max(1, destination->w / source->w);
    const int fy = std::max(1, destination->h / source->h);
    const int rowBytes = std::min(source->w * fx, destination->w) * 2;
    for (int y = 0; y < source->h; ++y) {
        const int first = y * fy;
        if (first >= destination->h) break;
        uint16_t* row0 = DestRow(destination, first);
        WidenRow(SourceRow(source, y), source->w, row0, fx, destination->w);
        // The first row of the group must be widened before this loop, which copies it. With fy =
        // 4 and scanlines, rows 0 and 2 show the picture and rows 1 and 3 are black.
        for (int k = 1; k < fy && first + k < destination->h; ++k) {
            uint16_t* row = DestRow(destination, first + k);
            if (scanlines && (k & 1)) std::memset(row, 0, static_cast<size_t>(rowBytes));
            else std::memcpy(row, row0, static_cast<size_t>(rowBytes));
        }
    }
}

// 2xSaI on one 16-bit pixel at a time, with the lower half of each mask.
struct SaI {
    uint32_t colour, lowPixel, quarterColour, quarterLowPixel;

    // Averages two pixels without unpacking them. The colour mask drops the lowest bit of each
    // channel, so the shift cannot spill into the channel below; the last term restores that bit
    // when both pixels have it. In 565, 0xFFFF with 0 gives 0x7BEF, and 0xFFFF with itself gives
    // 0xFFFF.
    uint16_t Interpolate(uint32_t a, uint32_t b) const {
        return static_cast<uint16_t>(((a & colour) >> 1) + ((b & colour) >> 1) + (a & b & lowPixel));
    }
    // The same idea for four pixels: the upper bits are quartered one by one, while the two low
    // bits of each channel are summed first so that their carry counts. The final mask removes
    // bits shifted into the channel below.
    uint16_t QInterpolate(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const {
        const uint32_t high = ((a & quarterColour) >> 2) + ((b & quarterColour) >> 2) + ((c & quarterColour) >> 2) +
                              ((d & quarterColour) >> 2);
        const uint32_t low =
            (((a & quarterLowPixel) + (b & quarterLowPixel) + (c & quarterLowPixel) + (d & quarterLowPixel)) >> 2) &
            quarterLowPixel;
        return static_cast<uint16_t>(high + low);
    }
};

// A vote on one corner, where a and b differ: +1 when c and d both equal b, -1 when both equal a,
// otherwise 0.
int Result1(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    int x = 0, y = 0, r = 0;
    if (a == c) ++x;
    else if (b == c) ++y;
    if (a == d) ++x;
    else if (b == d) ++y;
    if (x <= 1) ++r;
    if (y <= 1) --r;
    return r;
}

// The opposite signs of Result1: +1 when c and d both equal a, -1 when both equal b.
int Result2(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    int x = 0, y = 0, r = 0;
    if (a == c) ++x;
    else if (b == c) ++y;
    if (a == d) ++x;
    else if (b == d) ++y;
    if (x <= 1) --r;
    if (y <= 1) ++r;
    return r;
}

// The 4x4 neighbourhood around A, edges repeated:
//   I E F J
//   G A B K
//   H C D L
//   M N O P
struct Neighbourhood {
    uint32_t i, e, f, j, g, a, b, k, h, c, d, l, m, n, o, p;
};

// The four output pixels for A: top-left, top-right, bottom-left, bottom-right.
void SaIBlock(const SaI& s, const Neighbourhood& q, uint16_t out[4]) {
    const uint32_t A = q.a, B = q.b, C = q.c, D = q.d, E = q.e, F = q.f, G = q.g, H = q.h, I = q.i, J = q.j,
                   K = q.k, L = q.l, M = q.m, N = q.n, O = q.o;
    uint32_t p1, p2, p3;
    // An edge runs along the A-D diagonal, so the diagonal output p3 takes A unblended. p1
    // (towards B) and p2 (towards C) also stay A when the outer pixels match one of the listed
    // patterns, and are averages otherwise.
    if (A == D && B != C) {
        p1 = ((A == E && B == L) || (A == C && A == F && B != E && B == J)) ? A : s.Interpolate(A, B);
        p2 = ((A == G && C == O) || (A == B && A == H && G != C && C == M)) ? A : s.Interpolate(A, C);
        p3 = A;
    } else if (B == C && A != D) {
        p1 = ((B == F && A == H) || (B == E && B == D && A != F && A == I)) ? B : s.Interpolate(A, B);
        p2 = ((C == H && A == F) || (C == G && C == D && A != H && A == I)) ? C : s.Interpolate(A, C);
        p3 = B;
    } else if (A == D && B == C) {
        if (A == B) {
            p1 = p2 = p3 = A;
        } else {
            p1 = s.Interpolate(A, C);
            p2 = s.Interpolate(A, B);
            // Both diagonals match, so the outer neighbours of each corner vote. A positive sum
            // means B dominates the surroundings, and the rarer colour A wins, which keeps a thin
            // diagonal line joined: with only B around, the sum is 4. A tie mixes all four.
            const int r = Result1(A, B, G, E) + Result2(B, A, K, F) + Result2(B, A, H, N) + Result1(A, B, L, O);
            p3 = r > 0 ? A : (r < 0 ? B : s.QInterpolate(A, B, C, D));
        }
    } else {
        // Neither diagonal alone decides here, so p3 is a four-way mix, while p1 and p2 may still
        // take a pure colour.
        p3 = s.QInterpolate(A, B, C, D);
        if (A == C && A == F && B != E && B == J) p1 = A;
        else if (B == E && B == D && A != F && A == I) p1 = B;
        else p1 = s.Interpolate(A, B);
        if (A == B && A == H && G != C && C == M) p2 = A;
        else if (C == G && C == D && A != H && A == I) p2 = C;
        else p2 = s.Interpolate(A, C);
    }
    out[0] = static_cast<uint16_t>(A);
    out[1] = static_cast<uint16_t>(p1);
    out[2] = static_cast<uint16_t>(p2);
    out[3] = static_cast<uint16_t>(p3);
}

}  // namespace

void ScaleX2(SDL_Surface* source, SDL_Surface* destination) { Widen(source, destination, false); }

// The factor comes from the sizes, not from this name: 320x240 into 1280x960 gives 4.
void ScaleX4(SDL_Surface* source, SDL_Surface* destination) { Widen(source, destination, false); }

void ScaleX2Scanlines(SDL_Surface* source, SDL_Surface* destination) { Widen(source, destination, true); }

void ScaleX4Scanlines(SDL_Surface* source, SDL_Surface* destination) { Widen(source, destination, true); }

void ScaleTwoXSaI(SDL_Surface* source, SDL_Surface* destination) {
    if (!Usable(source) || !Usable(destination) || masks.colour == 0) return;
    if (destination->w != source->w * 2 || destination->h != source->h * 2) return;
    ScalerLock lock(source, destination);
    if (!source->pixels || !destination->pixels) return;
    // The stored masks cover two pixels per word; this code handles one, so the lower half is
    // enough.
    const SaI s{masks.colour & 0xFFFF, masks.lowPixel & 0xFFFF, masks.quarterColour & 0xFFFF,
                masks.quarterLowPixel & 0xFFFF};
    const int w = source->w, h = source->h;
    // Clamping repeats the edges: at x = w - 1, a read at x + 2 returns column w - 1.
    const auto at = [&](int x, int y) -> uint32_t {
        return SourceRow(source, std::clamp(y, 0, h - 1))[std::clamp(x, 0, w - 1)];
    };
    for (int y = 0; y < h; ++y) {
        uint16_t* top = DestRow(destination, 2 * y);
        uint16_t* bottom = DestRow(destination, 2 * y + 1);
        for (int x = 0; x < w; ++x) {
            const Neighbourhood q{at(x - 1, y - 1), at(x, y - 1),     at(x + 1, y - 1), at(x + 2, y - 1),
                                  at(x - 1, y),     at(x, y),         at(x + 1, y),     at(x + 2, y),
                                  at(x - 1, y + 1), at(x, y + 1),     at(x + 1, y + 1), at(x + 2, y + 1),
                                  at(x - 1, y + 2), at(x, y + 2),     at(x + 1, y + 2), at(x + 2, y + 2)};
            uint16_t out[4];
            SaIBlock(s, q, out);
            top[2 * x] = out[0];
            top[2 * x + 1] = out[1];
            bottom[2 * x] = out[2];
            bottom[2 * x + 1] = out[3];
        }
    }
}

bool InitTwoXSaIMasks(const SDL_Surface* surface) {
    if (!surface) return false;
    switch (surface->format->BitsPerPixel) {
    case 16: masks = {0xF7DEF7DE, 0x08210821, 0xE79CE79C, 0x18631863}; return true;
    case 15: masks = {0x7BDE7BDE, 0x04210421, 0x739C739C, 0x0C630C63}; return true;
    default: return false;
    }
}

const TwoXSaIMasks& GetTwoXSaIMasks() { return masks; }
