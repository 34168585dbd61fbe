// The bounded little-endian reader.
#include "compat/ByteReader.h"

#include <gtest/gtest.h>

// The first four bytes give 0x04030201, lowest byte first, and FE FF gives 0xFFFE, which is -2 as
// a signed value. A failed read sets the failure flag but does not block later reads that fit.
TEST(ByteReader, ReadsLittleEndianAndStopsAtTheEnd) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0x7F};
    ByteReader r(bytes, sizeof bytes);
    uint32_t u32 = 0;
    int16_t s16 = 0;
    uint16_t u16 = 0;
    uint8_t u8 = 0;
    ASSERT_TRUE(r.U32(u32));
    EXPECT_EQ(u32, 0x04030201u);
    ASSERT_TRUE(r.S16(s16));
    EXPECT_EQ(s16, -2);
    EXPECT_FALSE(r.U16(u16));  // one byte left
    EXPECT_EQ(r.Position(), 6u) << "a failed read leaves the cursor";
    EXPECT_TRUE(r.Failed());
    ASSERT_TRUE(r.U8(u8));
    EXPECT_EQ(u8, 0x7F);
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReader, SeeksAndPeeksWithinBounds) {
    const uint8_t bytes[] = {0xAA, 0xAA, 0x10, 0x00, 0x00, 0x00};
    ByteReader r(bytes, sizeof bytes);
    uint32_t u32 = 0;
    uint16_t u16 = 0;
    EXPECT_TRUE(r.U32At(2, u32));
    EXPECT_EQ(u32, 0x10u);
    EXPECT_TRUE(r.U16At(0, u16));
    EXPECT_EQ(u16, 0xAAAA);
    // Offset 3 plus 4 bytes is 7, one past the 6 available.
    EXPECT_FALSE(r.U32At(3, u32));
    // SIZE_MAX + 2 wraps round to 1, so a bound check on the plain sum would let this through.
    EXPECT_FALSE(r.U16At(SIZE_MAX, u16));
    EXPECT_EQ(r.Position(), 0u);
    EXPECT_FALSE(r.Seek(7));
    // The end itself is a valid position, though nothing can be read there.
    EXPECT_TRUE(r.Seek(6));
    EXPECT_FALSE(r.Skip(1));
    char out[2];
    EXPECT_TRUE(r.Seek(4));
    EXPECT_TRUE(r.Bytes(out, 2));
    EXPECT_FALSE(r.Bytes(out, 1));
}
