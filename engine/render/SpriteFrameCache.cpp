/*
 * Reads sheets into a table of frames by name. addSpriteFramesWithFile loads the property list and
 * its texture, has readFrame check each entry, and stores the accepted frames through put, under
 * their names and aliases. Two maps share the work: frames_ holds one reference per name, and
 * sheets_ lists the names a sheet brought in, which removal walks and which marks the sheet as
 * loaded. Entries that cannot be drawn are skipped with a warning, so one bad frame does not cost
 * the rest of the sheet.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/io/Plist.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {
// "{{x,y},{w,h}}" as sheets write a rectangle.
bool parseRect(const std::string& text, Rect& out) {
    // Blanks in the pattern match any run of white space, or none. The finite check is needed
    // because %f also reads "nan" and "inf". On failure out is left untouched.
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4 ||
        !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) {
        return false;
    }
    out = Rect(x, y, w, h);
    return true;
}

// "{x,y}", a size or an offset.
bool parsePair(const std::string& text, float& a, float& b) {
    // Parsed into locals, so a text with one good number does not change a or b.
    float x = 0, y = 0;
    if (std::sscanf(text.c_str(), " { %f , %f }", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    a = x;
    b = y;
    return true;
}

// The first of the keys that the entry has: sheet writers name the same fields differently
// (format 2: frame, rotated, offset, sourceSize; format 3: textureRect, textureRotated,
// spriteOffset, spriteSourceSize).
const Value& either(const Value& entry, const char* key, const char* other) {
    // Only a missing first key leads to the second; a first key with an unreadable value is still
    // the one returned.
    const Value& v = entry[key];
    return v.isNone() ? entry[other] : v;
}

// Far past any picture a sheet holds: a larger source size is a broken file.
constexpr float kMaxFrameSide = 65536.0f;

// One frame of a sheet, checked so that it samples only its texture and sits inside its box;
// null (warned) when it cannot be drawn as written.
SpriteFrame* readFrame(const std::string& sheet, const std::string& name, const Value& entry,
                       Texture* texture) {
    Rect rect;
    if (!parseRect(either(entry, "frame", "textureRect").asString(), rect)) {
        ENG_LOG_WARN("sprite frames: %s: frame %s has no rectangle", sheet.c_str(), name.c_str());
        return nullptr;
    }
    const bool rotated = either(entry, "rotated", "textureRotated").asBool();
    // A turned picture covers height × width texels.
    const float coverW = rotated ? rect.size.height : rect.size.width;
    const float coverH = rotated ? rect.size.width : rect.size.height;
    if (rect.size.width <= 0 || rect.size.height <= 0 || rect.minX() < 0 || rect.minY() < 0 ||
        rect.minX() + coverW > static_cast<float>(texture->width()) ||
        rect.minY() + coverH > static_cast<float>(texture->height())) {
        ENG_LOG_WARN("sprite frames: %s: frame %s lies outside its %dx%d texture, left out", sheet.c_str(),
                     name.c_str(), texture->width(), texture->height());
        return nullptr;
    }
    // Without a source size or an offset, the picture counts as untrimmed and centred.
    Size original = rect.size;
    Vec2 offset;
    const Value& source = either(entry, "sourceSize", "spriteSourceSize");
    if (!source.isNone() && !parsePair(source.asString(), original.width, original.height)) {
        ENG_LOG_WARN("sprite frames: %s: frame %s: unreadable source size, taken as untrimmed", sheet.c_str(),
                     name.c_str());
        original = rect.size;
    }
    const Value& shift = either(entry, "offset", "spriteOffset");
    if (!shift.isNone() && !parsePair(shift.asString(), offset.x, offset.y)) {
        ENG_LOG_WARN("sprite frames: %s: frame %s: unreadable offset, taken as 0", sheet.c_str(),
                     name.c_str());
        offset = {};
    }
    if (original.width > kMaxFrameSide || original.height > kMaxFrameSide) {
        ENG_LOG_WARN("sprite frames: %s: frame %s has a source size past %g px, left out", sheet.c_str(),
                     name.c_str(), kMaxFrameSide);
        return nullptr;
    }
    // The box must be at least as large as the picture before the slack is computed: a negative
    // slack would hand std::clamp a lower bound above the upper one.
    if (original.width < rect.size.width || original.height < rect.size.height) {
        ENG_LOG_WARN("sprite frames: %s: frame %s is larger than its source size, taken as untrimmed",
                     sheet.c_str(), name.c_str());
        original = rect.size;
        offset = {};
    }
    // The trimmed pixels stay inside the box (half a pixel of rounding allowed either way).
    const float slackX = (original.width - rect.size.width) / 2,
                slackY = (original.height - rect.size.height) / 2;
    // A 60 wide picture in a 100 wide box has a slack of 20. An offset of 20.5 is pulled back to
    // 20 silently, one of 21 with a warning.
    if (std::abs(offset.x) > slackX + 0.5f || std::abs(offset.y) > slackY + 0.5f) {
        ENG_LOG_WARN("sprite frames: %s: frame %s is offset out of its source box, kept inside",
                     sheet.c_str(), name.c_str());
    }
    offset = {std::clamp(offset.x, -slackX, slackX), std::clamp(offset.y, -slackY, slackY)};
    return SpriteFrame::create(texture, rect, rotated, offset, original);
}
} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache c;
    return c;
}

// A sheet already loaded is not read again. On the failing paths nothing is recorded in sheets_,
// so a later call tries afresh.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    if (isSheetLoaded(plistPath)) {
        return true;
    }
    if (!FileUtils::exists(plistPath)) {
        ENG_LOG_ERROR("sprite frames: no sheet %s", plistPath.c_str());
        return false;
    }
    const Value sheet(readPlistFile(plistPath));
    // Two metadata keys may name the image; the second is consulted when the first is absent or
    // empty.
    std::string image = sheet["metadata"]["textureFileName"].asString();
    if (image.empty()) {
        image = sheet["metadata"]["realTextureFileName"].asString();
    }
    if (image.empty()) {
        ENG_LOG_ERROR("sprite frames: %s names no texture", plistPath.c_str());
        return false;
    }
    // The image name is taken relative to the sheet's own directory.
    Texture* texture = TextureCache::instance().addImage(FileUtils::directoryOf(plistPath) + image);
    if (!texture) {
        return false;
    }
    std::vector<std::string> names;
    for (const auto& [name, entry] : sheet["frames"].asDict()) {
        SpriteFrame* frame = readFrame(plistPath, name, entry, texture);
        if (!frame) {
            continue;
        }
        put(name, frame);
        names.push_back(name);
        // Aliases share the frame object, but each goes through put and so holds its own
        // reference. They are listed with the names so that removal finds them too.
        for (const Value& alias : entry["aliases"].asArray()) {
            if (!alias.asString().empty()) {
                put(alias.asString(), frame);
                names.push_back(alias.asString());
            }
        }
    }
    if (names.empty()) {
        ENG_LOG_ERROR("sprite frames: %s yields no frame (no \"frames\" entry with a rectangle inside its "
                      "texture)",
                      plistPath.c_str());
        return false;
    }
    // Recorded last, once at least one frame is stored: this entry is what isSheetLoaded reports.
    sheets_[plistPath] = std::move(names);
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto sheet = sheets_.find(plistPath);
    if (sheet == sheets_.end()) {
        return;
    }
    for (const std::string& name : sheet->second) {
        // A name can be in the list twice, for instance when an alias repeats it; the second time
        // it is no longer found and must not be released again.
        auto it = frames_.find(name);
        if (it != frames_.end()) {
            it->second->release();
            frames_.erase(it);
        }
    }
    // Erased after the loop, which is still reading the list of names from this entry.
    sheets_.erase(sheet);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plistPath) const {
    return sheets_.count(plistPath) != 0;
}

// A null frame is ignored. The name is not listed under any sheet in sheets_.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        put(name, frame);
    }
}

// Takes one reference per name. Retaining before the old frame is released keeps a frame alive
// when it is stored again under the name it already has.
void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame) {
    frame->retain();
    auto [it, added] = frames_.try_emplace(name, frame);
    if (!added) {
        it->second->release();
        it->second = frame;
    }
}

// The pointer comes without a reference of its own: a caller that keeps it must retain it, as the
// sprites do, because removing or replacing the name releases the cache's reference.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

// Releases once per name, matching the retain in put, so a frame with two aliases is released
// three times. Clearing sheets_ as well lets the same sheets be loaded again.
void SpriteFrameCache::removeAll() {
    for (auto& [name, frame] : frames_) {
        frame->release();
    }
    frames_.clear();
    sheets_.clear();
}

} // namespace eng
