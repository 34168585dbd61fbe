// QuaySprites.cpp -- the harbour at night: a deep blue sky with a moon, a skyline of
// lit windows and cranes across the water, a lighthouse sweeping its beam, drifting
// water bands, a fishing boat, crates and a lamp post on a plank pier.
#include "content/stages/StageSprites.h"

#include <algorithm>
#include <cmath>

namespace {

// Paints the parts of a night harbour as separate indexed-colour pictures and collects them, with
// an axis point for each, into one sprite archive. The drawing functions add their colour ramps
// first, keep the first index of each ramp, and write pixels as that index plus a step or as a
// shade chosen from a brightness. Later writes cover earlier ones, so backgrounds and frames come
// before the details on them. The functions share no state, and their noise takes fixed seeds. The
// lighthouse's beam and the lamp's light are drawn as four frames each, varied by small tables in
// the builder.
StagePicture Moon() {
    StagePicture p(32, 32);
    const int count = 16;
    const int first = p.AddRamp(count, {132, 140, 156}, {250, 248, 232});
    p.Disc(16, 16, 15.5f, first, count);
    // Darker seas: pixels near a few centres drop some shades.
    const float seas[][3] = {{11, 12, 5}, {20, 19, 4}, {14, 23, 3}, {22, 9, 2.5f}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Index 0 marks pixels the disc did not cover; they must stay that way or the seas
            // would spill outside the moon.
            const uint8_t index = p.At(x, y);
            if (index == 0) continue;
            // Each sea is a centre and a radius. The new shade is worked out from the index read
            // before the loop, so a pixel inside two seas darkens once, and the lower bound keeps
            // it within the moon's ramp.
            for (const auto& sea : seas)
                if (std::hypot(x - sea[0], y - sea[1]) < sea[2]) p.Set(x, y, static_cast<uint8_t>(std::max(first, index - 4)));
        }
    return p;
}

// Buildings and cranes across the bay; the widths add up to the picture's width, so
// the skyline tiles.
StagePicture Skyline() {
    const int width = 256, height = 48;
    StagePicture p(width, height);
    const int wall = p.AddRamp(4, {8, 10, 22}, {22, 26, 46});
    const int lit = p.AddRamp(6, {120, 84, 30}, {255, 220, 130});
    int x = 0;
    for (int n = 0; x < width; ++n) {
        int w = 10 + static_cast<int>(PixelHash(n, 0, 41) * 14);
        // The last building takes all that is left when the remainder would be narrower than 10
        // columns or the width would overshoot. At x 235 with w 14, only 7 columns would remain,
        // so w becomes 21 and the row ends exactly at 256.
        if (width - (x + w) < 10) w = width - x;
        const int top = height - 12 - static_cast<int>(PixelHash(n, 1, 41) * 28);
        const uint8_t shade = static_cast<uint8_t>(wall + n % 4);
        p.Fill(x, top, x + w, height, shade);
        // Windows sit on a grid of 4 rows by 3 columns, inset from the walls, and only hashes
        // above 0.72 light one. The factor 5.99 keeps the colour step within 0..5, the six entries
        // of the lit ramp.
        for (int wy = top + 3; wy < height - 3; wy += 4)
            for (int wx = x + 2; wx < x + w - 2; wx += 3)
                if (PixelHash(wx, wy, 42) > 0.72f)
                    p.Set(wx, wy, static_cast<uint8_t>(lit + static_cast<int>(PixelHash(wx, wy, 43) * 5.99f)));
        x += w;
    }
    // Two harbour cranes: a lattice tower and a long boom with its cable.
    for (const int cx : {58, 180}) {
        const uint8_t steel = static_cast<uint8_t>(wall + 1);
        p.Fill(cx, 4, cx + 3, height, steel);
        // The boom spans columns cx - 10 to cx + 41, so for both cranes it stays inside the
        // picture and is not cut at the seam where the skyline repeats.
        p.Fill(cx - 10, 4, cx + 42, 6, steel);
        for (int y = 6; y < 26; ++y) p.Set(cx + 34, y, steel);
        p.Set(cx + 1, 2, static_cast<uint8_t>(lit + 2));  // a warning light on top
        p.Set(cx + 1, 3, static_cast<uint8_t>(lit + 1));
    }
    return p;
}

StagePicture Lighthouse() {
    StagePicture p(40, 96);
    const int rock = p.AddRamp(6, {6, 8, 14}, {34, 38, 52});
    const int white = p.AddRamp(8, {40, 44, 60}, {150, 156, 170});
    const int red = p.AddRamp(8, {30, 10, 16}, {120, 36, 44});
    const int glass = p.AddRamp(4, {90, 80, 40}, {230, 210, 120});
    for (int y = 80; y < 96; ++y)
        for (int x = 0; x < 40; ++x) {
            // The rock is the upper half of an ellipse centred on the bottom edge at x 20, 20
            // pixels to each side and 16 high.
            const float dx = (x - 20) / 20.0f, dy = (96 - y) / 16.0f;
            if (dx * dx + dy * dy < 1.0f) p.Set(x, y, StagePicture::Shade(x, y, rock, 6, 0.9f - dy * 0.5f + 0.3f * (PixelHash(x, y, 51) - 0.5f)));
        }
    for (int y = 24; y < 82; ++y) {
        // The tower widens from a half width of 5 at the top to about 7.5 at its foot. It runs to
        // row 81, overlapping the top of the rock so that no gap shows between them.
        const float half = 5.0f + 2.5f * (y - 24) / 58.0f;
        // Bands are 12 rows high and start with white: rows 24 to 35 are white, 36 to 47 red, and
        // so on.
        const bool band = ((y - 24) / 12) % 2 == 1;
        for (int x = static_cast<int>(20 - half); x < static_cast<int>(20 + half); ++x) {
            const float u = (x - (20 - half)) / (2 * half);
            p.Set(x, y, StagePicture::Shade(x, y, band ? red : white, 8, 0.95f - 0.8f * u));
        }
    }
    p.Fill(12, 20, 28, 24, static_cast<uint8_t>(white + 2));  // the gallery
    p.Fill(15, 10, 25, 20, static_cast<uint8_t>(glass + 2));  // the lamp room
    // The roof grows by a pixel on each side per row, from 2 wide at row 4 to 12 at row 9.
    for (int y = 4; y < 10; ++y) p.Fill(20 - (y - 3), y, 20 + (y - 3), y + 1, static_cast<uint8_t>(red + 2));
    return p;
}

// The lighthouse's light: `side` -1 beams left, 1 right, 0 only the lamp, with the
// lamp's strength (0..1). Axis at the lamp.
StagePicture Beam(int side, float strength) {
    const int width = 200, height = 28;
    StagePicture p(width, height);
    const int shades = 16;
    const int light = p.AddRamp(shades, {2, 2, 2}, {210, 200, 140});
    const float cx = width / 2.0f, cy = height / 2.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float t = strength * std::max(0.0f, 1.0f - std::hypot(dx, dy) / 8.0f);
            // The sign test keeps the beam on its own half of the picture. Halfway to the edge the
            // cone reaches 7.5 rows above and below the axis, and its brightness on the axis is
            // 0.55 * 0.5 = 0.275. The larger of cone and lamp glow wins, so they don't add up near
            // the lamp. Strength scales the glow only, not the cone.
            if (side != 0 && dx * side > 0) {
                const float along = std::fabs(dx) / cx;  // 0 at the lamp, 1 at the edge
                const float spread = 2.0f + 11.0f * along;
                if (std::fabs(dy) < spread) t = std::max(t, 0.55f * (1.0f - along) * (1.0f - std::fabs(dy) / spread));
            }
            const uint8_t index = StagePicture::Shade(x, y, light, shades, t);
            // Pixels that come out as the ramp's first, darkest shade are left unset, so the light
            // has no dark rectangle around it.
            if (index != light) p.Set(x, y, index);
        }
    return p;
}

StagePicture Water(int height, uint32_t seed, Rgb dark, Rgb light) {
    const int width = 128;
    StagePicture p(width, height);
    const int shades = 24;
    const int water = p.AddRamp(shades, dark, light);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float t = 0.2f + 0.3f * y / height + 0.07f * std::sin(y * 1.9f);
            // Every row has its own seed, and the noise setting cycles through 16, 20, 24, 28 and
            // 32 from row to row, so the crests don't line up into vertical stripes.
            const float streak = PeriodicNoise(static_cast<float>(x), width, 16 + y % 5 * 4, seed + y * 131);
            if (streak > 0.74f) t += (streak - 0.74f) * 2.8f;  // moonlit crests
            p.Set(x, y, StagePicture::Shade(x, y, water, shades, t));
        }
    return p;
}

StagePicture MoonGlints() {
    StagePicture p(28, 48);
    const int glint = p.AddRamp(8, {2, 2, 4}, {150, 160, 186});
    // Only even rows are drawn, leaving dark water between the glints. Towards the viewer the path
    // spreads from 3 to almost 13 pixels either side of column 14, the dashes per row rise from 1
    // to 3, and the colour fades.
    for (int y = 0; y < 48; y += 2) {
        const float reach = 3.0f + 10.0f * y / 48.0f;
        const int dashes = 1 + y / 16;
        for (int d = 0; d < dashes; ++d) {
            const int x0 = 14 + static_cast<int>((PixelHash(d, y, 61) - 0.5f) * 2 * reach);
            const int length = 2 + static_cast<int>(PixelHash(d, y, 62) * 5);
            const float t = 1.0f - 0.6f * y / 48.0f;
            for (int x = x0; x < x0 + length; ++x) p.Set(x, y, StagePicture::Shade(x, y, glint, 8, t));
        }
    }
    return p;
}

StagePicture Boat() {
    StagePicture p(48, 30);
    const int hull = p.AddRamp(4, {6, 6, 12}, {28, 28, 40});
    const int lamp = p.AddRamp(4, {160, 110, 40}, {255, 230, 150});
    for (int y = 18; y < 27; ++y) {
        // Integer division steps the hull inwards as it goes down: 40 pixels wide at row 18, 30 at
        // row 26. The first two rows use a lighter shade as the gunwale.
        const int inset = (y - 18) * 2 / 3;
        p.Fill(4 + inset, y, 44 - inset, y + 1, static_cast<uint8_t>(hull + (y < 20 ? 2 : 0)));
    }
    p.Fill(20, 10, 33, 18, static_cast<uint8_t>(hull + 1));
    p.Fill(28, 12, 31, 15, static_cast<uint8_t>(lamp + 1));  // the cabin's window
    p.Fill(14, 1, 15, 18, static_cast<uint8_t>(hull + 1));
    p.Fill(13, 0, 16, 2, static_cast<uint8_t>(lamp + 3));
    return p;
}

StagePicture Crate() {
    StagePicture p(30, 26);
    const int wood = p.AddRamp(12, {26, 18, 16}, {132, 100, 70});
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 30; ++x) {
            // Dividing x by 6 gives six neighbouring pixels the same hash, which makes short
            // streaks of grain along the boards.
            float t = 0.55f + 0.15f * (PixelHash(x / 6, y, 71) - 0.5f) + 0.08f * std::sin(x * 0.9f + y * 0.2f);
            if (y % 8 == 7) t = 0.2f;                                    // gaps between boards
            const bool rim = x < 2 || x >= 28 || y < 2 || y >= 24;
            // This is the distance from the line between the top left and bottom right corners,
            // scaled to stay in integers. At row 13 it holds for columns 14 to 16, a brace about
            // three pixels wide.
            const bool brace = std::abs(x * 26 - y * 30) < 40;          // the diagonal
            // Rim and brace replace the board's brightness, gaps included, so they appear nailed
            // over the boards.
            if (rim || brace) t = 0.35f + 0.1f * (y < 2 ? 1.0f : 0.0f) + (brace && !rim ? 0.15f : 0.0f);
            p.Set(x, y, StagePicture::Shade(x, y, wood, 12, t - 0.25f * y / 26.0f));
        }
    return p;
}

// The post with its lamp's housing: a cap, a frame and dim glass that the lamp's light
// (drawn additively over it) brightens.
StagePicture LampPost() {
    StagePicture p(16, 100);
    const int iron = p.AddRamp(6, {6, 8, 12}, {60, 66, 80});
    const int glass = p.AddRamp(4, {40, 30, 20}, {110, 80, 44});
    for (int y = 14; y < 100; ++y)
        for (int x = 7; x < 10; ++x) p.Set(x, y, static_cast<uint8_t>(iron + 4 - (x - 7)));
    p.Fill(4, 90, 12, 100, static_cast<uint8_t>(iron + 2));  // its foot
    p.Fill(4, 12, 12, 14, static_cast<uint8_t>(iron + 3));   // the lamp's seat
    p.Fill(4, 3, 12, 12, static_cast<uint8_t>(iron + 1));    // the frame
    // The glass goes on after the frame and one pixel inside it, which leaves the frame visible as
    // a border.
    for (int y = 4; y < 11; ++y)
        for (int x = 5; x < 11; ++x) p.Set(x, y, StagePicture::Shade(x, y, glass, 4, 1.0f - (y - 4) / 8.0f));
    for (int y = 0; y < 3; ++y) p.Fill(6 - y, y, 10 + y, y + 1, static_cast<uint8_t>(iron + 2));  // the cap
    return p;
}

// The lamp's light at `strength`: a hot core and a soft halo, for additive drawing;
// axis at its centre.
StagePicture LampLight(float strength) {
    StagePicture p(56, 56);
    const int shades = 24;
    const int light = p.AddRamp(shades, {{0, {2, 2, 2}}, {0.5f, {120, 80, 30}}, {1, {255, 236, 180}}});
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 56; ++x) {
            const float d = std::hypot(x + 0.5f - 28, y + 0.5f - 28);
            // The halo's radius grows with strength, from 18.2 pixels at 0.2 to 27 at 1. That
            // stays below the 28 from the centre to the edge, so the glow fades out before the
            // picture ends. Larger strengths would need a larger picture.
            const float halo = std::max(0.0f, 1.0f - d / (16 + 11 * strength));
            const float core = std::max(0.0f, 1.0f - d / 5.0f);
            const float t = strength * (0.6f * halo * std::sqrt(halo) + core);
            const uint8_t index = StagePicture::Shade(x, y, light, shades, t);
            if (index != light) p.Set(x, y, index);
        }
    return p;
}

// 72 rows show on a 320x240 screen; the rest reach the bottom of a 640x480 one.
StagePicture PierFloor() {
    const int width = 128, height = 192;
    StagePicture p(width, height);
    const int shades = 28;
    const int wood = p.AddRamp(shades, {{0, {12, 10, 16}}, {0.6f, {70, 56, 54}}, {1, {124, 110, 106}}});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Boards are 16 columns wide, so 8 fit the width exactly and the floor repeats on a
            // board's edge.
            const int board = x / 16, across = x % 16;
            float t = 0.42f + 0.12f * PixelHash(board, 0, 91) + 0.25f * std::min(y, 72) / 72.0f;
            // The noise runs along y, the length of the board; the offset and seed taken from the
            // board number keep neighbours from sharing a grain.
            t += 0.1f * (PeriodicNoise(static_cast<float>(y) * 3 + board * 37, 256, 24, 92 + board) - 0.5f);
            if (across == 0) t = 0.08f;                      // the gap
            if (across == 1) t -= 0.12f;
            if (across == 15) t += 0.08f;                    // the moonlit edge
            if ((across == 3 || across == 12) && (y % 24 == 10)) t = 0.9f;  // nail heads
            p.Set(x, y, StagePicture::Shade(x, y, wood, shades, t));
        }
    return p;
}

}  // namespace

SffArchive BuildQuaySprites() {
    SffArchive a;
    a.sprites.push_back(StageSprite(
        10, 0, SkyStrip(32, 280, 120, {{0, {4, 6, 18}}, {0.5f, {12, 20, 48}}, {0.85f, {30, 44, 84}}, {1, {52, 66, 104}}}), 0, 0));
    a.sprites.push_back(StageSprite(20, 0, Moon(), 16, 16));
    a.sprites.push_back(StageSprite(20, 1, Glow(112, 112, 54, {40, 54, 84}), 56, 56));
    a.sprites.push_back(StageSprite(30, 0, StarField(320, 90, 70, 8, {170, 190, 255}), 0, 0));
    a.sprites.push_back(StageSprite(50, 0, Skyline(), 0, 0));
    a.sprites.push_back(StageSprite(55, 0, Lighthouse(), 20, 96));
    // The frames run left, lamp only, right, lamp only, so playing them in order swings the light
    // from side to side. The axis 100, 14 is the centre of the beam picture, where the lamp is
    // drawn.
    const int sides[] = {-1, 0, 1, 0};
    const float strengths[] = {1.0f, 0.9f, 1.0f, 0.35f};
    for (int i = 0; i < 4; ++i) a.sprites.push_back(StageSprite(56, i, Beam(sides[i], strengths[i]), 100, 14));
    a.sprites.push_back(StageSprite(60, 0, Water(36, 1, {4, 8, 22}, {70, 96, 140}), 0, 0));
    a.sprites.push_back(StageSprite(61, 0, Water(44, 2, {6, 12, 30}, {90, 120, 170}), 0, 0));
    a.sprites.push_back(StageSprite(62, 0, MoonGlints(), 14, 0));
    a.sprites.push_back(StageSprite(65, 0, Boat(), 24, 26));
    a.sprites.push_back(StageSprite(70, 0, Crate(), 0, 26));
    a.sprites.push_back(StageSprite(75, 0, LampPost(), 8, 100));
    // The last frame falls to 0.2, which shrinks and dims the light sharply next to the other
    // three, like a flicker.
    const float lamps[] = {1.0f, 0.86f, 0.95f, 0.2f};
    for (int i = 0; i < 4; ++i) a.sprites.push_back(StageSprite(76, i, LampLight(lamps[i]), 28, 28));
    a.sprites.push_back(StageSprite(80, 0, PierFloor(), 0, 0));
    return a;
}
