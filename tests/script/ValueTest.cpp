// Conversions and ownership of script values.
#include "engine/script/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// Checks that a script value converts to numbers without failing, whatever it holds. Floats are
// cut toward zero, so -2.9 gives -2; values out of range stop at the int32 limits, and NaN gives
// 0. Strings yield their leading number, read separately for each target: "2.5e1" is 2 as an
// integer, which stops at the point, but 25 as a float.
TEST(Value, ConversionsTable) {
    struct Case {
        Value v;
        int32_t asInt;
        float asFloat;
    } cases[] = {
        {Value(), 0, 0.0f},
        {Value::MakeOmitted(), 0, 0.0f},
        {Value::MakeInt(-5), -5, -5.0f},
        {Value::MakeFloat(2.9f), 2, 2.9f},
        {Value::MakeFloat(-2.9f), -2, -2.9f},
        {Value::MakeString("12abc"), 12, 12.0f},
        {Value::MakeString("abc"), 0, 0.0f},
        {Value::MakeString("  -7x"), -7, -7.0f},
        {Value::MakeString("2.5e1"), 2, 25.0f},
        {Value::MakeString("99999999999"), std::numeric_limits<int32_t>::max(), 99999999999.0f},
        {Value::MakeFloat(NAN), 0, NAN},
        {Value::MakeFloat(1e30f), std::numeric_limits<int32_t>::max(), 1e30f},
        {Value::MakeFloat(-1e30f), std::numeric_limits<int32_t>::min(), -1e30f},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.v.ToInt(), c.asInt);
        // NaN is not equal to itself, so EXPECT_EQ could never pass for that row.
        if (std::isnan(c.asFloat)) EXPECT_TRUE(std::isnan(c.v.ToFloat()));
        else EXPECT_EQ(c.v.ToFloat(), c.asFloat);
    }
}

// ToText changes the value it is called on: a number becomes a string and later conversions parse
// that text. None and omitted give "SFalse" but keep their type.
TEST(Value, TextOfNumbersTurnsThemIntoStrings) {
    Value none, omitted = Value::MakeOmitted();
    EXPECT_EQ(none.ToText(), "SFalse");
    EXPECT_EQ(omitted.ToText(), "SFalse");
    EXPECT_TRUE(none.IsNone());
    EXPECT_EQ(omitted.Type(), ValueType::Omitted);

    Value i = Value::MakeInt(-5);
    EXPECT_EQ(i.ToText(), "-5");
    EXPECT_TRUE(i.IsString());
    EXPECT_EQ(i.ToInt(), -5);

    Value f = Value::MakeFloat(1.5f), tenth = Value::MakeFloat(0.1f);
    EXPECT_EQ(f.ToText(), "1.500000");
    EXPECT_EQ(tenth.ToText(), "0.100000");
    // The widest float text is formatted whole.
    Value big = Value::MakeFloat(3.4028235e38f);
    // 39 digits, the point and 6 decimals make 46 characters.
    EXPECT_EQ(big.ToText(), "340282346638528859811704183484516925440.000000");
}

TEST(Value, StringsAreOwnedCopies) {
    Value a = Value::MakeString("hello");
    a = a;  // self-assignment keeps the text
    EXPECT_EQ(a.Text(), "hello");
    {
        // The copy is changed and then destroyed; text shared with a would be altered or freed.
        Value copy(a);
        copy.SetString("other");
    }
    EXPECT_EQ(a.Text(), "hello");
    Value b;
    b = a;
    a.SetInt(3);
    EXPECT_EQ(b.Text(), "hello");
    a.SetString(a.Text());  // from a non-string: empty text
    EXPECT_EQ(a.Text(), "");
    b.SetString(b.Text());  // from its own text
    EXPECT_EQ(b.Text(), "hello");
}

// The cap is inclusive, and longer text is dropped whole, not shortened.
TEST(Value, StringsPastTheCapAreNone) {
    EXPECT_TRUE(Value::MakeString(std::string(kMaxStringBytes, 'x')).IsString());
    EXPECT_TRUE(Value::MakeString(std::string(kMaxStringBytes + 1, 'x')).IsNone());
}
