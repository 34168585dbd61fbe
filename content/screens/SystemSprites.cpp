// SystemSprites.cpp -- the menus' sprite archive (system.sff): title, select, versus,
// options, win and continue pictures. Numbers in ScreenPack.h.
#include "content/screens/Lettering.h"
#include "content/screens/ScreenArt.h"
#include "content/screens/ScreenPack.h"

namespace {

// Draws the menu pictures and collects them into one sprite archive. Small helpers each return a
// finished picture, and those used for several entries take their size, ramp or state as
// arguments. BuildSystemSprites wraps each result with its group, image number and axis, then
// writes the archive. The axis is the point of the picture that is placed on screen, so it must
// change along with a picture's size. Within a helper the drawing order matters, because later
// shapes overwrite earlier ones.
ScreenArt Sky(ScreenRamp ramp, int from, int to, int stars) {
    ScreenArt art(320, 240);
    art.VerticalGradient(0, 0, 320, 240, ramp, from, to);
    if (stars > 0) art.Stars(stars, 0x5eed, 0, 170);
    return art;
}

ScreenArt HillBand(int height, int base, uint8_t body, uint8_t rim) {
    ScreenArt art(320, height);
    // The rim goes first and the same curve in the body colour two rows lower, leaving an even
    // two-pixel edge. The sines add up to 10.5, so `base` must stay above that or the crests are
    // cut off; whole wave counts let the band tile.
    art.Hills(base, {6.0f, 3.0f, 1.5f}, {1, 3, 7}, rim);
    art.Hills(base + 2, {6.0f, 3.0f, 1.5f}, {1, 3, 7}, body);
    return art;
}

// A moth with open wings: two pairs of wings around a slim body, eye spots on the wings.
ScreenArt Moth() {
    ScreenArt art(72, 52);
    // Mirrors each wing around column 36. The outer wing reaches columns 2 and 70, which leaves
    // room for the outline inside the 72-pixel picture.
    for (int side : {-1, 1}) {
        art.Ellipse(36 + side * 17.0f, 19, 17, 13, Shade(kEmber, 5));
        art.Ellipse(36 + side * 16.0f, 19, 13, 9, Shade(kEmber, 10));
        art.Ellipse(36 + side * 12.0f, 37, 11, 10, Shade(kGold, 6));
        art.Ellipse(36 + side * 12.0f, 37, 7, 6, Shade(kGold, 11));
        art.Disc(36 + side * 19.0f, 18, 4, Shade(kNight, 2));
        art.Disc(36 + side * 19.0f, 18, 2, Shade(kStar, 15));
    }
    art.Ellipse(36, 27, 3.5f, 16, Shade(kNight, 6));
    art.Disc(36, 10, 4, Shade(kNight, 8));
    for (int step = 0; step < 2; ++step) {  // the antennae
        art.Put(33 - step, 4 - step, Shade(kGold, 12));
        art.Put(39 + step, 4 - step, Shade(kGold, 12));
    }
    art.Outline();
    return art;
}

ScreenArt Panel(int w, int h, ScreenRamp body, uint8_t edge) {
    ScreenArt art(w, h);
    art.VerticalGradient(1, 1, w - 2, h - 2, body, 3, 1);
    art.Frame(0, 0, w, h, edge);
    // The bevel shares the gradient's outermost pixels, so it has to come after it.
    art.Bevel(1, 1, w - 2, h - 2, Shade(body, 7), Shade(body, 0));
    return art;
}

ScreenArt Cell(bool random, const std::vector<Glyph>& glyphs) {
    ScreenArt art(27, 27);
    art.Fill(1, 1, 25, 25, Shade(kNight, 1));
    art.Bevel(0, 0, 27, 27, Shade(kSteel, 12), Shade(kSteel, 3));
    if (random) {
        art.VerticalGradient(1, 1, 25, 25, kNight, 5, 2);
        // At scale 2 the glyph is 10 pixels wide, so column 9 centres it in the 27-pixel cell.
        art.Letters(glyphs, 9, 6, 2, "?", kGold, 15, 6);
    }
    return art;
}

// A cursor ring one pixel outside a cell; the chosen form adds solid corner marks.
ScreenArt Cursor(ScreenRamp ramp, bool chosen) {
    ScreenArt art(29, 29);
    art.Frame(0, 0, 29, 29, Shade(ramp, 14));
    art.Frame(1, 1, 27, 27, Shade(ramp, 9));
    if (chosen)
        for (int cx : {0, 23})
            for (int cy : {0, 23}) art.Fill(cx, cy, 6, 6, Shade(ramp, 15));
    return art;
}

ScreenArt CountIcon(bool filled) {
    ScreenArt art(9, 9);
    // Builds a diamond from its tips to the middle: r = 2 fills five pixels on rows 2 and 6, and r
    // = 4 draws row 4 twice. Gold brightens from shade 8 at the tips to 12 in the middle.
    for (int r = 0; r <= 4; ++r) {
        art.Fill(4 - r, r, 2 * r + 1, 1, filled ? Shade(kGold, 8 + r) : Shade(kSteel, 3));
        art.Fill(4 - r, 8 - r, 2 * r + 1, 1, filled ? Shade(kGold, 8 + r) : Shade(kSteel, 3));
    }
    art.Outline();
    return art;
}

ScreenArt Versus() {
    ScreenArt art(320, 240);
    for (int y = 0; y < 240; ++y) {
        // Integer division moves the seam one pixel every 12 rows, from column 170 at the top to
        // 150 at the bottom. Both gradients are darkest beside it.
        const int split = 150 + (240 - y) / 12;  // a slanted seam between the sides
        art.HorizontalGradient(0, y, split, 1, kBlue, 6, 2);
        art.HorizontalGradient(split, y, 320 - split, 1, kRed, 2, 6);
        art.Put(split, y, Shade(kGold, 14));
    }
    art.Stars(60, 0xface, 0, 240);
    return art;
}

ScreenArt Options() {
    ScreenArt art(320, 240);
    art.VerticalGradient(0, 0, 320, 240, kSteel, 4, 1);
    for (int y = 8; y < 240; y += 16) art.Fill(0, y, 320, 1, Shade(kSteel, 5));
    return art;
}

ScreenArt SelectBackdrop() {
    ScreenArt art(320, 240);
    art.VerticalGradient(0, 0, 320, 240, kTeal, 5, 1);
    // Each stripe moves right one pixel per row, so starts left of the picture are needed to fill
    // the lower left corner. Many points fall outside, which relies on Put ignoring them.
    for (int x = -240; x < 320; x += 24)  // faint diagonal stripes
        for (int y = 0; y < 240; ++y) art.Put(x + y, y, Shade(kTeal, 6));
    return art;
}

ScreenArt HeaderStrip() {
    ScreenArt art(320, 22);
    art.VerticalGradient(0, 0, 320, 20, kNight, 1, 4);
    art.Fill(0, 20, 320, 1, Shade(kGold, 12));
    art.Fill(0, 21, 320, 1, Shade(kGold, 5));
    return art;
}

ScreenArt PortraitFrame() {
    ScreenArt art(124, 144);
    // Two one-pixel frames leave a 120x140 opening whose corner is at 2,2, the axis this sprite is
    // given.
    art.Frame(0, 0, 124, 144, Shade(kGold, 12));
    art.Frame(1, 1, 122, 142, Shade(kGold, 5));
    return art;
}

}  // namespace

std::string BuildSystemSprites(const std::vector<Glyph>& glyphs) {
    SffArchive sff;
    auto add = [&sff](SffSprite s) { sff.sprites.push_back(std::move(s)); };
    add(ScreenSprite(1, 0, Sky(kNight, 0, 9, 140), 0, 0));
    add(ScreenSprite(1, 1, HillBand(70, 20, Shade(kNight, 3), Shade(kNight, 7)), 0, 0));
    add(ScreenSprite(1, 2, HillBand(44, 14, Shade(kNight, 0), Shade(kNight, 4)), 0, 0));
    const ScreenArt moth = Moth();
    // The axis is taken from the picture's own size, so the emblem stays centred if Moth is
    // resized.
    add(ScreenSprite(1, 3, moth, moth.Width() / 2, moth.Height() / 2));
    add(LetteringSprite(2, 0, glyphs, "QUELLMOTH", 4, kGold, 15, 4));
    add(ScreenSprite(3, 0, Panel(140, 82, kNight, 1), 70, 0));
    add(ScreenSprite(100, 0, SelectBackdrop(), 0, 0));
    add(ScreenSprite(101, 0, HeaderStrip(), 0, 0));
    add(ScreenSprite(150, 0, Cell(false, glyphs), 0, 0));
    add(ScreenSprite(151, 0, Cell(true, glyphs), 0, 0));
    // Axis 1,1 lets the 29-pixel ring be placed at the same point as a 27-pixel cell and overhang
    // it by one pixel on each side.
    add(ScreenSprite(160, 0, Cursor(kBlue, true), 1, 1));
    add(ScreenSprite(160, 1, Cursor(kBlue, false), 1, 1));
    add(ScreenSprite(161, 0, Cursor(kRed, true), 1, 1));
    add(ScreenSprite(161, 1, Cursor(kRed, false), 1, 1));
    add(ScreenSprite(170, 0, Panel(110, 62, kNight, Shade(kGold, 10)), 0, 0));
    add(ScreenSprite(171, 0, CountIcon(true), 0, 0));
    add(ScreenSprite(171, 1, CountIcon(false), 0, 0));
    // The axis is half the plate's width and height, as with the other two plates below; a new
    // size needs a new axis.
    add(ScreenSprite(180, 0, Panel(120, 24, kNight, Shade(kGold, 10)), 60, 12));
    add(ScreenSprite(181, 0, Panel(204, 28, kNight, Shade(kGold, 10)), 102, 14));
    add(ScreenSprite(190, 0, Panel(160, 24, kNight, Shade(kGold, 8)), 80, 12));
    add(ScreenSprite(192, 0, PortraitFrame(), 2, 2));
    add(ScreenSprite(200, 0, Versus(), 0, 0));
    add(LetteringSprite(201, 0, glyphs, "VS", 7, kEmber, 15, 3));
    add(ScreenSprite(300, 0, Panel(320, 40, kNight, Shade(kGold, 10)), 0, 0));
    add(ScreenSprite(310, 0, Panel(200, 90, kNight, Shade(kGold, 10)), 100, 0));
    add(ScreenSprite(400, 0, Options(), 0, 0));
    add(LetteringSprite(401, 0, glyphs, "OPTIONS", 3, kSteel, 15, 8));
    return WriteSpriteArchive(sff);
}
