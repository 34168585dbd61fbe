// Background sets: section naming, building, controllers, motion, camera, stage values.
#include "engine/match/stage/BackgroundSet.h"

#include "compat/ShiftJis.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Renderer.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how stage definitions become background sets and how those sets change over time. Most
// tests write a definition through StageOnDisk, often headed by Stage so that the build finds its
// sprite file, and then read the set's values, elements and controllers. Motion and controller
// tests call Update once per tick and look at the element positions. Camera tests use a set
// without a file and a FakeMatch with hand-placed players. The camera is shared by all sets, so
// the fixture resets it before each test.
std::string Stage(const std::string& body) { return "[BGdef]\nspr = s.sff\n" + body; }

// Writes the definition (and a one-sprite archive) and loads it with `flags`.
struct StageOnDisk {
    // Declared before the set, so the folder is deleted after the set is gone.
    TempDir dir;
    BackgroundSet set;
    int Load(const std::string& text, int flags = kBgBuildAll) {
        // The archive is written again on each call, so s.sff holds this 4x4 sprite whatever a
        // test did to it before.
        dir.Write("s.sff", SolidSpriteArchive({{0, 0, 4, 4, 0, 0, 1}}));
        return set.LoadStage(dir.Write("stage.def", text), flags);
    }
};

class BackgroundSetTest : public testing::Test {
protected:
    void SetUp() override { ::ResetCamera(); }
};

TEST_F(BackgroundSetTest, ElementSectionsAreNumberedAndOtherSectionsKeepTheirNames) {
    StageOnDisk s;
    ASSERT_EQ(s.Load("[Info]\nname = \"My Stage\", x\n[BG]\nid = 3\n[bg 5]\nid = 4\n"
                     "[BGdef]\nspr = s.sff\n[BGCtrlDef 1]\nlooptime = 9\n[BGCtrl 1]\ntype = Visible\n"
                     "[BG Far]\nid = 5\n",
                     0),
              0);
    // [BG], [bg 5] and [BG Far] count, in file order and whatever their case or suffix; BGdef,
    // BGCtrlDef and BGCtrl start alike but are not elements.
    EXPECT_EQ(s.set.elementSectionCount, 3);
    EXPECT_STREQ(s.set.GetString("BG 000", "id", 0, ""), "3");
    EXPECT_STREQ(s.set.GetString("BG 001", "id", 0, ""), "4");
    EXPECT_STREQ(s.set.GetString("BG 002", "id", 0, ""), "5");
    EXPECT_STREQ(s.set.GetString("Info", "name", 0, ""), "My Stage");
    EXPECT_STREQ(s.set.GetString("Info", "name", 1, ""), "x");
    EXPECT_TRUE(s.set.Has("BGdef", "spr", 0));
    // Controller lines are not values, and flags 0 build nothing.
    EXPECT_FALSE(s.set.Has("BGCtrlDef 1", "looptime", 0));
    EXPECT_TRUE(s.set.ctrlDefs.empty());
    EXPECT_TRUE(s.set.elements.empty());
}

TEST_F(BackgroundSetTest, BuildReadsElementKeysWithTheirDefaults) {
    StageOnDisk s;
    ASSERT_EQ(s.Load(Stage("[BG a]\n[BG b]\ntype = PARALLAX\nspriteno = 0, 0\nid = 7\nlayerno = 1\n"
                           "start = 3, -4\ndelta = 0.5, 2\ntrans = addalpha\nalpha = 10, 20\n"
                           "tilespacing = 5, 10\nwindow = 1, 2, 3, 4\nwidth = 8, 9\n"
                           "[BG c]\ntype = anim\ntrans = add1\ntilespacing = 5, 10\nmask = 0\n")),
              0);
    ASSERT_EQ(s.set.elements.size(), 3u);
    // The first element has no keys, so the values checked here are the defaults: layer 0, no
    // mask, plain copying and a window of the whole screen.
    const BgElement& a = s.set.elements[0];
    EXPECT_EQ(a.type, kBgNormal);
    EXPECT_NE(a.sprite, nullptr);
    EXPECT_EQ(a.layerPass, 1);
    EXPECT_FALSE(a.mask);
    EXPECT_EQ(a.blendMode, kBlendCopy);
    EXPECT_EQ(a.windowX2, 320);
    EXPECT_EQ(a.windowY2, 240);
    EXPECT_FLOAT_EQ(a.deltaX, 1.0f);
    const BgElement& b = s.set.elements[1];
    EXPECT_EQ(b.type, kBgParallax);
    EXPECT_EQ(b.id, 7);
    // Layer 0 becomes pass 1 and layer 1 becomes pass 3.
    EXPECT_EQ(b.layerPass, 3);
    EXPECT_FLOAT_EQ(b.x, 3.0f);
    EXPECT_FLOAT_EQ(b.y, -4.0f);
    EXPECT_FLOAT_EQ(b.deltaY, 2.0f);
    EXPECT_EQ(b.blendMode, kBlendAdd);
    EXPECT_EQ(b.srcWeight, 10);
    EXPECT_EQ(b.destWeight, 20);
    // No mask key was given: blending with trans turns the mask on.
    EXPECT_TRUE(b.mask);
    EXPECT_FLOAT_EQ(b.tileSpacingX, 5.0f);  // one gap for both axes
    EXPECT_FLOAT_EQ(b.tileSpacingY, 5.0f);
    EXPECT_EQ(b.windowX1, 1);
    EXPECT_EQ(b.windowY2, 4);
    EXPECT_TRUE(b.hasWidth);
    const BgElement& c = s.set.elements[2];
    EXPECT_EQ(c.type, kBgAnim);
    EXPECT_TRUE(c.mask);  // anim elements are always masked
    // add1 brings its own weight, without an alpha key.
    EXPECT_EQ(c.destWeight, 128);
    EXPECT_FLOAT_EQ(c.tileSpacingX, 5.0f);
    EXPECT_FLOAT_EQ(c.tileSpacingY, 10.0f);
}

TEST_F(BackgroundSetTest, BuildWithoutSpriteFileFailsWithTheMessage) {
    StageOnDisk s;
    // Capturing has to start before Load, because the message is printed during the build.
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.Load("[BG]\nid = 1\n"), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, Utf8ToShiftJis("BGdefセクションにspr定義がありません。sprを定義してください。\n定義例)\n"
                                  "[BGdef]\nspr = ステージで使用するスプライトファイル名\n"));
    // A given archive is enough.
    SpriteArchive archive;
    BackgroundSet other;
    // This reads the stage.def written above, still without spr. The archive stays the caller's,
    // and it is declared before the set so that it outlives it.
    EXPECT_EQ(other.Load(s.dir.Path() + "stage.def", "BG", &archive, nullptr, kBgBuildAll), 0);
    EXPECT_EQ(other.sprites, &archive);
    EXPECT_FALSE(other.ownsSprites);
}

TEST_F(BackgroundSetTest, ShadowAndClearColourAreBuilt) {
    StageOnDisk s;
    ASSERT_EQ(s.Load("[BGdef]\nspr = s.sff\nbgclearcolor = 1, 2, 3\n[Shadow]\ncolor = 16, 32, 48\n"
                     "intensity = 90\nyscale = 0.5\nfade.range = 10, 20\n"),
              0);
    EXPECT_TRUE(s.set.clearEnabled);
    // The colour is packed as 0xRRGGBB: 1, 2, 3 gives 0x010203, just as 16, 32, 48 gives 0x102030
    // for the shadow.
    EXPECT_EQ(s.set.clearColor, 0x010203);
    EXPECT_EQ(s.set.shadowColor, 0x102030);
    EXPECT_EQ(s.set.shadowIntensity, 90);
    EXPECT_FLOAT_EQ(s.set.shadowYScale, 0.5f);
    EXPECT_TRUE(s.set.shadowHasFadeRange);
    EXPECT_EQ(s.set.shadowFadeRange[1], 20);
    StageOnDisk debug;
    ASSERT_EQ(debug.Load("[BGdef]\nspr = s.sff\ndebugbg = 1\n"), 0);
    // debugbg sets a clear colour although no bgclearcolor is given.
    EXPECT_EQ(debug.set.clearColor, 0xFF00FF);
}

TEST_F(BackgroundSetTest, ControllerTimeWindowsRepeatWithTheirLoop) {
    BgCtrl ctrl;
    ctrl.startTime = 10;
    ctrl.endTime = 20;
    ctrl.loopTime = 30;
    const struct {
        int tick;
        bool active;
    } rows[] = {{9, false}, {10, true}, {20, true}, {21, false}, {40, true}, {50, true}, {51, false}, {70, true}};
    // Both ends of the window are active. With a loop of 30, tick 40 counts as 10 and tick 50 as
    // 20, while 51 counts as 21 and is outside; tick 70 is 10 again after two loops.
    for (const auto& row : rows) EXPECT_EQ(ctrl.IsActive(row.tick), row.active) << row.tick;
    ctrl.loopTime = 0;
    // A loop time of 0 means no repeat, so the tick that was active above no longer is.
    EXPECT_FALSE(ctrl.IsActive(40));
}

// A controller moving element 1 by one pixel per active tick; returns x after `ticks`.
float PosAddAfter(const std::string& def, const std::string& ctrl, int ticks) {
    StageOnDisk s;
    // The keys of ctrl follow the type line on purpose, since a value read before its type has no
    // effect. A failed load returns -1, which no row expects.
    if (s.Load(Stage("[BG a]\nid = 1\n[BGCtrlDef]\n" + def + "[BGCtrl]\ntype = PosAdd\nx = 1\n" + ctrl)) != 0) {
        return -1.0f;
    }
    for (int i = 0; i < ticks; ++i) s.set.Update(0);
    return s.set.elements[0].x;
}

TEST_F(BackgroundSetTest, ControllersActOnTheirIdsDuringTheirTime) {
    // The first update is tick 0 and x counts the active ticks. Time 0 to 4 gives 5; a looptime of
    // 10 over 25 ticks makes 0, 1, 10, 11, 20 and 21 active, so 6. The third time value is the
    // controller's own loop: "1, 1, 3" is active at ticks 1, 4 and 7 of 9, so 3.
    const struct {
        const char* def;
        const char* ctrl;
        int ticks;
        float x;
    } rows[] = {
        {"", "ctrlid = 1\ntime = 0, 4\n", 10, 5.0f},
        {"ctrlid = 1\n", "time = 0, 4\n", 10, 5.0f},             // ids come from the def
        {"ctrlid = 9\n", "ctrlid = 8, 1\ntime = 0, 4\n", 10, 5.0f},  // second id matches
        {"", "time = 0, 4\n", 10, 0.0f},                          // no ids: nothing
        {"looptime = 10\nctrlid = 1\n", "time = 0, 1\n", 25, 6.0f},   // restarts at 10 and 20
        {"looptime = 0\nctrlid = 1\n", "time = 0, 1\n", 25, 2.0f},
        {"looptime = -1\nctrlid = 1\n", "time = 2\n", 25, 1.0f},  // end defaults to start
        {"ctrlid = 1\n", "time = 0, 100, 3\n", 9, 9.0f},
        {"ctrlid = 1\n", "time = 1, 1, 3\n", 9, 3.0f},
    };
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(PosAddAfter(row.def, row.ctrl, row.ticks), row.x) << row.def << "|" << row.ctrl;
    }
}

TEST_F(BackgroundSetTest, ControllerTypesChangeTheirElements) {
    StageOnDisk s;
    ASSERT_EQ(s.Load(Stage("[BG a]\nid = 1\n[BGCtrlDef]\nctrlid = 1\n"
                           "[BGCtrl v]\nvalue = 1\ntype = Visible\n"  // value before type: no effect
                           "[BGCtrl e]\ntype = enabled\nvalue = 1\n"
                           "[BGCtrl vs]\ntype = VelSet\nx = 2\n"
                           "[BGCtrl ps]\ntype = PosSet\ny = 7\n"
                           "[BGCtrl unset]\ntype = PosSet\nx = 99999\n"
                           "[BGCtrl other]\ntype = Shake\nx = 50\n")),
              0);
    ASSERT_EQ(s.set.ctrlDefs.size(), 1u);
    ASSERT_EQ(s.set.ctrlDefs[0].ctrls.size(), 6u);
    // An unknown type still takes a place in the list but acts on nothing.
    EXPECT_EQ(s.set.ctrlDefs[0].ctrls[5].type, kBgCtrlNone);
    // One update is enough: without a time key the controllers act at tick 0. They run before the
    // motion, so the new velocity already moves the element in this tick.
    s.set.Update(0);
    const BgElement& e = s.set.elements[0];
    EXPECT_FALSE(e.visible);  // value stayed 0
    EXPECT_TRUE(e.enabled);
    EXPECT_FLOAT_EQ(e.velocityX, 2.0f);
    // The value 99999 in the second PosSet stands for "not given", so it leaves x alone too.
    EXPECT_FLOAT_EQ(e.x, 2.0f);  // PosSet left x alone, then the velocity moved it
    EXPECT_FLOAT_EQ(e.y, 7.0f);
}

TEST_F(BackgroundSetTest, MotionFollowsVelocitySineAndPositionLinks) {
    StageOnDisk s;
    ASSERT_EQ(s.Load(Stage("[BG a]\nstart = 10, 0\nvelocity = 1, 0\nsin.x = 5, 0\ndelta = 0.5, 0.5\n"
                           "[BG b]\npositionlink = 1\nstart = 3, 4\n"
                           "[BG c]\nstart = 0, 0\nsin.y = 10, 8, 1\n"
                           "[BG d]\nstart = 1, 1\nvelocity = 1, 1\n")),
              0);
    // The camera is moved away to show that positions stay in stage coordinates; delta matters
    // when drawing, not here.
    GetCamera().x = 100.0f;
    s.set.elements[3].enabled = false;
    s.set.Update(0);
    s.set.Update(0);
    // A reference, not a copy, so the check after the third Update sees the current positions.
    const auto& e = s.set.elements;
    EXPECT_FLOAT_EQ(e[0].x, 12.0f);  // a sine of period 0 leaves x to the velocity
    // The link uses the position already updated in this tick: 12 + 3 = 15. The delta is also
    // taken from the linked element, as this one gives none of its own.
    EXPECT_FLOAT_EQ(e[1].x, 15.0f);  // the previous unlinked element plus its start
    EXPECT_FLOAT_EQ(e[1].y, 4.0f);
    EXPECT_FLOAT_EQ(e[1].deltaX, 0.5f);
    EXPECT_NEAR(e[2].y, 10.0f, 1e-4);  // sin((1 + 1) / 8 x 2 pi) x 10 on the second tick
    EXPECT_FLOAT_EQ(e[3].x, 1.0f);    // disabled: no motion
    FakeMatch match;
    match.paused = true;
    s.set.match = &match;
    s.set.Update(0);
    // While the match is paused, an update leaves the position at 12.
    EXPECT_FLOAT_EQ(e[0].x, 12.0f);
}

TEST_F(BackgroundSetTest, PaletteEffectTimeCountsDownEvenWhilePaused) {
    BackgroundSet set;
    FakeMatch match;
    match.paused = true;
    set.match = &match;
    set.palFx.time = 2;
    set.Update(0);
    set.Update(0);
    set.Update(0);
    // Three updates for a time of 2: the count has to stop at 0, because going on to -1 would turn
    // the effect into an endless one.
    EXPECT_EQ(set.palFx.time, 0);
    set.palFx.time = -1;  // for ever
    set.Update(0);
    EXPECT_EQ(set.palFx.time, -1);
}

TEST_F(BackgroundSetTest, CameraFollowsThePlayers) {
    auto player = [](float x, float y) {
        CameraSubject p;
        p.x = x;
        p.y = y;
        return p;
    };
    // An empty set supplies the limits. Sideways, a player pulls the camera once more than 110
    // from its centre: 150 - 110 = 40, and -120 + 110 = -10. From a camera at 180, a player at 330
    // would pull it to 220, but it is held at 200. Upwards, 0.2 x (-300 + 50) = -50 is held at
    // -25.
    const struct {
        float cameraX;
        std::vector<CameraSubject> players;
        float x, y;
    } rows[] = {
        {0, {player(-50, 0), player(50, 0)}, 0, 0},
        {0, {player(0, -40)}, 0, 0},       // within the floor tension
        {0, {player(0, -100)}, 0, -10},    // 0.2 x (-100 + 50)
        {0, {player(0, -300)}, 0, -25},    // held at boundhigh
        {0, {player(-100, 0), player(150, 0)}, 40, 0},
        {0, {player(-120, 0), player(0, 0)}, -10, 0},
        {0, {player(-150, 0), player(150, 0)}, 0, 0},  // both beyond the lines: the middle
        {180, {player(330, 0)}, 200, 0},   // held at boundright
        {-180, {player(-330, 0)}, -200, 0},
    };
    for (const auto& row : rows) {
        BackgroundSet set;
        FakeMatch match;
        match.players = row.players;
        set.match = &match;
        // The camera keeps its place between rows, so both axes are set again before the single
        // UpdateCamera.
        GetCamera().x = row.cameraX;
        GetCamera().y = 0;
        set.UpdateCamera();
        EXPECT_FLOAT_EQ(GetCamera().x, row.x) << row.cameraX;
        EXPECT_FLOAT_EQ(GetCamera().y, row.y) << row.cameraX;
    }
}

TEST_F(BackgroundSetTest, CameraIgnoresPlayersThatDoNotMoveIt) {
    BackgroundSet set;
    FakeMatch match;
    CameraSubject p;
    p.x = 150;
    p.y = -300;
    // At 150, -300 this player would pull the camera to 40, -25 if it were followed, as the test
    // above shows.
    p.followX = false;
    p.followY = false;
    match.players = {p};
    set.match = &match;
    set.UpdateCamera();
    EXPECT_FLOAT_EQ(GetCamera().x, 0.0f);
    EXPECT_FLOAT_EQ(GetCamera().y, 0.0f);
}

TEST_F(BackgroundSetTest, StageValuesGiveCameraStartAndZOffset) {
    StageOnDisk s;
    ASSERT_EQ(s.Load(Stage("[Camera]\nstartx = 12\nstarty = -3\n[StageInfo]\nzoffset = 190\nzoffsetlink = 4\n"
                           "[BG a]\nid = 4\nstart = 0, 7\n[BG b]\nid = 4\nstart = 0, 50\n")),
              0);
    EXPECT_FLOAT_EQ(GetCamera().x, 0.0f);  // Build put it at 0, 0
    s.set.ResetCamera();
    EXPECT_FLOAT_EQ(GetCamera().x, 12.0f);
    EXPECT_FLOAT_EQ(GetCamera().y, -3.0f);
    // 190 from zoffset plus 7, the start y of element a. Element b has the same id, but its 50 is
    // not used.
    EXPECT_FLOAT_EQ(s.set.GetZOffset(), 197.0f);  // the first element with the id
    BackgroundSet empty;
    // Without a loaded stage the offset is 200.
    EXPECT_FLOAT_EQ(empty.GetZOffset(), 200.0f);
}

TEST_F(BackgroundSetTest, CountsFromTheFileAreBounded) {
    std::string text = Stage("[BGCtrlDef]\nctrlid = ");
    for (int i = 0; i < 40; ++i) text += std::to_string(i) + (i < 39 ? ", " : "\n");
    for (int i = 0; i < kBgMaxElements + 5; ++i) text += "[BG]\n";
    StageOnDisk s;
    ASSERT_EQ(s.Load(text), 0);
    // The section count covers every section in the file, while the list of elements stops at its
    // limit. The two can differ, so the count must not be used to index the elements.
    EXPECT_EQ(s.set.elementSectionCount, kBgMaxElements + 5);
    EXPECT_EQ(s.set.elements.size(), static_cast<size_t>(kBgMaxElements));
    EXPECT_EQ(s.set.ctrlDefs[0].ids[15], 15);  // sixteen ids, the rest ignored
}

// A def section naming sprite files over and over reads one file: the last value that
// loads, as if every line had loaded in turn.
TEST_F(BackgroundSetTest, RepeatedSpriteLinesReadTheSpriteFileOnce) {
    StageOnDisk s;
    s.dir.Write("wide.sff", SolidSpriteArchive({{0, 0, 9, 2, 0, 0, 1}}));
    // A file that can be read but holds no sprite archive, unlike missing.sff, which cannot be
    // opened.
    s.dir.Write("broken.sff", std::string(512, '\0'));
    std::string text = "[BGdef]\n";
    // The last turn is i = 499, which is odd, so wide.sff is the last name here that can load.
    for (int i = 0; i < 500; ++i) text += i % 2 ? "spr = wide.sff\n" : "spr = s.sff\n";
    text += "spr = broken.sff\nspr = missing.sff\n[BG a]\nspriteno = 0, 0\n";
    ASSERT_EQ(s.Load(text), 0);
    // The names are tried from the last one back: missing.sff is not there and does not count,
    // broken.sff is read and refused, and wide.sff loads, so the other 499 lines cost no read.
    EXPECT_EQ(s.set.spriteFilesRead, 2);  // broken.sff, then wide.sff
    ASSERT_NE(s.set.elements[0].sprite, nullptr);
    EXPECT_EQ(s.set.elements[0].sprite->Width(), 9);
    // The stored value is still the last line of the section, even though another file supplied
    // the sprites.
    EXPECT_STREQ(s.set.GetString("BGdef", "spr", 0, ""), "missing.sff");

    // Each def section loads at its end, so a later one still replaces an earlier one;
    // the file's last section ends with the file.
    ASSERT_EQ(s.Load(text + "[BGdef]\nspr = s.sff\nspr = s.sff\n"), 0);
    // The count starts again with each load: two reads for the first section and one for the
    // second, whose repeated s.sff is read once.
    EXPECT_EQ(s.set.spriteFilesRead, 3);
    ASSERT_NE(s.set.sprites, nullptr);
    EXPECT_EQ(s.set.sprites->Find(0, 0)->Width(), 4);
}

TEST_F(BackgroundSetTest, PeerNamesStayInsideTheBaseDirectory) {
    // Both kinds of slash separate folders. A leading slash, a drive letter or ".." as a whole
    // path part is refused, even in "a/..", which would not leave the base; the dots in "a..b.sff"
    // are part of a name and pass.
    const struct {
        const char* name;
        bool safe;
    } rows[] = {{"s.sff", true},           {"stages\\a\\s.sff", true}, {"stages/a.sff", true},
                {"", false},               {"/etc/passwd", false},     {"\\x.sff", false},
                {"C:\\x.sff", false},      {"..\\x.sff", false},       {"a/../../x.sff", false},
                {"a/..", false},           {"a..b.sff", true}};
    for (const auto& row : rows) EXPECT_EQ(BackgroundSet::IsSafePeerName(row.name), row.safe) << row.name;
}

}  // namespace
