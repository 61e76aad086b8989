#include "engine/render/SpriteFrameCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/io/Plist.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

#include <cstdio>

namespace eng {

namespace {
// "{{x,y},{w,h}}" as the sheet writes a frame's rectangle.
bool parseRect(const std::string& text, Rect& out) {
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) {
        return false;
    }
    out = Rect(x, y, w, h);
    return true;
}
} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache c;
    return c;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    if (isSheetLoaded(plistPath)) {
        return true;
    }
    if (!FileUtils::exists(plistPath)) {
        ENG_LOG_ERROR("sprite frames: no sheet %s", plistPath.c_str());
        return false;
    }
    const Value sheet(readPlistFile(plistPath));
    std::string image = sheet["metadata"]["textureFileName"].asString();
    if (image.empty()) {
        image = sheet["metadata"]["realTextureFileName"].asString();
    }
    if (image.empty()) {
        ENG_LOG_ERROR("sprite frames: %s names no texture", plistPath.c_str());
        return false;
    }
    Texture* texture = TextureCache::instance().addImage(FileUtils::directoryOf(plistPath) + image);
    if (!texture) {
        return false;
    }
    std::vector<std::string>& names = sheets_[plistPath];
    for (const auto& [name, entry] : sheet["frames"].asDict()) {
        Rect rect;
        const std::string text =
            entry["frame"].isNone() ? entry["textureRect"].asString() : entry["frame"].asString();
        if (!parseRect(text, rect)) {
            ENG_LOG_WARN("sprite frames: %s: frame %s has no rectangle", plistPath.c_str(), name.c_str());
            continue;
        }
        put(name, SpriteFrame::create(texture, rect));
        names.push_back(name);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto sheet = sheets_.find(plistPath);
    if (sheet == sheets_.end()) {
        return;
    }
    for (const std::string& name : sheet->second) {
        auto it = frames_.find(name);
        if (it != frames_.end()) {
            it->second->release();
            frames_.erase(it);
        }
    }
    sheets_.erase(sheet);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plistPath) const {
    return sheets_.count(plistPath) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        put(name, frame);
    }
}

void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame) {
    frame->retain();
    auto [it, added] = frames_.try_emplace(name, frame);
    if (!added) {
        it->second->release();
        it->second = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeAll() {
    for (auto& [name, frame] : frames_) {
        frame->release();
    }
    frames_.clear();
    sheets_.clear();
}

} // namespace eng
