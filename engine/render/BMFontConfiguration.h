// A bitmap font read from a BMFont text file (".fnt") and its page images: per character its
// page, its rectangle in that page, offsets and advance; the kerning pairs; the font's line
// height. Shared by path. The XML, binary and JSON forms of BMFont are refused, as is a file
// without its "common" line.
#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Texture;

class BMFontConfiguration {
public:
    struct Glyph {
        Rect rect; // in its page, image space
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        uint32_t page = 0; // index into the font's pages
    };

    /// The font of that .fnt file, read once; null (logged) when it or a page cannot be read.
    static std::shared_ptr<BMFontConfiguration> get(const std::string& fntPath);
    /// Forgets every font read (tests).
    static void purge();
    /// Reads .fnt text; the page files are taken relative to folder.
    static std::shared_ptr<BMFontConfiguration> parse(const std::string& text, const std::string& folder,
                                                      const std::string& nameForLog);

    ~BMFontConfiguration();
    BMFontConfiguration(const BMFontConfiguration&) = delete;
    BMFontConfiguration& operator=(const BMFontConfiguration&) = delete;

    /// The glyph of a character; null when the font lacks it (logged once per character).
    const Glyph* glyph(char32_t c) const;
    /// How far the pen moves besides the advance when `second` follows `first` (0 for most pairs).
    float kerning(char32_t first, char32_t second) const;
    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    size_t pageCount() const { return pages_.size(); }
    /// The texture of a page; null outside the pages.
    Texture* page(uint32_t index) const { return index < pages_.size() ? pages_[index] : nullptr; }

private:
    BMFontConfiguration() = default;

    std::string name_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kernings_; // first << 32 | second
    float lineHeight_ = 0;
    float base_ = 0;
    std::vector<Texture*> pages_;
    mutable std::set<char32_t> reportedMissing_;
};

} // namespace eng
