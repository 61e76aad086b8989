// Text between the game's UTF-8 and the UTF-16 of Java strings. Java's own "modified UTF-8"
// differs for characters outside the basic plane (emoji) and for NUL, so the bridge converts
// through UTF-16 itself. Anything malformed becomes U+FFFD; nothing is rejected.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string utf16ToUtf8(const char16_t* units, size_t count);
std::u16string utf8ToUtf16(std::string_view text);
