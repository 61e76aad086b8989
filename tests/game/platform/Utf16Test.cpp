#include "game/platform/Utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16Test, WellFormedTextRoundTrips) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"uid=42", u"uid=42"},
        {"获取游戏数据失败", u"获取游戏数据失败"},
        {"\xF0\x9F\x98\x80 ok", u"\U0001F600 ok"}, // outside the basic plane: a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(utf8ToUtf16(utf8), utf16) << utf8;
        EXPECT_EQ(utf16ToUtf8(utf16.data(), utf16.size()), utf8) << utf8;
    }
}

TEST(Utf16Test, MalformedInputBecomesReplacementCharacters) {
    const std::pair<std::string, std::u16string> fromUtf8[] = {
        {"\xE8\x8E", u"\uFFFD"}, // cut inside a character
        {"a\xFF"
         "b",
         u"a\uFFFDb"},                   // never a UTF-8 byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},   // overlong
        {"\xED\xA0\x80", u"\uFFFD"},     // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"}, // above U+10FFFF
    };
    for (const auto& [utf8, utf16] : fromUtf8) {
        EXPECT_EQ(utf8ToUtf16(utf8), utf16);
    }
    const std::pair<std::u16string, std::string> fromUtf16[] = {
        {u"\xD83D", "\xEF\xBF\xBD"},   // a high surrogate at the end
        {u"\xDE00x", "\xEF\xBF\xBDx"}, // a low surrogate alone
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& [utf16, utf8] : fromUtf16) {
        EXPECT_EQ(utf16ToUtf8(utf16.data(), utf16.size()), utf8);
    }
}

} // namespace
