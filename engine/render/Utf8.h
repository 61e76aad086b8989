// UTF-8 text as labels take it: decoding never fails. A sequence cut short (a byte prefix of
// a longer text) or a stray byte is left out, so the complete characters around it still show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

/// The code points of the text with every broken sequence left out.
void decode(std::string_view text, std::vector<char32_t>& out);
/// The text with every broken sequence left out (valid UTF-8).
std::string sanitize(std::string_view text);
/// The same into out, reusing its buffer (text must not view out).
void sanitize(std::string_view text, std::string& out);
/// The longest prefix of at most maxBytes bytes that ends on a character boundary.
std::string_view prefix(std::string_view text, size_t maxBytes);

} // namespace eng::utf8
