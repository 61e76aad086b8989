// Everything one skeletal-animation file defines: the armature's bones and its movements, the
// frame rate of their frame indices and the sprite sheets that hold the frame displays.
// Armatures share it read-only, so dropping it from the registry never breaks one in use.
// Frame-event names are interned when the file is read: an event carries the index of its
// name in eventNames, and handlers switch on ids (see FrameEventMap), never on strings.
#pragma once

#include "engine/anim/BoneData.h"
#include "engine/anim/MovementData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ArmatureData {
    std::string name;
    float frameRate = 24;
    std::vector<std::string> textures;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;
    /// Every frame-event name of the movements, each once, in the order first met.
    std::vector<std::string> eventNames;

    int boneIndex(std::string_view boneName) const;
    int movementIndex(std::string_view movementName) const;
    /// The id of a frame-event name, -1 when no movement has that event.
    int eventId(std::string_view eventName) const;
    /// The name of an event id; empty for an id out of range.
    const std::string& eventName(int id) const;

    /// Reads the JSON text of a file; null (logged) when it is no armature file. Values out of
    /// range are brought into range and logged rather than refused.
    static std::shared_ptr<ArmatureData> parse(const std::string& json, const std::string& nameForLog);
};

} // namespace eng
