// Two states told apart value by value: the first difference named is the first value of the
// state, in its written order, that differs; whole lists and objects missing on one side are
// named once; the hash, which always differs with anything else, is never named.
#include "game/app/StateDiff.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;

// Flattens each difference into one line, "path recorded -> replayed", so a case compares the
// whole list at once, its order and length included. Parsing into ordered_json keeps members as
// written; plain json would sort them by key and lose the order under test.
std::vector<std::string> paths(const char* recorded, const char* replayed, size_t limit = 10) {
    std::vector<std::string> out;
    for (const StateDifference& d :
         stateDifferences(ordered_json::parse(recorded), ordered_json::parse(replayed), limit)) {
        out.push_back(d.path + " " + d.recorded + " -> " + d.replayed);
    }
    return out;
}

TEST(StateDiff, NamesTheValuesThatDifferInTheStatesOrder) {
    struct Case {
        const char* what;
        const char* recorded;
        const char* replayed;
        std::vector<std::string> expected;
    };
    // In the row with a unit more, index 0 is on both sides and is compared member by member,
    // giving enemies[0].hp 5 -> 4, while index 1 is only in the replay and is printed whole. A
    // member that is present but null reads "null", an absent one "(none)". Text keeps its quotes,
    // so 5 and "5" stay distinct.
    const Case cases[] = {
        {"alike but for the hash", R"({"frame": 60, "hash": "aa"})", R"({"frame": 60, "hash": "bb"})", {}},
        {"a nested number",
         R"({"hero": {"x": 412.5, "hp": 90}, "hash": "aa"})",
         R"({"hero": {"x": 398, "hp": 90}, "hash": "bb"})",
         {"hero.x 412.5 -> 398"}},
        {"written order, not the alphabet",
         R"({"z": 1, "a": {"m": 1, "b": 1}})",
         R"({"z": 2, "a": {"m": 2, "b": 2}})",
         {"z 1 -> 2", "a.m 1 -> 2", "a.b 1 -> 2"}},
        {"a unit more in the replay",
         R"({"enemies": [{"hp": 5}]})",
         R"({"enemies": [{"hp": 4}, {"hp": 9}]})",
         {"enemies[0].hp 5 -> 4", "enemies[1] (none) -> {\"hp\":9}"}},
        {"a section only one side has",
         R"({"frame": 1, "battle": {"a": 1}})",
         R"({"frame": 1, "topLayer": null})",
         {"battle {\"a\":1} -> (none)", "topLayer (none) -> null"}},
        {"a value of another kind",
         R"({"store": {"K": 5}})",
         R"({"store": {"K": "5"}})",
         {"store.K 5 -> \"5\""}},
        {"integers and floats of the same value", R"({"x": 2})", R"({"x": 2.0})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(paths(c.recorded, c.replayed), c.expected);
    }
}

TEST(StateDiff, StopsAtItsLimitAndShortensLongValues) {
    // Both objects get keys k0 to k19, with i on one side and i + 1 on the other, so all twenty
    // differ and only the limit of 3 can end the list.
    std::string many = "{";
    std::string other = "{";
    for (int i = 0; i < 20; ++i) {
        many += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\": " + std::to_string(i);
        other += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\": " + std::to_string(i + 1);
    }
    EXPECT_EQ(paths((many + "}").c_str(), (other + "}").c_str(), 3),
              (std::vector<std::string>{"k0 0 -> 1", "k1 1 -> 2", "k2 2 -> 3"}));

    std::string ones = "1";
    for (int i = 0; i < 100; ++i) {
        ones += ",1";
    }
    // 101 ones print as 203 characters with commas and brackets, well past the 80 allowed.
    const std::string longList = "{\"pools\": [" + ones + "]}";
    const std::vector<StateDifference> d =
        stateDifferences(ordered_json::parse(longList), ordered_json::parse("{}"), 5);
    // Must stop the test on failure, since d[0] is read next.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].path, "pools");
    EXPECT_EQ(d[0].replayed, "(none)");
    EXPECT_LE(d[0].recorded.size(), 80u);
    EXPECT_EQ(d[0].recorded.substr(d[0].recorded.size() - 3), "...");
}

} // namespace
