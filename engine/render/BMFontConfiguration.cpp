#include "engine/render/BMFontConfiguration.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace eng {

namespace {
std::map<std::string, std::shared_ptr<BMFontConfiguration>>& fonts() {
    static std::map<std::string, std::shared_ptr<BMFontConfiguration>> all;
    return all;
}

// The value of key=value in one line of the file ("" when absent); quotes are taken off.
std::string field(const std::string& line, const std::string& key) {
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
    if (begin < line.size() && line[begin] == '"') {
        const size_t end = line.find('"', begin + 1);
        return line.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin - 1);
    }
    const size_t end = line.find_first_of(" \t\r", begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

float number(const std::string& line, const std::string& key) {
    return static_cast<float>(std::atof(field(line, key).c_str()));
}
} // namespace

BMFontConfiguration::~BMFontConfiguration() {
    if (texture_) {
        texture_->release();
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
    auto font = parse(text, FileUtils::directoryOf(fntPath), fntPath);
    if (font) {
        all.emplace(fntPath, font);
    }
    return font;
}

void BMFontConfiguration::purge() {
    fonts().clear();
}

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                const std::string& folder,
                                                                const std::string& nameForLog) {
    std::shared_ptr<BMFontConfiguration> font(new BMFontConfiguration());
    font->name_ = nameForLog;
    std::istringstream in(text);
    std::string line, page;
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0) {
            font->lineHeight_ = number(line, "lineHeight");
            font->base_ = number(line, "base");
        } else if (line.rfind("page ", 0) == 0 && page.empty()) {
            page = field(line, "file");
        } else if (line.rfind("char ", 0) == 0) {
            const long id = std::atol(field(line, "id").c_str());
            if (id < 0 || id > 0x10FFFF) {
                continue;
            }
            Glyph g;
            g.rect =
                Rect(number(line, "x"), number(line, "y"), number(line, "width"), number(line, "height"));
            g.xOffset = number(line, "xoffset");
            g.yOffset = number(line, "yoffset");
            g.xAdvance = number(line, "xadvance");
            font->glyphs_[static_cast<char32_t>(id)] = g;
        }
    }
    if (page.empty()) {
        ENG_LOG_ERROR("bitmap font: %s names no page", nameForLog.c_str());
        return nullptr;
    }
    Texture* t = TextureCache::instance().addImage(folder + page);
    if (!t) {
        ENG_LOG_ERROR("bitmap font: %s: cannot load its page %s", nameForLog.c_str(), page.c_str());
        return nullptr;
    }
    t->retain();
    font->texture_ = t;
    return font;
}

const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) {
        return &it->second;
    }
    if (reportedMissing_.insert(c).second) {
        ENG_LOG_WARN("bitmap font: %s has no character U+%04X", name_.c_str(), static_cast<unsigned>(c));
    }
    return nullptr;
}

} // namespace eng
