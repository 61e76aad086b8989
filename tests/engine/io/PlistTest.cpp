/*
 * Checks how property lists become value maps, from text through parsePlist() and from fixture
 * files through readPlistFile(). Most tests wrap the map in an eng::Value to reach nested entries
 * by chained indexing. Input that is no usable plist must give an empty map and at least one
 * logged error, while a number with junk behind it keeps its leading part and only warns. The log
 * gathers messages across calls, so clearLog() has to come right before the parse whose messages
 * are counted.
 */
#include "engine/io/Plist.h"

#include "engine/core/Log.h"
#include "tests/support/GameTest.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

class Plist : public GameTest {
protected:
    // Warnings alone, errors not counted.
    int warnings() const {
        // The empty text matches any message, and the Warn count takes in errors too: two warnings
        // and one error give 3 - 1 = 2.
        return countLogged(eng::LogLevel::Warn, "") - countLogged(eng::LogLevel::Error, "");
    }
};

const std::string kFixtures = std::string(STONEWAKE_TEST_FIXTURES) + "/io/";

TEST_F(Plist, ReadsEveryValueKind) {
    eng::Value top(eng::readPlistFile(kFixtures + "all_kinds.plist"));
    EXPECT_EQ(top["name"].type(), eng::Value::Type::String);
    EXPECT_EQ(top["name"].asString(), "石头 & wake");
    EXPECT_EQ(top["empty"].type(), eng::Value::Type::String);
    EXPECT_EQ(top["empty"].asString(), "");
    EXPECT_EQ(top["count"].type(), eng::Value::Type::Integer);
    EXPECT_EQ(top["count"].asInt(), -12);
    // The type stays Integer, yet the value can also be asked for as text.
    EXPECT_EQ(top["count"].asString(), "-12");
    EXPECT_EQ(top["digits"].asInt(), 42);
    EXPECT_EQ(top["scale"].type(), eng::Value::Type::Real);
    EXPECT_DOUBLE_EQ(top["scale"].asDouble(), 1.25);
    EXPECT_EQ(top["on"].type(), eng::Value::Type::Boolean);
    EXPECT_TRUE(top["on"].asBool());
    EXPECT_EQ(top["off"].type(), eng::Value::Type::Boolean);
    EXPECT_FALSE(top["off"].asBool());
    EXPECT_EQ(top["big"].asInt(), INT_MAX);
}

TEST_F(Plist, ReadsNestedDictsAndArrays) {
    eng::Value top(eng::readPlistFile(kFixtures + "all_kinds.plist"));
    EXPECT_EQ(top["nested"]["inner"]["deep"].asInt(), 7);
    const eng::Value& list = top["nested"]["list"];
    // Fatal, because the lines below index up to element 3.
    ASSERT_EQ(list.asArray().size(), 4u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_DOUBLE_EQ(list[2]["three"].asDouble(), 3.5);
    EXPECT_TRUE(list[3][0].asBool());
}

TEST_F(Plist, SkipsWhatItDoesNotRead) {
    eng::ValueMap top = eng::readPlistFile(kFixtures + "all_kinds.plist");
    EXPECT_EQ(top.count("date"), 0u);
    EXPECT_EQ(top.count("dangling"), 0u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : top) {
        keys.push_back(key);
    }
    // The whole key list is compared, so an unexpected extra entry fails as well. The expected
    // names are sorted, which relies on the map iterating in key order.
    EXPECT_EQ(keys, (std::vector<std::string>{"big", "count", "digits", "empty", "name", "nested", "off",
                                              "on", "scale"}));
}

TEST_F(Plist, BadInputReadsAsEmptyAndIsLogged) {
    struct Case {
        const char* name;
        std::string xml;
    };
    const std::string deep = std::string(200, '[');
    // 200 arrays inside each other, each one closed again, so the text is well formed and only its
    // depth can make it fail.
    std::string nested = "<plist><dict><key>k</key>";
    for (int i = 0; i < 200; ++i) {
        nested += "<array>";
    }
    for (int i = 0; i < 200; ++i) {
        nested += "</array>";
    }
    nested += "</dict></plist>";
    // The binary text gives its length, 8 + 5 = 13, because it ends in zero bytes that a plain
    // literal conversion would cut off.
    const Case cases[] = {
        {"empty text", ""},
        {"not xml", "just words"},
        {"unclosed", "<plist><dict><key>a</key><integer>1</integer>"},
        {"no dict on top", "<plist><array><integer>1</integer></array></plist>"},
        {"value without key", "<plist><dict><integer>1</integer></dict></plist>"},
        {"too deep", nested},
        {"binary", std::string("bplist00\xd1\x01\x02\0\0", 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        EXPECT_TRUE(eng::parsePlist(c.xml, c.name).empty());
        // At least one, since the parser may report more than one error for the same text.
        EXPECT_GE(static_cast<int>(errors().size()), 1);
    }
}

TEST_F(Plist, MalformedOrMissingFileReadsAsEmpty) {
    for (const char* file : {"malformed.plist", "no-such-file.plist"}) {
        SCOPED_TRACE(file);
        clearLog();
        EXPECT_TRUE(eng::readPlistFile(kFixtures + file).empty());
        EXPECT_GE(static_cast<int>(errors().size()), 1);
    }
}

TEST_F(Plist, BareDictAndOddNumbersAreRead) {
    // No plist element surrounds the dict here. "x1" has no leading digits and reads as 0, the
    // blanks around -2e1 are ignored, and -99999999999 is clamped to INT_MIN.
    eng::Value top(eng::parsePlist("<dict><key>n</key><integer>x1</integer><key>r</key><real>  -2e1 </real>"
                                   "<key>neg</key><integer>-99999999999</integer></dict>"));
    EXPECT_EQ(top["n"].asInt(), 0);
    EXPECT_DOUBLE_EQ(top["r"].asDouble(), -20.0);
    EXPECT_EQ(top["neg"].asInt(), INT_MIN);
}

TEST_F(Plist, IntegersReadHexAfterTheirPrefixAndWarnAboutTrailingText) {
    struct Case {
        const char* key;
        const char* text; // as the fixture writes it
        int value;
        bool warns;
    };
    // The sign comes before the prefix, so "-0x10" is -(16). Reading stops at the first character
    // that doesn't fit: "3 4" gives 3, and "0x" gives 0 with a warning because no digit follows.
    const Case cases[] = {
        {"mask", "0xFF", 0xFF, false},
        {"colour", "0X00c0FFee", 0x00C0FFEE, false},
        {"negativeHex", "-0x10", -16, false},
        {"leadingZero", "010", 10, false},         // no octal
        {"padded", "\n\t\t12\n\t", 12, false},     // blanks around a number are no junk
        {"wideHex", "0x1FFFFFFFF", INT_MAX, true}, // clamped like a wide decimal
        {"unitSuffix", "30px", 30, true},
        {"twoNumbers", "3 4", 3, true},
        {"hexWithoutDigits", "0x", 0, true},
    };
    const eng::Value file(eng::readPlistFile(kFixtures + "numbers_and_blanks.plist"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(file[c.key].type(), eng::Value::Type::Integer);
        EXPECT_EQ(file[c.key].asInt(), c.value);
        // Drops what earlier parsing logged, so the warning check below sees this one number
        // alone.
        clearLog();
        const eng::Value one(
            eng::parsePlist(std::string("<dict><key>k</key><integer>") + c.text + "</integer></dict>"));
        EXPECT_EQ(one["k"].asInt(), c.value);
        EXPECT_EQ(warnings() > 0, c.warns);
        EXPECT_EQ(static_cast<int>(errors().size()), 0);
    }
}

TEST_F(Plist, RealsWarnAboutTrailingText) {
    const eng::Value top(eng::readPlistFile(kFixtures + "numbers_and_blanks.plist"));
    EXPECT_DOUBLE_EQ(top["realSuffix"].asDouble(), 0.5);
    clearLog();
    eng::parsePlist("<dict><key>k</key><real>0.5s</real><key>n</key><real> 2.5\n</real></dict>");
    // Only the "s" after 0.5 counts as trailing text. The blank and the newline around 2.5 do not,
    // so two reals give one warning.
    EXPECT_EQ(warnings(), 1);
}

TEST_F(Plist, StringsOfBlanksKeepTheirBlanks) {
    const eng::Value top(eng::readPlistFile(kFixtures + "numbers_and_blanks.plist"));
    // Blanks inside a string element are content and must come back unchanged, even when there is
    // nothing else in it.
    EXPECT_EQ(top["space"].asString(), " ");
    EXPECT_EQ(top["tabAndNewline"].asString(), "\t\n");
    EXPECT_EQ(top["padding"].asString(), "  a  ");
    // The blanks that lay out a file are no values.
    EXPECT_EQ(top["emptyDict"].type(), eng::Value::Type::Dict);
    // The type is checked as well as the emptiness, so a missing entry can't pass for an empty
    // container.
    EXPECT_TRUE(top["emptyDict"].asDict().empty());
    EXPECT_EQ(top["emptyArray"].type(), eng::Value::Type::Array);
    EXPECT_TRUE(top["emptyArray"].asArray().empty());
}

} // namespace
