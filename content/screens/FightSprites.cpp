// FightSprites.cpp -- the fight screen's sprite archive (fight.sff) and the shared hit
// sparks (fightfx.sff, fightfx.air). Numbers in ScreenPack.h.
#include "content/formats/AnimationFileWriter.h"
#include "content/screens/Lettering.h"
#include "content/screens/ScreenArt.h"
#include "content/screens/ScreenPack.h"

#include <cmath>

namespace {

// Paints the fight screen's bars, frames, plate and spark bursts in code and packs them into two
// sprite archives, with the animation text that plays the sparks. Small painters return a
// ScreenArt, which ScreenSprite turns into an archive entry, while the announcements come from
// LetteringSprite. The spark sprites and their animation text are built by separate functions, so
// the group and image numbers in both must be changed together.
ScreenArt BarFrame(int w, int h) {
    ScreenArt art(w, h);
    art.Frame(0, 0, w, h, 1);
    art.Bevel(1, 1, w - 2, h - 2, Shade(kSteel, 13), Shade(kSteel, 5));
    return art;
}

// A bar fill: bright along its top, darker below, with a thin glint line.
ScreenArt BarFill(int w, int h, ScreenRamp ramp, int bright) {
    ScreenArt art(w, h);
    art.VerticalGradient(0, 0, w, h, ramp, bright, bright - 6);
    // Shade clamps to the ramp, so bright + 3 cannot run past its last entry.
    art.Fill(0, 1, w, 1, Shade(ramp, bright + 3));
    return art;
}

ScreenArt Track(int w, int h) {
    ScreenArt art(w, h);
    art.VerticalGradient(0, 0, w, h, kNight, 0, 2);
    return art;
}

ScreenArt FaceFrame() {
    ScreenArt art(27, 27);
    art.VerticalGradient(1, 1, 25, 25, kNight, 6, 1);
    art.Frame(0, 0, 27, 27, 1);
    art.Bevel(1, 1, 25, 25, Shade(kGold, 13), Shade(kGold, 4));
    return art;
}

ScreenArt TimerPlate() {
    ScreenArt art(32, 24);
    art.Fill(1, 1, 30, 22, Shade(kNight, 1));
    art.Frame(0, 0, 32, 24, 1);
    art.Bevel(1, 1, 30, 22, Shade(kGold, 12), Shade(kGold, 4));
    return art;
}

// A burst of `frame` (0 = smallest) in `ramp`: a ring of rays around a hot core.
ScreenArt Burst(int frame, ScreenRamp ramp) {
    const int size = 48;
    ScreenArt art(size, size);
    // Rays reach 9 pixels in frame 0 and 25.2 in frame 3. That is more than the 24 from centre to
    // edge, and the excess is clipped.
    const float c = size / 2.0f, grow = 1.0f + frame * 0.6f;
    const int fade = frame * 3;
    for (int ray = 0; ray < 8; ++ray) {
        // 0.785398 is an eighth of a turn, which spaces the eight rays evenly; each frame turns
        // the whole ring 0.2 radians further.
        const float a = ray * 0.785398f + frame * 0.2f;
        // Discs set every half pixel merge into a solid ray that darkens by one shade every 3
        // pixels outwards. In frame 3 the tips ask for shade -5, which Shade raises to 0.
        for (float t = 0; t < 9.0f * grow; t += 0.5f)
            art.Disc(c + std::cos(a) * t, c + std::sin(a) * t, 1.6f, Shade(ramp, 12 - fade - static_cast<int>(t / 3)));
    }
    // The core shrinks from radius 6 to 4.5 to 3 and is gone in frame 3.
    if (frame < 3) art.Disc(c, c, 6.0f - frame * 1.5f, Shade(ramp, 15 - fade));
    return art;
}

}  // namespace

std::string BuildFightSprites(const std::vector<Glyph>& glyphs) {
    SffArchive sff;
    auto add = [&sff](SffSprite s) { sff.sprites.push_back(std::move(s)); };
    // A frame is 4 pixels wider and higher than its track and fill (116 by 10 around 112 by 6),
    // which matches its 2-pixel border of outline and bevel. Resize them together.
    add(ScreenSprite(10, 0, BarFrame(116, 10), 0, 0));
    add(ScreenSprite(10, 1, Track(112, 6), 0, 0));
    add(ScreenSprite(11, 0, BarFill(112, 6, kGreen, 12), 0, 0));
    add(ScreenSprite(12, 0, BarFill(112, 6, kRed, 11), 0, 0));
    add(ScreenSprite(13, 0, BarFrame(84, 8), 0, 0));
    add(ScreenSprite(13, 1, Track(80, 4), 0, 0));
    add(ScreenSprite(14, 0, BarFill(80, 4, kBlue, 13), 0, 0));
    add(ScreenSprite(15, 0, BarFill(80, 4, kStar, 12), 0, 0));
    add(ScreenSprite(20, 0, FaceFrame(), 0, 0));
    add(ScreenSprite(30, 0, TimerPlate(), 0, 0));
    add(LetteringSprite(40, 0, glyphs, "FIGHT!", 5, kGold, 15, 5));
    add(LetteringSprite(41, 0, glyphs, "K.O.", 7, kEmber, 15, 3));
    add(LetteringSprite(42, 0, glyphs, "DOUBLE K.O.", 4, kEmber, 15, 3));
    add(LetteringSprite(43, 0, glyphs, "TIME OVER", 4, kSteel, 15, 6));
    return WriteSpriteArchive(sff);
}

std::string BuildFightEffectSprites() {
    SffArchive sff;
    for (int frame = 0; frame < 4; ++frame) {
        // Hit sparks are images 1 to 4 of group 0, guard sparks images 0 to 3 of group 1; the
        // animation text repeats this difference. The axis 24, 24 is the centre of the 48-pixel
        // burst.
        sff.sprites.push_back(ScreenSprite(0, frame + 1, Burst(frame, kEmber), 24, 24));
        sff.sprites.push_back(ScreenSprite(1, frame, Burst(frame, kBlue), 24, 24));
    }
    return WriteSpriteArchive(sff);
}

std::string BuildFightEffectAnimations() {
    AirWriter air;
    air.Line("; fightfx.air -- the shared sparks: 0 a hit, 1 a guarded hit.");
    for (int action : {0, 1}) {
        air.Line("").Action(action);
        for (int frame = 0; frame < 4; ++frame) air.Element(action, action == 0 ? frame + 1 : frame, 0, 0, 2, "", "A");
    }
    return air.Text();
}
