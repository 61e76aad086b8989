// Sprite frames by name, filled from sheets (a property list beside its image). Frame names
// are global: a screen adds the sheets it needs, then names frames. Adding a sheet twice is
// harmless, and removing a sheet forgets only its frames; sprites already made keep drawing.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    /// Adds the frames of a sheet; true when they are in the cache (already or now), false
    /// (logged) when the sheet or its image cannot be read.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    /// Forgets the frames that sheet added.
    void removeSpriteFramesFromFile(const std::string& plistPath);
    bool isSheetLoaded(const std::string& plistPath) const;
    /// Adds (or replaces) one frame under a name, outside any sheet.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame of that name, or null when no loaded sheet has it.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeAll();
    size_t frameCount() const { return frames_.size(); }

private:
    void put(const std::string& name, SpriteFrame* frame);

    std::unordered_map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::vector<std::string>> sheets_; // sheet path -> its frame names
};

} // namespace eng
