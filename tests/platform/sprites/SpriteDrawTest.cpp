// Sprite and animation drawing: placement on the logical screen, flips, matrices, blends.
#include "engine/platform/sprites/AnimPlayer.h"
#include "engine/platform/sprites/SpriteArchive.h"

#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/SpriteArchiveWriter.h"

#include <gtest/gtest.h>

namespace {

// The video on the dummy driver with a logical screen of the given size.
class SpriteDrawTest : public testing::Test {
protected:
    void StartVideo(int width, int height) {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        VideoSettings settings;
        settings.width = width;
        settings.height = height;
        settings.stretch = false;
        ASSERT_TRUE(InitVideo(settings));
        target_ = GetTargetSurface();
        ASSERT_NE(target_, nullptr);
        ASSERT_EQ(GetScreenWidth(), width);
        SDL_FillRect(target_, nullptr, 0);
    }
    void TearDown() override {
        ShutdownVideo();
        FreeRasterizer();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Load(const std::vector<SffSprite>& sprites) {
        SffArchive file;
        file.sprites = sprites;
        bytes_ = WriteSpriteArchive(file);
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        ASSERT_GT(archive_.Read(rw, true), 0);
        SDL_RWclose(rw);
    }
    Uint16 Pixel(int x, int y) const {
        return static_cast<const Uint16*>(target_->pixels)[y * target_->pitch / 2 + x];
    }
    // "x,y:r" of every drawn pixel in reading order, r being its 5-bit red field (the
    // palette index of the pictures below).
    std::string Drawn() const {
        std::string out;
        for (int y = 0; y < target_->h; ++y)
            for (int x = 0; x < target_->w; ++x)
                if (Pixel(x, y))
                    out += std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(Pixel(x, y) >> 11) + " ";
        return out;
    }

    SDL_Surface* target_ = nullptr;
    SpriteArchive archive_;
    std::string bytes_;
};

// A w x h picture whose pixel (x, y) has index 1 + x + y * w, colour i = (8 i, 0, 0).
SffSprite Numbered(int group, int image, int w, int h, int axisX, int axisY) {
    PcxPicture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.pixels.push_back(static_cast<uint8_t>(1 + i));
    p.palette.resize(256);
    for (int i = 0; i < 256; ++i) p.palette[i] = {static_cast<uint8_t>(8 * i), 0, 0};
    SffSprite s;
    s.group = group;
    s.image = image;
    s.axisX = axisX;
    s.axisY = axisY;
    s.pcx = WritePcx(p);
    return s;
}

TEST_F(SpriteDrawTest, DrawAtPlacesTheAxisOnTheCentredLayout) {
    struct Row {
        int width, height;
        const char* expected;
    };
    const Row rows[] = {
        {320, 240, "169,19:1 170,19:2 171,19:3 172,19:4 169,20:5 170,20:6 171,20:7 172,20:8 "},
        {640, 480, "329,139:1 330,139:2 331,139:3 332,139:4 329,140:5 330,140:6 331,140:7 332,140:8 "},
    };
    for (const Row& r : rows) {
        StartVideo(r.width, r.height);
        Load({Numbered(0, 0, 4, 2, 1, 1)});
        SpriteEntry* e = archive_.Find(0, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->quad[0].x, -1.0f);
        EXPECT_EQ(e->quad[2].y, 1.0f);
        e->DrawAt(10.0f, 20.0f);
        EXPECT_EQ(Drawn(), r.expected) << r.width;
        TearDown();
    }
}

TEST_F(SpriteDrawTest, FlipsAndScale) {
    StartVideo(320, 240);
    Load({Numbered(0, 0, 4, 2, 0, 0)});
    SpriteEntry* e = archive_.Find(0, 0);
    e->flipV = 1;
    // Mirrored: rows 8 and 9. The source row steps down from the picture's height and is
    // clamped into the picture, so both rows show its last row.
    e->DrawAt(0.0f, 10.0f);
    EXPECT_EQ(Drawn(), "160,8:5 161,8:6 162,8:7 163,8:8 160,9:5 161,9:6 162,9:7 163,9:8 ");
    SDL_FillRect(target_, nullptr, 0);
    e->flipV = 0;
    e->scaleX = 2.0f;
    e->scaleY = 0.5f;
    e->DrawAt(0.0f, 0.0f);
    EXPECT_EQ(Drawn(), "160,0:1 161,0:1 162,0:2 163,0:2 164,0:3 165,0:3 166,0:4 167,0:4 ");
}

TEST_F(SpriteDrawTest, MatricesAndTheView) {
    StartVideo(320, 240);
    Load({Numbered(0, 0, 2, 1, 0, 0)});
    SpriteEntry* e = archive_.Find(0, 0);
    Vec3 t;
    Matrix3 local, view;
    local.SetTranslation(t.Set(5, 6, 1));
    view.SetTranslation(t.Set(100, 0, 1));
    SetViewMatrix(view);
    e->DrawWithMatrix(local);
    e->DrawTransformed(local);
    EXPECT_EQ(Drawn(), "5,6:1 6,6:2 105,6:1 106,6:2 ");
    SetViewMatrix(Matrix3());
}

TEST_F(SpriteDrawTest, AnimPlayerDrawsTheDisplayedElementWithItsOffsetsFlipsAndBlend) {
    StartVideo(320, 240);
    Load({Numbered(1, 0, 1, 1, 0, 0), Numbered(1, 1, 2, 1, 0, 0)});
    AnimationSet set;
    set.SetSpriteArchive(&archive_);
    set.ParseLine("[Begin Action 0]");
    set.ParseLine("1,0, 10,5, 1");
    set.ParseLine("1,1, 10,5, 1, H, A");
    AnimPlayer player;
    player.SetAction(set.FindAction(0));
    player.DrawAt(0.0f, 0.0f);  // x offset subtracted, y offset added
    EXPECT_EQ(Drawn(), "150,5:1 ");
    SDL_FillRect(target_, nullptr, 0);
    player.Tick();
    player.DrawAt(0.0f, 0.0f);  // still the displayed element until synced
    EXPECT_EQ(Drawn(), "150,5:1 ");
    SDL_FillRect(target_, nullptr, 0);
    player.SyncDisplayedElement();
    SDL_FillRect(target_, nullptr, SDL_MapRGB(target_->format, 16, 0, 0));
    // Flipped: the offset moves right to x 170, the picture extends left of it, and its
    // colour is added onto the red background.
    player.DrawAt(0.0f, 0.0f);
    const Uint16 background = SDL_MapRGB(target_->format, 16, 0, 0);
    EXPECT_EQ(Pixel(167, 5), background);
    EXPECT_EQ(Pixel(170, 5), background);
    // Add with both weights 255: (2 * 255 + 2 * 255) >> 8 for the source's and the
    // background's red field 2.
    EXPECT_EQ(Pixel(168, 5) >> 11, 3);
    EXPECT_EQ(Pixel(169, 5) >> 11, 3);
    EXPECT_EQ(archive_.Find(1, 1)->flipH, 0);  // the sprite's own flip is put back
    SetBlendMode(kBlendCopy, 0, 0);
}

TEST_F(SpriteDrawTest, AlternativeSpritesAndDrawFrom) {
    StartVideo(320, 240);
    Load({Numbered(4, 0, 1, 1, 0, 0)});
    SffArchive otherFile;
    SffSprite other = Numbered(4, 0, 2, 1, 0, 0);  // two pixels: indices 1 and 2
    otherFile.sprites = {other};
    const std::string otherBytes = WriteSpriteArchive(otherFile);
    SpriteArchive otherArchive;
    SDL_RWops* rw = SDL_RWFromConstMem(otherBytes.data(), static_cast<int>(otherBytes.size()));
    ASSERT_EQ(otherArchive.Read(rw, true), 1);
    SDL_RWclose(rw);

    AnimationSet set;
    set.SetSpriteArchive(&archive_);
    set.ParseLine("[Begin Action 1]");
    set.ParseLine("4,0, 0,0, 1");
    AnimPlayer player;
    player.SetAction(set.FindAction(1));
    Vec3 t;
    Matrix3 local;
    local.SetTranslation(t.Set(10, 10, 1));
    player.DrawTransformed(local);
    EXPECT_EQ(Drawn(), "10,10:1 ");
    player.altSprites = &otherArchive;
    local.SetTranslation(t.Set(20, 10, 1));
    player.DrawTransformed(local);
    EXPECT_EQ(Drawn(), "10,10:1 20,10:1 21,10:2 ");
    player.SetAction(set.FindAction(1));
    EXPECT_EQ(player.altSprites, nullptr);

    SDL_FillRect(target_, nullptr, 0);
    const AnimElement& e = *set.FindAction(1)->elements[0];
    e.DrawFrom(&otherArchive, local);
    e.DrawFrom(nullptr, Matrix3());
    EXPECT_EQ(Drawn(), "0,0:1 20,10:1 21,10:2 ");
}

// The renderer keeps the last picture drawn as its source; freeing that picture (an
// archive that goes with its storyboard or screen) must not leave the renderer holding
// freed pixels for the next fill to lock.
TEST_F(SpriteDrawTest, AFreedPictureIsNoLongerTheSource) {
    StartVideo(320, 240);
    Load({Numbered(0, 0, 2, 1, 0, 0), Numbered(0, 1, 1, 1, 0, 0)});
    SpriteEntry* drawn = archive_.Find(0, 0);
    SpriteEntry* other = archive_.Find(0, 1);
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(other, nullptr);
    drawn->DrawAt(10.0f, 20.0f);
    ASSERT_EQ(GetSourceSprite(), drawn->surface);
    other->FreeSurface();
    EXPECT_NE(GetSourceSprite(), nullptr) << "another picture going leaves the source alone";
    archive_.Clear();
    EXPECT_EQ(GetSourceSprite(), nullptr);
    SetBlendMode(kBlendFill, 0, 0xFFFFFF);
    FillRect(0, 0, 4, 4);
    EXPECT_NE(Pixel(0, 0), 0);
}

}  // namespace
