// TrueType fonts through SDL2_ttf.
#include "engine/render/TtfFont.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace {
/// A font file's bytes, read once and shared by every size opened from it.
std::shared_ptr<const std::vector<uint8_t>> fontFile(const std::string& file) {
    // Keeps the bytes for the rest of the run. A failed read is not stored, so the next request
    // tries the file again.
    static std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
    if (auto it = files.find(file); it != files.end()) {
        return it->second;
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!FileUtils::readBytes(file, *bytes) || bytes->empty()) {
        return nullptr;
    }
    files.emplace(file, bytes);
    return bytes;
}
} // namespace

struct TtfFont::Impl {
    TTF_Font* font = nullptr;
    // SDL_ttf reads glyphs from the bytes as it needs them: they live as long as the font.
    std::shared_ptr<const std::vector<uint8_t>> file;
    std::string line; // the NUL-terminated copy SDL_ttf wants
    // The body runs before the members are destroyed, so the font is closed while its bytes still
    // exist. The font is null when opening it failed.
    ~Impl() {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    // A string_view need not end in NUL. The pointer is good only until the next call, which
    // reuses the same buffer.
    const char* terminated(std::string_view text) {
        line.assign(text.data(), text.size());
        return line.c_str();
    }
};

TtfFont::TtfFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because the unique_ptr can delete an Impl only where that type is complete.
TtfFont::~TtfFont() = default;

// Opened fonts are kept by resolved file and size, so an empty name and "Arial" share one entry,
// as do sizes 0 and 1. Failures are not kept: a later call tries again.
std::shared_ptr<TtfFont> TtfFont::get(const std::string& name, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::shared_ptr<TtfFont>> opened;
    const bool system = name.empty() || name == "Arial";
    const std::string file = system ? systemFontPath() : FileUtils::fullPath(name);
    const int size = std::max(1, pixelSize);
    auto key = std::make_pair(file, size);
    if (auto it = opened.find(key); it != opened.end()) {
        return it->second;
    }
    if (file.empty()) {
        return nullptr;
    }
    // SDL_ttf is started by the first font that needs it.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        ENG_LOG_ERROR("fonts: cannot start SDL_ttf: %s", TTF_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->file = fontFile(file);
    if (!impl->file) {
        ENG_LOG_ERROR("fonts: cannot read %s", file.c_str());
        return nullptr;
    }
    // The stream reads straight from the shared bytes without copying them, which is why impl
    // holds on to them. The 1 in the next call hands the stream over to SDL_ttf to close.
    SDL_RWops* rw = SDL_RWFromConstMem(impl->file->data(), static_cast<int>(impl->file->size()));
    impl->font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!impl->font) {
        ENG_LOG_ERROR("fonts: cannot open %s: %s", file.c_str(), TTF_GetError());
        return nullptr;
    }
    // Without kerning a line is exactly its characters' advances, which is how labels wrap it.
    TTF_SetFontKerning(impl->font, 0);
    TTF_SetFontHinting(impl->font, TTF_HINTING_LIGHT);
    std::shared_ptr<TtfFont> font(new TtfFont(std::move(impl)));
    opened.emplace(std::move(key), font);
    return font;
}

int TtfFont::lineHeight() const {
    return TTF_FontLineSkip(impl_->font);
}

// Asks SDL_ttf once per character and remembers the answer; a character it cannot measure is
// remembered as 0 wide.
int TtfFont::advance(char32_t c) const {
    if (auto it = advances_.find(c); it != advances_.end()) {
        return it->second;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(impl_->font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) {
        adv = 0;
    }
    advances_.emplace(c, adv);
    return adv;
}

int TtfFont::measure(std::string_view utf8) const {
    int w = 0, h = 0;
    if (utf8.empty() || TTF_SizeUTF8(impl_->font, impl_->terminated(utf8), &w, &h) != 0) {
        return 0;
    }
    return w;
}

// Writes only the alpha channel of target; red, green and blue stay as they were. x and y place
// the top left corner of the text and may lie outside the image.
void TtfFont::drawLine(std::string_view utf8, Image& target, int x, int y) const {
    if (utf8.empty() || target.empty()) {
        return;
    }
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(impl_->font, impl_->terminated(utf8), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        ENG_LOG_WARN("fonts: cannot render a line: %s", TTF_GetError());
        return;
    }
    // Blended text comes as 32-bit ARGB words; anything else is converted first.
    SDL_Surface* argb = rendered;
    // After the conversion only the new surface is left to free, so both cases end in the same
    // single free below.
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) {
            return;
        }
    }
    SDL_LockSurface(argb);
    // Clips to the target: at x = -3 a surface 10 wide covers columns 0 to 6, and reading starts
    // at its own column 3.
    const int x0 = std::max(0, x), x1 = std::min(target.width, x + argb->w);
    const int y0 = std::max(0, y), y1 = std::min(target.height, y + argb->h);
    for (int ty = y0; ty < y1; ++ty) {
        // Surface rows are pitch bytes apart, which can be more than the width times 4, so the row
        // is found by bytes. The target's rows have no such gap.
        const auto* src =
            reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) +
                                            static_cast<size_t>(ty - y) * static_cast<size_t>(argb->pitch));
        uint8_t* dst = target.rgba.data() + (static_cast<size_t>(ty) * static_cast<size_t>(target.width)) * 4;
        for (int tx = x0; tx < x1; ++tx) {
            // Lines may touch (tall glyphs): keep the stronger coverage.
            const auto a = static_cast<uint8_t>(src[tx - x] >> 24);
            uint8_t& out = dst[static_cast<size_t>(tx) * 4 + 3];
            out = std::max(out, a);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

} // namespace eng
