// Everything one skeletal-animation file defines: the armature's bones and its movements, the
// frame rate of their frame indices and the sprite sheets that hold the frame displays.
// Armatures share it read-only, so dropping it from the registry never breaks one in use.
#pragma once

#include "engine/anim/BoneData.h"
#include "engine/anim/MovementData.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct ArmatureData {
    std::string name;
    float frameRate = 24;
    std::vector<std::string> textures;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    int boneIndex(const std::string& boneName) const;
    int movementIndex(const std::string& movementName) const;

    /// Reads the JSON text of a file; null (logged) when it is no armature file. Values out of
    /// range are brought into range and logged rather than refused.
    static std::shared_ptr<ArmatureData> parse(const std::string& json, const std::string& nameForLog);
};

} // namespace eng
