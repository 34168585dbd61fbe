// The geometry triggers, compiled from trigger text and run on characters of a running
// match. Widths: ground front 16 and back 12, air front 10 and back 8; the logical
// screen is 320 pixels wide.
#include "engine/platform/render/Video.h"
#include "tests/script/TriggerTestUtil.h"

#include <gtest/gtest.h>

namespace {

using M = TriggerMatch;

// p1 at x 100 facing right, its nearest opponent p2 at (150.7, -20.5) facing left.
void Apart(M& m) {
    m.p1->pos = Vec3{100.0f, 0.0f, 0.0f};
    m.p2->pos = Vec3{150.7f, -20.5f, 0.0f};
}

// The camera at (40, 10) and p1 at its x, facing `facing`.
std::function<void(M&)> AtCamera(int facing, float xOffset = 0.0f, int stateType = 'S') {
    return [=](M& m) {
        GetCamera().x = 40.0f;
        GetCamera().y = 10.0f;
        m.p1->pos.x = 40.0f + xOffset;
        m.p1->facing = facing;
        m.p1->stateType = stateType;
    };
}

}  // namespace

TEST(PositionTriggers, Opponent) {
    const auto apart = [](M& m) { Apart(m); };
    RunTriggerRows({
        {"p2dist x", IsFloat(50.0), apart},  // truncated to whole pixels
        {"p2dist x", IsFloat(-50.0), [](M& m) { Apart(m); m.p1->facing = -1; }},
        {"p2dist y", IsFloat(-20.5), apart},
        {"p2dist z", IsFloat(0.0), apart},
        {"p2bodydist y", IsFloat(-20.5), apart},
        {"p2bodydist z", IsFloat(0.0), apart},
        // Front of p1 at 116; p2 faces left, so its near side is its front: 134.7.
        {"p2bodydist x", IsFloat(18.0), apart},
        {"p2bodydist x", IsFloat(22.0), [](M& m) { Apart(m); m.p2->facing = 1; }},  // its back: 138.7
        {"p2bodydist x", IsFloat(24.0), [](M& m) { Apart(m); m.p1->stateType = 'A'; }},  // air front 10
        // p1 right of p2, facing it: front of p1 at 184, p2 facing right shows its front (166.7).
        {"p2bodydist x", IsFloat(17.0), [](M& m) {
             Apart(m);
             m.p1->pos.x = 200.0f;
             m.p1->facing = -1;
             m.p2->facing = 1;
         }},
        // The nearest opponent with life left, not the nearest one.
        {"p2dist x", IsFloat(50.0), [](M& m) {
             Apart(m);
             m.AddPlayer(3, 2, 3)->pos.x = 120.0f;
             m.AddPlayer(5, 2, 5)->pos.x = 130.0f;
             m.p2->life = 10;
             m.scene.GetPlayer(3)->life = 0;
             m.scene.GetPlayer(5)->life = 0;
         }},
        {"p2dist x", IsFloat(20.0), [](M& m) {
             Apart(m);
             m.AddPlayer(3, 2, 3)->pos.x = 120.0f;
         }},
        {"enemynear, p2dist x", IsFloat(50.0), apart},  // p2 faces left, p1 lies 50.7 in front
        // No opponent left in the match.
        {"p2dist x", IsNone(), [](M& m) { m.Delete(*m.p2); }},
        {"p2bodydist x", IsNone(), [](M& m) { m.Delete(*m.p2); }},
        {"p2dist y", IsNone(), [](M& m) { m.Delete(*m.p2); }},
        {"p2dist z", IsFloat(0.0), [](M& m) { m.Delete(*m.p2); }},
    });
}

// p1 at (100, -10); its helper at (130, 5) facing left; the helper's own helper at
// (50, 0) facing right.
TEST(PositionTriggers, ParentAndRoot) {
    const auto family = [](M& m) {
        m.p1->pos = Vec3{100.0f, -10.0f, 0.0f};
        m.helper->pos = Vec3{130.0f, 5.0f, 0.0f};
        m.helper->facing = -1;
        Character* grandchild = m.AddHelper(*m.helper, 8);
        grandchild->pos = Vec3{50.0f, 0.0f, 0.0f};
    };
    const auto parentGone = [family](M& m) {
        family(m);
        m.Delete(*m.helper);
    };
    RunTriggerRows({
        {"parentdist x", IsFloat(30.0), family, Acting::Helper},
        {"parentdist y", IsFloat(-15.0), family, Acting::Helper},
        {"parentdist z", IsFloat(0.0), family, Acting::Helper},
        {"rootdist x", IsFloat(30.0), family, Acting::Helper},
        {"rootdist y", IsFloat(-15.0), family, Acting::Helper},
        {"parentdist x", IsNone(), family},  // a player has no parent
        {"parentdist z", IsNone(), family},
        {"rootdist x", IsFloat(0.0), family},  // it is its own root
        {"rootdist z", IsFloat(0.0), family},
        {"helper(8), parentdist x", IsFloat(80.0), family},
        {"helper(8), rootdist x", IsFloat(50.0), family},
        {"helper(8), rootdist y", IsFloat(-10.0), family},
        {"helper(8), parentdist x", IsNone(), parentGone},
        {"helper(8), parentdist y", IsNone(), parentGone},
        {"helper(8), parentdist z", IsNone(), parentGone},
        {"helper(8), rootdist x", IsFloat(50.0), parentGone},
        {"rootdist x", IsNone(), [family](M& m) { family(m); m.Delete(*m.p1); }, Acting::Helper},
        {"rootdist z", IsNone(), [family](M& m) { family(m); m.Delete(*m.p1); }, Acting::Helper},
        {"parentdist x", IsFloat(1.5), [](M& m) {
             m.p1->pos.x = 100.75f;
             m.helper->pos.x = 99.25f;
         }, Acting::Helper},  // fractions are kept
    });
}

TEST(PositionTriggers, ScreenEdges) {
    RunTriggerRows({
        {"frontedgebodydist", IsInt(144), AtCamera(1)},
        {"frontedgedist", IsInt(144), AtCamera(1)},
        {"frontedgebodydist", IsInt(144), AtCamera(-1)},
        {"frontedgebodydist", IsInt(150), AtCamera(1, 0.0f, 'A')},
        {"frontedgedist", IsInt(143), AtCamera(1, 0.5f)},
        {"frontedgedist", IsInt(-6), AtCamera(1, 150.0f)},  // beyond the edge
        {"backedgebodydist", IsInt(148), AtCamera(1)},
        {"backedgedist", IsInt(148), AtCamera(1)},
        {"backedgedist", IsInt(148), AtCamera(-1)},
        {"backedgedist", IsInt(152), AtCamera(1, 0.0f, 'A')},
        {"backedgebodydist", IsInt(148), AtCamera(1, 0.5f)},
        {"backedgedist", IsInt(-2), AtCamera(1, -150.0f)},
        {"enemy, frontedgedist", IsInt(128), [](M& m) { m.p2->pos.x = -16.0f; }},  // p2 faces left
    });
}

TEST(PositionTriggers, PositionsAndCamera) {
    const auto placed = [](M& m) {
        GetCamera().x = 40.0f;
        GetCamera().y = 10.0f;
        m.p1->pos = Vec3{40.5f, -30.25f, 0.0f};
        m.p2->pos = Vec3{-100.0f, 0.0f, 0.0f};
    };
    RunTriggerRows({
        {"pos x", IsFloat(0.5), placed},
        {"pos y", IsFloat(-30.25), placed},
        {"pos z", IsFloat(0.0), placed},
        {"enemy, pos x", IsFloat(-140.0), placed},
        {"screenpos x", IsFloat(160.5), placed},
        {"screenpos y", IsFloat(-40.25), placed},
        {"screenpos y", IsFloat(-20.25), [placed](M& m) { placed(m); m.scene.zOffset = 20.0f; }},
        {"camera x", IsFloat(40.0), placed},
        {"camera y", IsFloat(10.0), placed},
        {"camera z", IsFloat(0.0), placed},
        // The camera and the screen size ignore a redirection and drop its argument.
        {"helper(3), camera x", IsFloat(40.0), placed},
        {"enemy, camera y", IsFloat(10.0), placed},
        {"player(2), resolutionsize x", IsInt(320), placed},
        {"resolutionsize y", IsInt(240)},
        {"resolutionsize z", IsInt(256)},
        {"helper(7), camera x + pos x", IsFloat(40.5), placed},  // pos x reads p1 itself
    });
}

// The edges follow the logical screen; RESOLUTIONSIZE stays 320 x 240 whatever it is.
TEST(PositionTriggers, WideLogicalScreen) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    VideoSettings settings;
    settings.width = 640;
    settings.height = 480;
    settings.stretch = false;
    ASSERT_TRUE(InitVideo(settings));
    ASSERT_EQ(GetScreenWidth(), 640);
    RunTriggerRows({
        {"resolutionsize x", IsInt(320)},
        {"resolutionsize y", IsInt(240)},
        {"frontedgedist", IsInt(304)},
        {"backedgedist", IsInt(308)},
        {"screenpos x", IsFloat(320.0)},
    });
    ShutdownVideo();
    SDL_Quit();
}
