#include "engine/io/Plist.h"

#include "engine/core/Log.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

const std::string kFixtures = std::string(STONEWAKE_TEST_FIXTURES) + "/io/";

// Counts the error lines logged while it lives.
class ErrorCounter {
public:
    ErrorCounter() { eng::setLogSink(&ErrorCounter::sink, this); }
    ~ErrorCounter() { eng::setLogSink(nullptr, nullptr); }
    int errors() const { return errors_; }

private:
    static void sink(eng::LogLevel level, const char*, void* user) {
        if (level == eng::LogLevel::Error) {
            ++static_cast<ErrorCounter*>(user)->errors_;
        }
    }
    int errors_ = 0;
};

TEST(Plist, ReadsEveryValueKind) {
    eng::Value top(eng::readPlistFile(kFixtures + "all_kinds.plist"));
    EXPECT_EQ(top["name"].type(), eng::Value::Type::String);
    EXPECT_EQ(top["name"].asString(), "石头 & wake");
    EXPECT_EQ(top["empty"].type(), eng::Value::Type::String);
    EXPECT_EQ(top["empty"].asString(), "");
    EXPECT_EQ(top["count"].type(), eng::Value::Type::Integer);
    EXPECT_EQ(top["count"].asInt(), -12);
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

TEST(Plist, ReadsNestedDictsAndArrays) {
    eng::Value top(eng::readPlistFile(kFixtures + "all_kinds.plist"));
    EXPECT_EQ(top["nested"]["inner"]["deep"].asInt(), 7);
    const eng::Value& list = top["nested"]["list"];
    ASSERT_EQ(list.asArray().size(), 4u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_DOUBLE_EQ(list[2]["three"].asDouble(), 3.5);
    EXPECT_TRUE(list[3][0].asBool());
}

TEST(Plist, SkipsWhatItDoesNotRead) {
    eng::ValueMap top = eng::readPlistFile(kFixtures + "all_kinds.plist");
    EXPECT_EQ(top.count("date"), 0u);
    EXPECT_EQ(top.count("dangling"), 0u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : top) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"big", "count", "digits", "empty", "name", "nested", "off",
                                              "on", "scale"}));
}

TEST(Plist, BadInputReadsAsEmptyAndIsLogged) {
    struct Case {
        const char* name;
        std::string xml;
    };
    const std::string deep = std::string(200, '[');
    std::string nested = "<plist><dict><key>k</key>";
    for (int i = 0; i < 200; ++i) {
        nested += "<array>";
    }
    for (int i = 0; i < 200; ++i) {
        nested += "</array>";
    }
    nested += "</dict></plist>";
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
        ErrorCounter counter;
        EXPECT_TRUE(eng::parsePlist(c.xml, c.name).empty());
        EXPECT_GE(counter.errors(), 1);
    }
}

TEST(Plist, MalformedOrMissingFileReadsAsEmpty) {
    for (const char* file : {"malformed.plist", "no-such-file.plist"}) {
        SCOPED_TRACE(file);
        ErrorCounter counter;
        EXPECT_TRUE(eng::readPlistFile(kFixtures + file).empty());
        EXPECT_GE(counter.errors(), 1);
    }
}

TEST(Plist, BareDictAndOddNumbersAreRead) {
    eng::Value top(eng::parsePlist("<dict><key>n</key><integer>x1</integer><key>r</key><real>  -2e1 </real>"
                                   "<key>neg</key><integer>-99999999999</integer></dict>"));
    EXPECT_EQ(top["n"].asInt(), 0);
    EXPECT_DOUBLE_EQ(top["r"].asDouble(), -20.0);
    EXPECT_EQ(top["neg"].asInt(), INT_MIN);
}

} // namespace
