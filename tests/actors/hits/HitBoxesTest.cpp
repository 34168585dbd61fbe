// Collision boxes: the overlap rule and which boxes meet for a hit or a reversal.
#include "engine/actors/hits/HitBoxes.h"

#include "tests/actors/hits/HitScenario.h"

namespace {

// A rectangle is left, top, right, bottom, and its edges belong to it: a right edge of 10 meets a
// left edge of 10 but not one of 10.01. Each row is tried both ways round, so the result must not
// depend on the order of the arguments.
TEST(HitBoxes, RectanglesOverlapWhenTheyTouch) {
    struct Row {
        HitRect a, b;
        bool overlap;
    };
    const Row rows[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true},     // touching edges
        {{0, 0, 10, 10}, {10.01f, 0, 20, 10}, false},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, true},
        {{0, 0, 10, 10}, {0, 10.5f, 10, 20}, false},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},        // inside
    };
    for (const Row& row : rows) {
        EXPECT_EQ(AreaOverlap(row.a, row.b), row.overlap);
        EXPECT_EQ(AreaOverlap(row.b, row.a), row.overlap);
    }
}

class HitBoxesTest : public HitScenario {};

TEST_F(HitBoxesTest, BoxesFollowFacingAndOnlyBodyBoxesAreHit) {
    ASSERT_TRUE(Convert());
    Character& p1 = AddPlayer(0, 0.0f, 0);
    Character& p2 = AddPlayer(1, 50.0f, 0);
    p1.ChangeAnim(200, 1);
    p2.ChangeAnim(200, 1);
    // The transforms are computed before the boxes are collected, and again after p2 moves below,
    // so that the boxes stand at the current positions.
    p1.ComputeDrawTransform();
    p2.ComputeDrawTransform();
    std::vector<HitRect> rects;
    const BoxSpan span = CollectActorBoxes(p2, rects);
    ASSERT_EQ(span.attackEnd - span.attackBegin, 1);
    ASSERT_EQ(span.bodyEnd - span.bodyBegin, 1);
    EXPECT_FLOAT_EQ(rects[span.attackBegin].left, 10.0f);  // 0..40 mirrored about x = 50
    EXPECT_FLOAT_EQ(rects[span.attackBegin].right, 50.0f);
    EXPECT_FLOAT_EQ(rects[span.bodyBegin].top, -60.0f);

    p1.combat.hitOwner = ObjectHandle(&p1);
    p1.combat.hitDef.present = 1;
    EXPECT_EQ(TestHitBoxes(p1.combat, p2), kContactHit);  // 0..40 touches the body at 35..65
    // Six further right, p2's attack box is 16..56 and still meets 0..40, while its body now
    // starts one past that edge.
    p2.pos.x = 56.0f;                                     // body 41..71: only the attack boxes meet
    p2.ComputeDrawTransform();
    EXPECT_EQ(TestHitBoxes(p1.combat, p2), 0);
    p1.combat.reversalActive = 1;
    EXPECT_EQ(TestHitBoxes(p1.combat, p2), 0);  // p2 has no attack present
    p2.combat.hitDef.present = 1;
    EXPECT_EQ(TestHitBoxes(p1.combat, p2), kContactReversal);
    // Nothing has moved since the reversal was found, so only the kill can account for the 0.
    p2.Kill();
    EXPECT_EQ(TestHitBoxes(p1.combat, p2), 0);
}

}  // namespace
