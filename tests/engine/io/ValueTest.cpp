/*
 * Checks what a dynamically typed value gives when it is read as another kind, and what a lookup
 * gives when there is nothing to find. A table of conversions feeds one parameterised test that
 * reads each row through every conversion, so a new rule needs just a new row. Two plain tests
 * then cover chained lookups on absent members or unsuitable kinds, and the independence of a
 * value from the map it was built from.
 */
#include "engine/io/Value.h"

#include <climits>
#include <gtest/gtest.h>

using eng::Value;

namespace {

// One value and what each read of it must give. The rows fix some uneven rules: reals drop their
// fraction towards zero (-2.75 gives -2) and stop at the int limits (1e300 gives INT_MAX), true is
// 1 as an int but 0.0 as a double, and even the text "123" is false as a bool.
struct Conversion {
    const char* name;
    Value value;
    Value::Type type;
    int asInt;
    double asDouble;
    bool asBool;
    std::string asString;
};

class ValueConversion : public testing::TestWithParam<Conversion> {};

TEST_P(ValueConversion, ReadsAsEveryKind) {
    const Conversion& c = GetParam();
    EXPECT_EQ(c.value.type(), c.type);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversion,
    testing::Values(
        Conversion{"none", Value(), Value::Type::None, 0, 0.0, false, ""},
        Conversion{"int", Value(42), Value::Type::Integer, 42, 42.0, true, "42"},
        Conversion{"negativeInt", Value(-7), Value::Type::Integer, -7, -7.0, true, "-7"},
        Conversion{"zero", Value(0), Value::Type::Integer, 0, 0.0, false, "0"},
        Conversion{"real", Value(2.75), Value::Type::Real, 2, 2.75, true, ""},
        Conversion{"negativeReal", Value(-2.75), Value::Type::Real, -2, -2.75, true, ""},
        Conversion{"hugeReal", Value(1e300), Value::Type::Real, INT_MAX, 1e300, true, ""},
        Conversion{"hugeNegativeReal", Value(-1e300), Value::Type::Real, INT_MIN, -1e300, true, ""},
        Conversion{"true", Value(true), Value::Type::Boolean, 1, 0.0, true, ""},
        Conversion{"false", Value(false), Value::Type::Boolean, 0, 0.0, false, ""},
        Conversion{"digits", Value("123"), Value::Type::String, 123, 123.0, false, "123"},
        Conversion{"atoiPrefix", Value("  -12abc"), Value::Type::String, -12, -12.0, false, "  -12abc"},
        Conversion{"noDigits", Value("abc"), Value::Type::String, 0, 0.0, false, "abc"},
        Conversion{"realText", Value("1.5"), Value::Type::String, 1, 1.5, false, "1.5"},
        Conversion{"overflowText", Value("99999999999"), Value::Type::String, INT_MAX, 99999999999.0, false,
                   "99999999999"},
        Conversion{"dict", Value(eng::ValueMap{{"a", Value(1)}}), Value::Type::Dict, 0, 0.0, false, ""},
        Conversion{"array", Value(eng::ValueVector{Value(1)}), Value::Type::Array, 0, 0.0, false, ""}),
    [](const testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

TEST(Value, MissingMembersReadAsNone) {
    Value dict(eng::ValueMap{{"n", Value(5)}, {"list", Value(eng::ValueVector{Value("x"), Value(2)})}});
    EXPECT_EQ(dict["n"].asInt(), 5);
    EXPECT_TRUE(dict["missing"].isNone());
    // A miss yields a None value that can be indexed again, so a chain of lookups needs no check
    // at each level.
    EXPECT_EQ(dict["missing"]["deeper"].asInt(), 0);
    EXPECT_EQ(dict["list"][0].asString(), "x");
    EXPECT_EQ(dict["list"][1].asInt(), 2);
    EXPECT_TRUE(dict["list"][2].isNone());
    EXPECT_TRUE(dict[0].isNone());
    EXPECT_TRUE(Value(3)["key"].isNone());
    EXPECT_TRUE(Value(3).asDict().empty());
    EXPECT_TRUE(Value("text").asArray().empty());
}

TEST(Value, CopiesShareNoMutableState) {
    eng::ValueMap inner{{"a", Value(1)}};
    Value original(inner);
    Value copy = original;
    // Changed after both values exist: each must still read 1, so neither may refer back to the
    // caller's map.
    inner["a"] = Value(2);
    EXPECT_EQ(copy["a"].asInt(), 1);
    EXPECT_EQ(original["a"].asInt(), 1);
}

} // namespace
