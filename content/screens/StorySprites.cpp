// StorySprites.cpp -- the storyboards' sprite archive (story.sff): the logo, the intro's
// two places, game over, the credits and the fighters' endings. Numbers in ScreenPack.h.
#include "content/screens/Lettering.h"
#include "content/screens/ScreenArt.h"
#include "content/screens/ScreenPack.h"

#include <string>

namespace {

// Paints the storyboard pictures and packs them with their caption lines into one sprite archive.
// Scene helpers return finished pictures, layered from back to front, since later drawing covers
// earlier. BuildStorySprites gives each picture a group, an image number and an axis, and the
// archive is written once at the end, after the last sprite has been added. Scenes have their axis
// at the top left corner.
ScreenArt DuskSky() {
    ScreenArt art(320, 240);
    art.VerticalGradient(0, 0, 320, 150, kNight, 2, 12);
    art.VerticalGradient(0, 150, 320, 90, kSand, 13, 6);
    art.Disc(230, 150, 22, Shade(kGold, 14));
    art.Stars(50, 0xd05c, 0, 90);
    return art;
}

ScreenArt Dunes() {
    ScreenArt art(320, 90);
    // Hills fills down to the bottom edge, so the far ridge must come first. The sines move it at
    // most 12 rows from 30 and the near one at most 8 from 55, so the two lines never cross.
    art.Hills(30, {8.0f, 4.0f}, {1, 2}, Shade(kSand, 4));
    art.Hills(55, {5.0f, 3.0f}, {2, 5}, Shade(kSand, 1));
    return art;
}

// Warehouses and cranes against the night, over dark water.
ScreenArt QuaySkyline() {
    ScreenArt art(320, 120);
    const int roofs[] = {60, 44, 70, 52, 38, 66, 48, 58};
    // Walls end at row 99, just above the water, and each 40-pixel plot leaves a 2-pixel gap
    // beside its 38-pixel building.
    for (int i = 0; i < 8; ++i) art.Fill(i * 40, roofs[i], 38, 100 - roofs[i], Shade(kNight, 1));
    for (int crane : {70, 250}) {
        art.Fill(crane, 10, 3, 90, Shade(kSteel, 2));
        art.Fill(crane - 30, 10, 60, 3, Shade(kSteel, 2));
        art.Put(crane + 28, 13, Shade(kRed, 14));
    }
    art.VerticalGradient(0, 100, 320, 20, kBlue, 3, 0);
    // Windows land on rows 80 to 96, below the lowest roof at 70; x = 29 gives 96 - 12 = 84.
    for (int x = 6; x < 320; x += 23) art.Put(x, 96 - (x % 17), Shade(kGold, 13));  // lit windows
    return art;
}

ScreenArt NightSky() {
    ScreenArt art(320, 240);
    art.VerticalGradient(0, 0, 320, 240, kNight, 0, 5);
    art.Stars(90, 0x0a11, 0, 150);
    art.Disc(60, 40, 14, Shade(kStar, 14));
    art.Disc(66, 36, 12, Shade(kNight, 1));  // a crescent: the dark disc bites the bright one
    return art;
}

ScreenArt Sunrise() {
    ScreenArt art(320, 240);
    art.VerticalGradient(0, 0, 320, 120, kNight, 3, 12);
    art.VerticalGradient(0, 120, 320, 120, kSand, 10, 15);
    art.Disc(160, 230, 60, Shade(kGold, 15));
    // Drawn last to hide the lower sun: its disc starts at row 170 and the hill near row 200,
    // leaving a low dome.
    art.Hills(200, {6.0f}, {2}, Shade(kSand, 2));
    return art;
}

}  // namespace

std::string BuildStorySprites(const std::vector<Glyph>& glyphs) {
    SffArchive sff;
    auto add = [&sff](SffSprite s) { sff.sprites.push_back(std::move(s)); };
    auto line = [&](int group, int image, const std::string& text, int scale, ScreenRamp ramp) {
        add(LetteringSprite(group, image, glyphs, text, scale, ramp, 15, 6));
    };
    line(1, 0, "QUELLMOTH", 5, kGold);
    {
        ScreenArt moth(56, 40);
        for (int side : {-1, 1}) {
            moth.Ellipse(28 + side * 13.0f, 15, 13, 10, Shade(kEmber, 9));
            moth.Ellipse(28 + side * 9.0f, 29, 8, 8, Shade(kGold, 10));
        }
        moth.Ellipse(28, 21, 3, 13, Shade(kNight, 6));
        // Outline paints only empty pixels beside painted ones, so it has to follow the last wing
        // and body shape.
        moth.Outline();
        add(ScreenSprite(1, 1, moth, 28, 20));
    }
    line(1, 2, "PRESENTS", 2, kSteel);
    add(ScreenSprite(10, 0, DuskSky(), 0, 0));
    add(ScreenSprite(10, 1, Dunes(), 0, 0));
    add(ScreenSprite(10, 2, QuaySkyline(), 0, 0));
    line(10, 3, "TWO FIGHTERS.", 2, kSteel);
    line(10, 4, "ONE CROWN.", 2, kGold);
    line(10, 5, "FROM THE DUNES", 2, kSteel);
    add(ScreenSprite(10, 6, NightSky(), 0, 0));
    line(10, 7, "TO THE QUAY...", 2, kSteel);
    line(20, 0, "GAME OVER", 5, kRed);
    const char* credits[] = {"QUELLMOTH",       "A FIGHTING ENGINE", "FIGHTERS",         "HARRIER AND KESTREL",
                             "PICTURES, SOUNDS", "DRAWN BY CODE",     "THANK YOU",        "FOR PLAYING"};
    // Even entries are gold headings at scale 3, odd ones steel text at scale 2. On a 320-pixel
    // screen a heading fits up to 17 characters: (6 * 17 - 1) * 3 = 303.
    for (int i = 0; i < 8; ++i) line(30, i, credits[i], i % 2 == 0 ? 3 : 2, i % 2 == 0 ? kGold : kSteel);
    add(ScreenSprite(40, 0, Sunrise(), 0, 0));
    line(41, 0, "HARRIER WINS THE CROWN.", 2, kGold);
    line(41, 1, "AND RUNS ON, FASTER THAN", 2, kSteel);
    line(41, 2, "ANY RIVAL CAN FOLLOW.", 2, kSteel);
    line(42, 0, "KESTREL WINS THE CROWN.", 2, kGold);
    line(42, 1, "HE WATCHES THE SKY, AND", 2, kSteel);
    line(42, 2, "WAITS FOR THE NEXT STORM.", 2, kSteel);
    line(41, 3, "HARRIER SETS OUT", 3, kGold);
    line(41, 4, "ACROSS THE DUNES.", 2, kSteel);
    line(42, 3, "KESTREL LEAVES", 3, kGold);
    line(42, 4, "THE QUAY AT NIGHT.", 2, kSteel);
    return WriteSpriteArchive(sff);
}
