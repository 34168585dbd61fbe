// Element drawing: passes by layer, time windows, inherited positions, centring on a
// larger screen, facing, one-shot animations, texts with their fonts, timed sounds and
// the select-screen node helpers.
#include "engine/match/elements/ElementDrawContext.h"
#include "engine/match/elements/ScreenNodeDraw.h"

#include "engine/platform/render/Renderer.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/AnimationFileWriter.h"
#include "tests/support/FontWriter.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A fixed-width font of 4x4 glyphs "4", "2" and "%", every pixel palette index 1.
std::string SolidFont() {
    // Three glyphs of 4 by 4 pixels side by side make 12 by 4, hence 48 pixels. Solid glyphs let a
    // text row be read as runs of '#', with the spacing of 1 as the gap.
    PcxPicture p;
    p.width = 12;
    p.height = 4;
    p.pixels.assign(48, 1);
    p.palette.assign(256, {200, 200, 200});
    FontFile file;
    file.pcx = WritePcx(p);
    file.text = "[Def]\nSize = 4, 4\nSpacing = 1, 0\nType = Fixed\n[Map]\n4\n2\n%\n";
    return WriteFont(file);
}

// Fixture that draws elements of a small key tree onto a test screen and reads pixel rows back.
// The context is handed raw pointers to the sprites, animations and font, which are declared
// before it and so outlive it. The tree is declared last and goes first, along with any players
// its nodes hold.
class ElementDrawTest : public testing::Test {
protected:
    void SetUp() override { Open(320, 240); }

    // Sets up screen, sprites, animations, font and context together, so a test can call it again
    // for another screen size. A failed ASSERT here leaves just this function, not the calling
    // test.
    void Open(int w, int h) {
        // Assigning alone would build the new fixture while the old one still exists; the reset
        // ends the old one first.
        screen_.reset();
        screen_ = std::make_unique<ScreenFixture>(w, h);
        ASSERT_TRUE(screen_->ok());
        // Sprite 0,0 is 4x2 with its axis at the top left; sprite 1,0 is 2x2.
        ASSERT_GT(sprites_.Load(dir_.Write("s.sff", SolidSpriteArchive({{0, 0, 4, 2, 0, 0, 1}, {1, 0, 2, 2, 0, 0, 2}})),
                                true),
                  0);
        AnimationSet anims;
        // Action 7 shows sprite 0,0 for two ticks and then sprite 1,0 for two, which makes one
        // round four ticks long. Action 8 has a single element, offset by (3, 1) and flipped.
        const std::string air = AirWriter()
                                    .Action(7).Element(0, 0, 0, 0, 2).Element(1, 0, 0, 0, 2)
                                    .Action(8).Element(1, 0, 3, 1, 2, "H")
                                    .Text();
        animations_ = std::make_unique<AnimationSet>();
        ASSERT_EQ(animations_->Load(dir_.Write("a.air", air)), 0);
        animations_->SetSpriteArchive(&sprites_);
        ASSERT_EQ(font_.Load(dir_.Write("f.fnt", SolidFont())), 1);
        // Must follow the creation of the animation set above, since it passes that set's raw
        // pointer. The font list has one entry, so 1 is the one font number that draws.
        context_.Init(&sprites_, animations_.get(), {&font_}, nullptr);
    }

    // Replaces the whole tree, so node pointers taken from an earlier tree are no longer valid.
    // Lines are inserted in order, and a repeated key takes the later value; empty lines add
    // nothing, which the case tables use for unused slots.
    KeyTreeNode* Tree(const std::vector<std::string>& lines) {
        root_.Clear();
        for (const std::string& line : lines) KeyTreeNode::InsertLine(&root_, line);
        return &root_;
    }
    // Gives null when the path names no node.
    KeyTreeNode* Node(const char* path) { return KeyTreeNode::FindPath(&root_, path); }
    // Draws `path` in `pass` at `tick` on a cleared screen and returns row y from x0 to x1.
    std::string Drawn(const char* path, int pass, int tick, int y, int x0, int x1) {
        screen_->Clear();
        context_.tick = tick;
        context_.DrawElement(Node(path), pass, nullptr, 0.0f, 0.0f);
        return screen_->Row(y, x0, x1);
    }

    TempDir dir_;
    std::unique_ptr<ScreenFixture> screen_;
    SpriteArchive sprites_;
    std::unique_ptr<AnimationSet> animations_;
    Font font_;
    ElementDrawContext context_;
    KeyTreeNode root_;
};

// Pass 2 draws layer 0 and pass 3 draws layers 1 and 2, while layers 3 and -1 do not appear in the
// passes tried. The display time is the last tick shown, counted from tick 0 and not from the
// element's time: the default covers ticks 0 and 1, and a value of 4 still draws at tick 4 but not
// at 5. With -1 there is no end.
TEST_F(ElementDrawTest, LayerPicksThePassAndDisplayTimeAndTimeBoundTheWindow) {
    const struct {
        const char* keys;
        const char* more;
        int pass, tick;
        bool drawn;
    } cases[] = {
        {"", "", 2, 0, true},   {"", "", 2, 1, true},   {"", "", 2, 2, false},
        {"", "", 3, 0, false},  {"", "", 1, 0, false},
        {"e.layerno = 1", "", 3, 0, true},  {"e.layerno = 1", "", 2, 0, false},
        {"e.layerno = 2", "", 3, 0, true},  {"e.layerno = 3", "", 2, 0, false},
        {"e.layerno = 3", "", 3, 0, false}, {"e.layerno = -1", "", 2, 0, false},
        {"e.displaytime = -1", "", 2, 500, true}, {"e.displaytime = 4", "", 2, 4, true},
        {"e.displaytime = 4", "", 2, 5, false},
        {"e.time = 3", "", 2, 3, false},  // past the default display time
        {"e.time = 3", "e.displaytime = -1", 2, 2, false},
        {"e.time = 3", "e.displaytime = -1", 2, 3, true},
    };
    for (const auto& c : cases) {
        Tree({"e.spr = 0, 0", c.keys, c.more});
        EXPECT_EQ(Drawn("e", c.pass, c.tick, 0, 0, 3), c.drawn ? "####" : "....")
            << c.keys << " " << c.more << " pass " << c.pass << " tick " << c.tick;
    }
}

// x.y takes the position 5, 6 from x but not its offset of 100, 100, so its four pixels start at x
// 5 in row 6. x.z adds its own offset 2, 1 and starts at x 7 in row 7.
TEST_F(ElementDrawTest, PositionIsInheritedOffsetIsNotAndLayoutIsCentredOnLargerScreens) {
    const std::vector<std::string> lines = {"x.pos = 5, 6", "x.offset = 100, 100", "x.y.spr = 0, 0",
                                            "x.y.displaytime = -1", "x.z.spr = 0, 0", "x.z.offset = 2, 1"};
    Tree(lines);
    EXPECT_EQ(Drawn("x.y", 2, 0, 6, 3, 10), "..####..");
    EXPECT_EQ(Drawn("x.z", 2, 0, 7, 3, 12), "....####..");
    // The caller's offsets add; a child name selects the child.
    screen_->Clear();
    context_.tick = 0;
    // Position 5, 6 plus the caller's 10, 1 puts the sprite at 15, 7. The result is a text width,
    // so a sprite gives 0, as does a child that isn't there.
    EXPECT_EQ(context_.DrawElement(Node("x"), 2, "Y", 10.0f, 1.0f), 0);
    EXPECT_EQ(screen_->Row(7, 13, 20), "..####..");
    EXPECT_EQ(context_.DrawElement(Node("x"), 2, "missing", 0.0f, 0.0f), 0);

    // The tree is built again after this, and 5, 6 becomes 165, 126 on the larger screen.
    Open(640, 480);  // the 320x240 layout sits 160 right and 120 down
    Tree(lines);
    EXPECT_EQ(Drawn("x.y", 2, 0, 126, 163, 170), "..####..");
    EXPECT_EQ(Drawn("x.y", 2, 0, 6, 3, 10), "........");
}

// The sprite is 4 wide with its axis at the left edge, at x 20. Unmirrored it covers 20 to 23,
// mirrored 16 to 19, and at double width 20 to 27. A facing of 0 mirrors just as -1 does.
TEST_F(ElementDrawTest, FacingScaleAndMissingSpritesDrawAsGiven) {
    const struct {
        const char* keys;
        const char* row;  // y 10, x 16 .. 27
    } cases[] = {
        {"e.facing = 1", "....####...."},
        {"e.facing = -1", "####........"},
        {"e.facing = 0", "####........"},
        {"e.scale = 2, 1", "....########"},
        {"e.spr = 5, 5", "............"},
        {"e.vfacing = -1", "............"},  // mirrored upwards, above row 10
    };
    for (const auto& c : cases) {
        // The case's key comes last so that "e.spr = 5, 5" replaces the sprite set before it.
        Tree({"e.pos = 20, 10", "e.spr = 0, 0", c.keys});
        EXPECT_EQ(Drawn("e", 2, 0, 10, 16, 27), c.row) << c.keys;
    }
    // Two rows high and mirrored about row 10, the sprite covers rows 8 and 9.
    Tree({"e.pos = 20, 10", "e.spr = 0, 0", "e.vfacing = -1"});
    EXPECT_EQ(Drawn("e", 2, 0, 9, 16, 27), "....####....");
    // An inherited spr without one of its own finds no sprite and draws nothing.
    Tree({"e.spr = 0, 0", "e.c.displaytime = -1", "e.c.anim = 7"});
    EXPECT_EQ(Drawn("e.c", 2, 0, 0, 0, 3), "....");
}

TEST_F(ElementDrawTest, AnimationWithoutDisplayTimePlaysOnceUntilReset) {
    // The empty string leaves the display time unset, and the animation then ends after one round;
    // with -1 it loops.
    for (const char* displayTime : {"", "e.displaytime = -1"}) {
        Tree({"e.anim = 7", displayTime});
        // The pointer stays good through the loop because the tree isn't rebuilt there.
        KeyTreeNode* e = Node("e");
        std::string seen;  // per tick: 'a' sprite 0,0 (4 wide), 'b' sprite 1,0 (2 wide), '.' nothing
        for (int tick = 0; tick < 8; ++tick) {
            const std::string row = Drawn("e", 2, tick, 0, 0, 3);
            seen += row == "####" ? 'a' : row == "##.." ? 'b' : '.';
            // The first draw creates the player, and it stays on the node even after the animation
            // has ended and the node is inactive.
            ASSERT_NE(e->animPlayer, nullptr);
            // Drawing doesn't advance the animation, so the test steps the player itself after
            // each draw, as the update would.
            e->animPlayer->Tick();  // the element's update
            e->animPlayer->SyncDisplayedElement();
        }
        if (*displayTime) {
            EXPECT_EQ(seen, "aabbaabb");
            EXPECT_TRUE(e->active);
        } else {
            EXPECT_EQ(seen, "aabb....");
            EXPECT_FALSE(e->active);
            // Resetting drops the player and makes the node active again, so the next draw starts
            // a new player at the first element.
            KeyTreeNode::ResetAnimations(&root_);
            EXPECT_TRUE(e->active);
            EXPECT_EQ(e->animPlayer, nullptr);
            EXPECT_EQ(Drawn("e", 2, 0, 0, 0, 3), "####");
        }
    }
    Tree({"e.anim = 99", "e.displaytime = -1"});  // no such action
    EXPECT_EQ(Drawn("e", 2, 0, 0, 0, 3), "....");
    EXPECT_EQ(Node("e")->animPlayer, nullptr);
}

TEST_F(ElementDrawTest, AnimationElementsKeepTheirOffsetAndFlip) {
    // Action 8: sprite 1,0 (2x2) offset (3, 1), flipped horizontally.
    Tree({"e.anim = 8", "e.pos = 10, 4", "e.displaytime = -1"});
    // The axis lands at 10 + 3 = 13, and the flip puts the two pixels to its left, at 11 and 12.
    EXPECT_EQ(Drawn("e", 2, 0, 5, 8, 16), "...##....");
    Tree({"e.anim = 8", "e.pos = 10, 4", "e.displaytime = -1", "e.facing = -1"});
    // Facing left mirrors the offset too, giving 10 - 3 = 7, and cancels the element's own flip,
    // so the pixels are 7 and 8.
    EXPECT_EQ(Drawn("e", 2, 0, 5, 4, 12), "...##....");
}

// The text becomes "42%", and each glyph counts 4 plus a spacing of 1, so the width is 3 * 5 = 15,
// the space after the last glyph included. Font numbers start at 1. A nonzero e.active switches to
// the font below it, even when that font can't draw; a zero keeps the element's own. Text outside
// its layer or time gives 0.
TEST_F(ElementDrawTest, TextUsesItsFontNumberAndReturnsTheWidth) {
    const struct {
        std::vector<std::string> keys;
        int width;
    } cases[] = {
        {{"e.font = 1, 0, 1"}, 15},
        {{"e.font = 1"}, 15},
        {{"e.font = 0, 0, 1"}, 0},
        {{"e.font = 16, 0, 1"}, 0},
        {{"e.font = 2, 0, 1"}, 0},  // within range but not loaded
        {{}, 0},
        {{"e.font = 2, 0, 1", "e.active = 1", "e.active.font = 1, 0, 1"}, 15},
        {{"e.font = 1, 0, 1", "e.active = 0", "e.active.font = 2, 0, 1"}, 15},
        {{"e.font = 1, 0, 1", "e.active = 1", "e.active.font = 2, 0, 1"}, 0},
        {{"e.font = 1, 0, 1", "e.layerno = 1"}, 0},
        {{"e.font = 1, 0, 1", "e.time = 1"}, 0},
    };
    for (const auto& c : cases) {
        Tree({"e.text = %d%%", "e.value = 42", "e.pos = 10, 20"});
        // These are added after the shared lines, to the same tree.
        for (const std::string& line : c.keys) KeyTreeNode::InsertLine(&root_, line);
        screen_->Clear();
        context_.tick = 0;
        EXPECT_EQ(context_.DrawElement(Node("e"), 2, nullptr, 0.0f, 0.0f), c.width)
            << (c.keys.empty() ? "no font" : c.keys.back());
    }
    // Left-aligned at x 10 with its baseline at y 20: three glyphs of 4 and a space of 1.
    Tree({"e.text = %d%%", "e.value = 42", "e.pos = 10, 20", "e.font = 1, 0, 1"});
    EXPECT_EQ(Drawn("e", 2, 0, 18, 8, 25), "..####.####.####..");
}

TEST_F(ElementDrawTest, SoundsPlayOnceAtTheirTick) {
    RecordingMixer mixer;
    // Declared after the mixer, so it is undone before the mixer is destroyed.
    ScopedMixer installed(mixer);
    {
        SoundArchive sounds;
        const std::string wav = WriteWav(WavSpec{}, Pcm16({1, 2, 3}));
        const std::string bytes = WriteSoundArchive({{3, 4, wav}, {3, 5, wav}});
        ASSERT_GT(sounds.Load(dir_.Write("s.snd", bytes)), 0);
        context_.sounds = &sounds;
        Tree({"e.snd = 3, 4", "e.time = 2", "e.sndtime = 3", "f.snd = 3", "g.time = 0"});
        std::vector<int> playedAt;
        for (int tick = 0; tick < 10; ++tick) {
            context_.tick = tick;
            // Comparing the count before and after the calls ties each play to its tick.
            const size_t before = mixer.plays.size();
            context_.PlaySound(Node("e"));
            context_.PlaySound(Node("f"));  // index missing: -1, no such sound
            context_.PlaySound(Node("g"));  // no snd
            context_.PlaySound(nullptr);
            if (mixer.plays.size() != before) playedAt.push_back(tick);
            context_.AdvanceTick();
        }
        EXPECT_EQ(playedAt, std::vector<int>{6});
        ASSERT_EQ(mixer.plays.size(), 1u);
        EXPECT_EQ(mixer.plays[0].loops, 0);

        // Unlike PlaySound, this doesn't look at the tick: the call for e plays at once and brings
        // the total to two. A node without snd and a null archive play nothing.
        PlaySndKey(Node("e"), &sounds);
        PlaySndKey(Node("g"), &sounds);
        PlaySndKey(Node("e"), nullptr);
        EXPECT_EQ(mixer.plays.size(), 2u);
        // The context belongs to the fixture and outlives this block's archive, so its pointer is
        // cleared before the archive goes.
        context_.sounds = nullptr;
    }
}

TEST_F(ElementDrawTest, SelectScreenHelpersPlaceNodesFromTheLeftEdge) {
    // A screen larger than the layout is needed to tell the left edge from the centred layout; at
    // 320 by 240 they coincide.
    Open(640, 480);
    Tree({"p.pos = 10, 20", "p.offset = 1, 0", "p.spr = 0, 0", "q.pos = 10, 20", "q.anim = 7"});
    DrawNodeSprite(Node("p"), &sprites_, 2, 3);  // x from the left, y in the centred 240 lines
    // x is 10 + 1 + 2 = 13 with no centring, y is 120 + 20 + 3 = 143.
    EXPECT_EQ(screen_->Row(143, 11, 18), "..####..");
    screen_->Clear();
    DrawNodeSprite(Node("q"), &sprites_, 0, 0);
    DrawNodeSprite(Node("p.spr"), &sprites_, 0, 0);
    DrawNodeSprite(Node("p"), nullptr, 0, 0);
    // Row 140 is where position y 20 falls, and the full width is checked because none of the
    // three calls may draw.
    EXPECT_EQ(screen_->Row(140, 0, 639), std::string(640, '.'));

    // The null entry stands at font number 2, the one v asks for.
    const std::vector<Font*> fonts = {&font_, nullptr};
    Tree({"t.pos = 10, 20", "t.font = 1", "t.text = 42", "t.big.font = 1, 0, -1", "u.text = 42", "v.font = 2"});
    // Two glyphs of 4 plus 1 each make 10; the single "%" below makes 5.
    EXPECT_EQ(DrawNodeText(Node("t"), fonts, nullptr), 10);
    EXPECT_EQ(DrawNodeText(Node("t"), fonts, "%"), 5);  // given text, not formatted
    EXPECT_EQ(DrawNodeText(Node("u"), fonts, nullptr), 0);  // no font child
    EXPECT_EQ(DrawNodeText(Node("v"), fonts, "42"), 0);    // entry is null
    EXPECT_EQ(DrawNodeFontText(Node("t"), fonts, "big.font", nullptr), 10);
    EXPECT_EQ(DrawNodeFontText(Node("t"), fonts, "missing", "42"), 0);
    screen_->Clear();
    DrawNodeText(Node("t"), fonts, "4");  // default alignment: left, from x 10 of the layout
    // Unlike the sprite helper's x, the text's x is centred: 160 + 10 = 170. The baseline is at
    // 120 + 20 = 140, so row 138 crosses the glyph.
    EXPECT_EQ(screen_->Row(138, 168, 175), "..####..");
}

}  // namespace
