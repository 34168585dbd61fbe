// Input states: composite directions, per-frame edges and turning round for facing.
#include "engine/platform/input/InputState.h"

#include <gtest/gtest.h>

namespace {

TEST(InputStateTest, CompositeDirectionForEveryDirectionCombination) {
    struct Case {
        uint32_t raw;
        uint32_t composite;
    };
    // The bits run 1 up, 2 down, 4 left, 8 right. A pair of opposites clears the whole composite,
    // not just its own axis: 0x7 is up, down and left and gives 0, not kInputDirB.
    const Case cases[] = {
        {0x0, 0},           {0x1, kInputDirU},  {0x2, kInputDirD},  {0x3, 0},
        {0x4, kInputDirB},  {0x5, kInputDirUB}, {0x6, kInputDirDB}, {0x7, 0},
        {0x8, kInputDirF},  {0x9, kInputDirUF}, {0xA, kInputDirDF}, {0xB, 0},
        {0xC, 0},           {0xD, 0},           {0xE, 0},           {0xF, 0},
    };
    for (const Case& c : cases) {
        InputState state;
        // Buttons are held in each case to show that Update passes them through next to the
        // composite and adds kInputStored to the word it returns.
        uint32_t buttons = kInputA | kInputStart;
        EXPECT_EQ(state.Update(c.raw | buttons), c.raw | buttons | c.composite | kInputStored)
            << "raw " << c.raw;
    }
}

TEST(InputStateTest, EdgesAcrossFramesCarryTheStoredBit) {
    InputState state;
    state.Update(kInputA);
    EXPECT_EQ(state.pressed, kInputA | kInputStored);
    // kInputStored stays in the edge words even when nothing was let go, so an edge has to be
    // tested by its own bit; comparing released with 0 would not tell.
    EXPECT_EQ(state.released, kInputStored);

    state.Update(kInputA | kInputRight);  // a held on, forward added
    EXPECT_EQ(state.pressed, kInputRight | kInputDirF | kInputStored);
    EXPECT_EQ(state.changed, kInputRight | kInputDirF | kInputStored);
    EXPECT_EQ(state.released, kInputStored);
    EXPECT_EQ(state.previous, kInputA | kInputStored);

    state.Update(kInputRight);  // a let go
    EXPECT_EQ(state.pressed, kInputStored);
    EXPECT_EQ(state.released, kInputA | kInputStored);
    EXPECT_EQ(state.current, kInputRight | kInputDirF | kInputStored);

    state.Update(0);
    EXPECT_EQ(state.current, kInputStored);
    EXPECT_EQ(state.released, kInputRight | kInputDirF | kInputStored);
}

TEST(InputStateTest, RemapSwapsSidesOnlyWhenFacingLeft) {
    InputState state;
    uint32_t upBack = state.Update(kInputUp | kInputLeft | kInputX);
    EXPECT_EQ(upBack, kInputUp | kInputLeft | kInputX | kInputDirUB | kInputStored);
    EXPECT_EQ(state.RemapFacingBits(upBack), upBack);

    state.facing = -1;
    // Raw left turns into right and the composite UB into UF together; up, X and the stored bit
    // stay as they were.
    EXPECT_EQ(state.RemapFacingBits(upBack), kInputUp | kInputRight | kInputX | kInputDirUF | kInputStored);

    struct Case {
        uint32_t in;
        uint32_t out;
    };
    // Left and right held together must come back as the same pair, so the two bits have to trade
    // places at once; moving one onto the other first would lose it.
    const Case swaps[] = {
        {kInputDirF, kInputDirB},     {kInputDirB, kInputDirF},   {kInputDirDF, kInputDirDB},
        {kInputDirDB, kInputDirDF},   {kInputDirUF, kInputDirUB}, {kInputLeft | kInputRight, kInputLeft | kInputRight},
        {kInputDirU | kInputDirD, kInputDirU | kInputDirD},       {kInputEscape | kInputCapture, kInputEscape | kInputCapture},
    };
    for (const Case& c : swaps) EXPECT_EQ(RemapFacingBits(c.in, -1), c.out) << c.in;
    EXPECT_EQ(RemapFacingBits(kInputDirF, static_cast<int>(kInputStored)), kInputDirF);  // cleared history facing
}

}  // namespace
