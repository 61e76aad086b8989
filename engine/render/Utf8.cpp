#include "engine/render/Utf8.h"

namespace eng::utf8 {

namespace {
// Length of the valid sequence starting at i and its code point; 0 when it is broken.
size_t sequenceAt(std::string_view s, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) {
        return 0;
    }
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are as broken as a cut sequence.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}
} // namespace

void decode(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t len = sequenceAt(text, i, cp);
        if (len == 0) {
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
}

std::string sanitize(std::string_view text) {
    std::string out;
    sanitize(text, out);
    return out;
}

void sanitize(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t len = sequenceAt(text, i, cp);
        if (len == 0) {
            ++i;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
}

std::string_view prefix(std::string_view text, size_t maxBytes) {
    if (maxBytes >= text.size()) {
        return text;
    }
    size_t end = maxBytes;
    // Step back over continuation bytes to the lead byte of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

} // namespace eng::utf8
