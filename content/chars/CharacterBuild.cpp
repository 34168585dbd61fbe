// CharacterBuild.cpp -- sprites, animations, sounds and palettes of a character model.
#include "content/chars/CharacterBuild.h"

#include "content/formats/AnimationFileWriter.h"
#include "content/formats/SpriteArchiveWriter.h"
#include "content/sound/CharacterSounds.h"

#include <cmath>

namespace {

constexpr int kCanvasWidth = 260, kCanvasHeight = 220, kOriginX = 130, kOriginY = 170;

SffSprite Sprite(int group, int image, const PcxPicture& picture, int axisX, int axisY) {
    return PictureSprite(group, image, picture, axisX, axisY, true);
}

// A close-up of the ready pose: the head (small) or head and shoulders (large).
SffSprite Portrait(const CharacterModel& m, const std::vector<PcxColor>& palette, int image, int w, int h,
                   float scale) {
    Pose pose = m.figures.front().frames.front().pose;
    pose.lean = 0, pose.head = 0;
    const Joints j = PlaceJoints(m.build, pose, scale);
    const Vec2 focus = image == 0 ? j.head : j.head + (j.top - j.head) * 0.6f;
    Canvas c(w, h, static_cast<int>(std::lround(w / 2.0f - focus.x)), static_cast<int>(std::lround(h / 2.0f - focus.y)));
    DrawFigure(c, m.build, j, pose, scale);
    int ax = 0, ay = 0;
    const PcxPicture picture = c.Whole(palette, ax, ay);
    SffSprite s = Sprite(9000, image, picture, 0, 0);
    s.samePalette = image != 0;  // 9000,0 carries the palette the others share
    return s;
}

void AddFigureSprites(const CharacterModel& m, const std::vector<PcxColor>& palette, SffArchive& sff) {
    for (const FigureAction& a : m.figures) {
        for (size_t i = 0; i < a.frames.size(); ++i) {
            Canvas c(kCanvasWidth, kCanvasHeight, kOriginX, kOriginY);
            const Pose& pose = a.frames[i].pose;
            DrawFigure(c, m.build, PlaceJoints(m.build, pose), pose);
            int ax = 0, ay = 0;
            const PcxPicture picture = c.Crop(palette, ax, ay);
            sff.sprites.push_back(Sprite(a.number, static_cast<int>(i), picture, ax, ay));
        }
    }
}

void AddEffectSprites(const CharacterModel& m, const std::vector<PcxColor>& palette, SffArchive& sff) {
    for (const EffectAction& e : m.effects) {
        for (int i = 0; i < e.frameCount; ++i) {
            Canvas c(kCanvasWidth, kCanvasHeight, kOriginX, kCanvasHeight / 2);
            e.paint(i, c);
            int ax = 0, ay = 0;
            const PcxPicture picture = c.Crop(palette, ax, ay);
            sff.sprites.push_back(Sprite(e.number, i, picture, ax, ay));
        }
    }
}

std::string BuildSprites(const CharacterModel& m) {
    const std::vector<PcxColor> palette = CharacterPalette(m.outfits[0]);
    SffArchive sff;
    sff.sprites.push_back(Portrait(m, palette, 0, 25, 25, 1.5f));
    sff.sprites.push_back(Portrait(m, palette, 1, 120, 140, 3.0f));
    AddFigureSprites(m, palette, sff);
    AddEffectSprites(m, palette, sff);
    return WriteSpriteArchive(sff);
}

AirBox ToAir(const Box& b) { return {b.x1, b.y1, b.x2, b.y2}; }

void WriteFigureAction(const CharacterModel& m, const FigureAction& a, AirWriter& air) {
    air.Line("").Action(a.number);
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const Frame& f = a.frames[i];
        const Joints j = PlaceJoints(m.build, f.pose);
        if (a.loopStart > 0 && static_cast<int>(i) == a.loopStart) air.LoopStart();
        if (a.bodyBoxes) {
            std::vector<AirBox> body;
            for (const Box& b : BodyBoxes(m.build, j)) body.push_back(ToAir(b));
            air.Boxes(2, body);
        }
        if (f.strike != Striker::kNone) air.Boxes(1, {ToAir(StrikeBox(m.build, j, f.strike))});
        air.Element(a.number, static_cast<int>(i), 0, 0, f.ticks);
    }
}

void WriteEffectAction(const EffectAction& e, AirWriter& air) {
    air.Line("").Action(e.number);
    const bool boxed = e.hitBox.x2 > e.hitBox.x1;
    for (int i = 0; i < e.frameCount; ++i) {
        if (e.loopStart > 0 && i == e.loopStart) air.LoopStart();
        if (boxed) air.Boxes(2, {ToAir(e.hitBox)}).Boxes(1, {ToAir(e.hitBox)});
        air.Element(e.number, i, 0, 0, e.ticks, "", e.additive ? "A" : "");
    }
}

}  // namespace

std::string BuildAnimationText(const CharacterModel& m) {
    AirWriter air;
    air.Line("; " + m.name + ".air -- made by makecontent from the figure's poses; do not edit.");
    for (const FigureAction& a : m.figures) WriteFigureAction(m, a, air);
    for (const EffectAction& e : m.effects) WriteEffectAction(e, air);
    for (const BorrowedAction& b : m.borrowed) {
        air.Line("").Action(b.number);
        for (const BorrowedAction::Element& e : b.elements) air.Element(e.group, e.image, e.x, e.y, e.ticks);
    }
    return air.Text();
}

FileSet BuildCharacterFiles(const CharacterModel& m) {
    FileSet files;
    files[m.name + ".sff"] = BuildSprites(m);
    files[m.name + ".air"] = BuildAnimationText(m);
    files[m.name + ".snd"] = BuildCharacterSounds(m.voicePitch);
    files[m.name + "1.act"] = WritePaletteFile(CharacterPalette(m.outfits[0]));
    files[m.name + "2.act"] = WritePaletteFile(CharacterPalette(m.outfits[1]));
    return files;
}
