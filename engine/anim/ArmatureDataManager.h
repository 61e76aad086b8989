// The registry of skeletal-animation data, by armature name. A file `armature/NAME.ExportJson`
// registers the armature NAME and adds the sprite sheets its frame displays come from.
// Registering a file again is harmless; removing data leaves armatures built from it intact,
// since each armature shares ownership of its data.
#pragma once

#include "engine/anim/ArmatureData.h"

#include <map>
#include <memory>
#include <string>

namespace eng {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    /// Reads and registers an armature file of the assets; false (logged) when it cannot be read.
    bool addArmatureFileInfo(const std::string& configFilePath);
    /// The same, adding an explicitly named sheet (and so its image) first.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    /// Forgets the data registered from that file. Sprite frames stay in the frame cache.
    void removeArmatureFileInfo(const std::string& configFilePath);

    /// The data of an armature, or null when none of that name is registered.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    bool isRegistered(const std::string& configFilePath) const;
    /// Forgets everything (tests).
    void removeAll();

private:
    std::map<std::string, std::shared_ptr<const ArmatureData>> byName_;
    std::map<std::string, std::string> nameByFile_;
};

} // namespace eng
