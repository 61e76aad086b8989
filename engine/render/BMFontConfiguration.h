// A bitmap font read from a BMFont text file (".fnt") and its page image: per character its
// rectangle in the page, offsets and advance, and the font's line height. Shared by path.
#pragma once

#include "engine/core/Geometry.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace eng {

class Texture;

class BMFontConfiguration {
public:
    struct Glyph {
        Rect rect; // in the page, image space
        float xOffset = 0, yOffset = 0, xAdvance = 0;
    };

    /// The font of that .fnt file, read once; null (logged) when it or its page cannot be read.
    static std::shared_ptr<BMFontConfiguration> get(const std::string& fntPath);
    /// Forgets every font read (tests).
    static void purge();
    /// Reads .fnt text; the page file is taken relative to folder.
    static std::shared_ptr<BMFontConfiguration> parse(const std::string& text, const std::string& folder,
                                                      const std::string& nameForLog);

    ~BMFontConfiguration();
    BMFontConfiguration(const BMFontConfiguration&) = delete;
    BMFontConfiguration& operator=(const BMFontConfiguration&) = delete;

    /// The glyph of a character; null when the font lacks it (logged once per character).
    const Glyph* glyph(char32_t c) const;
    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    Texture* texture() const { return texture_; }

private:
    BMFontConfiguration() = default;

    std::string name_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    float lineHeight_ = 0;
    float base_ = 0;
    Texture* texture_ = nullptr;
    mutable std::set<char32_t> reportedMissing_;
};

} // namespace eng
