/*
 * Reads a BMFont text file into glyphs, kerning pairs and page textures, and keeps each font by
 * its path. get() looks in that store first and otherwise hands the file's text to parse(), which
 * collects the lines, then loads the pages, and last drops glyphs that do not fit their page. That
 * order matters, since page sizes are known only once the textures are there. What comes out is
 * complete: a font with a missing page is refused, and each glyph left points at a page that
 * exists. A font holds a reference on its textures from parse() until its destructor.
 */
#include "engine/render/BMFontConfiguration.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace eng {

namespace {
// Built on first use. The store shares ownership, so a font still held by a label outlives
// purge().
std::map<std::string, std::shared_ptr<BMFontConfiguration>>& fonts() {
    static std::map<std::string, std::shared_ptr<BMFontConfiguration>> all;
    return all;
}

// The value of key=value in one line of the file ("" when absent); quotes are taken off.
std::string field(const std::string& line, const std::string& key) {
    // A hit counts only at the start of the line or after a blank, so looking for x in "max=3 x=7"
    // passes over the end of "max=" and finds 7.
    size_t at = 0;
    const std::string needle = key + "=";
    while ((at = line.find(needle, at)) != std::string::npos) {
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
            break;
        }
        at += needle.size();
    }
    if (at == std::string::npos) {
        return "";
    }
    size_t begin = at + needle.size();
    // A quoted value may contain spaces, as file names do. Without a closing quote it runs to the
    // end of the line.
    if (begin < line.size() && line[begin] == '"') {
        const size_t end = line.find('"', begin + 1);
        return line.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin - 1);
    }
    // The carriage return is a stop too: getline leaves it on the line when the file has Windows
    // line ends.
    const size_t end = line.find_first_of(" \t\r", begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Metrics past this are a broken file; keeping them finite keeps every quad drawable.
constexpr double kMaxMetric = 65536.0;

// An absent key gives 0. NaN has to be caught before the clamp, which would let it through because
// every comparison with it is false; infinity is clamped to the limit.
float number(const std::string& line, const std::string& key) {
    const double v = std::strtod(field(line, key).c_str(), nullptr);
    return std::isnan(v) ? 0.0f : static_cast<float>(std::clamp(v, -kMaxMetric, kMaxMetric));
}

// An absent key gives 0, so a char line without a page means page 0. A number too big for long
// stops at the limit of the type, which the range checks in parse() refuse.
long integer(const std::string& line, const std::string& key) {
    return std::strtol(field(line, key).c_str(), nullptr, 10);
}

// More pages than any generator makes for one font: a larger id is a broken file.
constexpr long kMaxPages = 64;

// The other forms of BMFont, known by how they begin: named, so the artist knows what to export.
const char* otherForm(const std::string& text) {
    // Steps over a UTF-8 byte order mark, so a file that has one is still recognised by its first
    // real character.
    size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) {
        return nullptr;
    }
    if (text.compare(at, 3, "BMF") == 0) {
        return "binary";
    }
    if (text[at] == '<') {
        return "XML";
    }
    if (text[at] == '{' || text[at] == '[') {
        return "JSON";
    }
    return nullptr;
}

// Searching backwards from position 0 can match only there, so the rest of the line is not
// scanned.
bool startsWith(const std::string& line, const char* word) {
    return line.rfind(word, 0) == 0;
}
} // namespace

// Gives back what parse() retained. It also runs when parse() gives up halfway, so pages already
// taken are released then too.
BMFontConfiguration::~BMFontConfiguration() {
    for (Texture* t : pages_) {
        if (t) {
            t->release();
        }
    }
}

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::get(const std::string& fntPath) {
    auto& all = fonts();
    if (auto it = all.find(fntPath); it != all.end()) {
        return it->second;
    }
    std::string text;
    if (!FileUtils::readText(fntPath, text)) {
        ENG_LOG_ERROR("bitmap font: cannot read %s", fntPath.c_str());
        return nullptr;
    }
    // Only a font that parsed is stored; a broken file is read, and logged, again on the next
    // request.
    auto font = parse(text, FileUtils::directoryOf(fntPath), fntPath);
    if (font) {
        all.emplace(fntPath, font);
    }
    return font;
}

void BMFontConfiguration::purge() {
    fonts().clear();
}

// Does not touch the store, so each call builds a font of its own. Lines may come in any order,
// and lines of other kinds are passed over.
std::shared_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                const std::string& folder,
                                                                const std::string& nameForLog) {
    if (const char* form = otherForm(text)) {
        ENG_LOG_ERROR("bitmap font: %s is in BMFont's %s format: only the text format is supported",
                      nameForLog.c_str(), form);
        return nullptr;
    }
    std::shared_ptr<BMFontConfiguration> font(new BMFontConfiguration());
    font->name_ = nameForLog;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> pageFiles;
    bool common = false;
    while (std::getline(in, line)) {
        // The blank after the word matters: without it "chars count=95" would be taken for a char
        // line, and "kernings" for a pair.
        if (startsWith(line, "common ")) {
            common = true;
            font->lineHeight_ = number(line, "lineHeight");
            font->base_ = number(line, "base");
        } else if (startsWith(line, "page ")) {
            const long id = integer(line, "id");
            // Checked before the resize below, so an id in the file cannot ask for a huge list.
            if (id < 0 || id >= kMaxPages) {
                ENG_LOG_ERROR("bitmap font: %s: page id %ld is out of range", nameForLog.c_str(), id);
                return nullptr;
            }
            // Ids may come in any order: id 2 first makes three entries. A gap that is never
            // filled keeps an empty name, and the font is refused when the pages load.
            if (pageFiles.size() <= static_cast<size_t>(id)) {
                pageFiles.resize(static_cast<size_t>(id) + 1);
            }
            pageFiles[static_cast<size_t>(id)] = field(line, "file");
        } else if (startsWith(line, "char ")) {
            const long id = integer(line, "id");
            const long page = integer(line, "page");
            // One bad character costs only itself, not the font. 0x10FFFF is the last Unicode code
            // point. When an id comes twice, the later line wins.
            if (id < 0 || id > 0x10FFFF || page < 0 || page >= kMaxPages) {
                continue;
            }
            Glyph g;
            g.rect =
                Rect(number(line, "x"), number(line, "y"), number(line, "width"), number(line, "height"));
            g.xOffset = number(line, "xoffset");
            g.yOffset = number(line, "yoffset");
            g.xAdvance = number(line, "xadvance");
            g.page = static_cast<uint32_t>(page);
            font->glyphs_[static_cast<char32_t>(id)] = g;
        } else if (startsWith(line, "kerning ")) {
            const long first = integer(line, "first"), second = integer(line, "second");
            if (first < 0 || first > 0x10FFFF || second < 0 || second > 0x10FFFF) {
                continue;
            }
            // Both code points share one 64-bit key, the first in the upper half: 65 then 86 is 65
            // * 2^32 + 86. kerning() must build it the same way.
            font->kernings_[static_cast<uint64_t>(first) << 32 | static_cast<uint64_t>(second)] =
                number(line, "amount");
        }
    }
    if (!common) {
        ENG_LOG_ERROR("bitmap font: %s has no \"common\" line (line height and base): not a font we can "
                      "lay out",
                      nameForLog.c_str());
        return nullptr;
    }
    if (pageFiles.empty()) {
        ENG_LOG_ERROR("bitmap font: %s names no page", nameForLog.c_str());
        return nullptr;
    }
    for (size_t i = 0; i < pageFiles.size(); ++i) {
        Texture* t =
            pageFiles[i].empty() ? nullptr : TextureCache::instance().addImage(folder + pageFiles[i]);
        if (!t) {
            ENG_LOG_ERROR("bitmap font: %s: cannot load its page %zu \"%s\"", nameForLog.c_str(), i,
                          pageFiles[i].c_str());
            return nullptr;
        }
        // Taken after the null check and paired with the release in the destructor; between them
        // the texture cannot go away under the font.
        t->retain();
        font->pages_.push_back(t);
    }
    // A glyph is drawn only from its own page's pixels.
    for (auto it = font->glyphs_.begin(); it != font->glyphs_.end();) {
        const Glyph& g = it->second;
        // The char lines were checked only against kMaxPages, so a glyph can still name a page
        // past the ones loaded.
        const Texture* page = g.page < font->pages_.size() ? font->pages_[g.page] : nullptr;
        // On a page 256 wide, a glyph at x 250 with width 10 ends at 260 and is dropped; one that
        // ends at exactly 256 stays. An empty rectangle, as a space has, passes if it lies within
        // the page.
        const char* problem = !page ? "is on a page the font does not have"
                              : g.rect.minX() < 0 || g.rect.minY() < 0 || g.rect.size.width < 0 ||
                                      g.rect.size.height < 0 ||
                                      g.rect.maxX() > static_cast<float>(page->width()) ||
                                      g.rect.maxY() > static_cast<float>(page->height())
                                  ? "lies outside its page"
                                  : nullptr;
        if (problem) {
            ENG_LOG_WARN("bitmap font: %s: character U+%04X %s, left out", nameForLog.c_str(),
                         static_cast<unsigned>(it->first), problem);
            // erase returns the next entry, so the loop must not advance by itself here.
            it = font->glyphs_.erase(it);
        } else {
            ++it;
        }
    }
    return font;
}

float BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    // Spares fonts without pairs a lookup for every character laid out.
    if (kernings_.empty()) {
        return 0.0f;
    }
    auto it = kernings_.find(static_cast<uint64_t>(first) << 32 | static_cast<uint64_t>(second));
    return it == kernings_.end() ? 0.0f : it->second;
}

// The pointer leads into the font's own table, which does not change after parse(), so it is good
// for as long as the font is held.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) {
        return &it->second;
    }
    // insert reports true only the first time, which keeps a text laid out every frame from
    // flooding the log.
    if (reportedMissing_.insert(c).second) {
        ENG_LOG_WARN("bitmap font: %s has no character U+%04X", name_.c_str(), static_cast<unsigned>(c));
    }
    return nullptr;
}

} // namespace eng
