// A TrueType font at one pixel size, as system-font labels measure and draw text with it. The
// platform backend opens and rasterises it; "Arial" (or no name) stands for the machine's sans
// font with Chinese glyphs, found through fontconfig.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

struct Image;

class TtfFont {
public:
    /// The shared font of that name and size: "" or "Arial" for the system font, otherwise a
    /// .ttf path of the assets. Null (logged) when it cannot be opened.
    static std::shared_ptr<TtfFont> get(const std::string& name, int pixelSize);
    /// The system font's file: fontconfig's best sans match for Chinese, else (logged) the
    /// first of a few known files that exists; empty when there is none.
    static const std::string& systemFontPath();

    ~TtfFont();
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    /// Distance from one line's top to the next one's.
    int lineHeight() const;
    /// Pen advance of one character (0 when the font lacks it).
    int advance(char32_t c) const;
    /// Width of a line of valid UTF-8 text, as drawLine draws it.
    int measure(std::string_view utf8) const;
    /// Draws a line of valid UTF-8 text in white with its top-left at (x, y) of the image (image
    /// space); the glyphs' coverage becomes the alpha, clipped to the image.
    void drawLine(std::string_view utf8, Image& target, int x, int y) const;

private:
    struct Impl;
    explicit TtfFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    mutable std::unordered_map<char32_t, int> advances_;
};

} // namespace eng
