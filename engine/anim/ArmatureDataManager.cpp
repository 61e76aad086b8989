/*
 * Loads armature files once and hands out their data by armature name. Two maps work together: one
 * leads from file path to armature name, the other from that name to the shared data. Nothing is
 * entered in either until the file has been read and parsed, so a failed load can be tried again.
 */
#include "engine/anim/ArmatureDataManager.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager manager;
    return &manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    if (nameByFile_.count(path) != 0) {
        return true;
    }
    std::string json;
    if (!FileUtils::readText(path, json)) {
        ENG_LOG_ERROR("armature: cannot read %s", path.c_str());
        return false;
    }
    std::shared_ptr<ArmatureData> data = ArmatureData::parse(json, path);
    if (!data) {
        return false;
    }
    // For example, armature/Hero.ExportJson gives Hero; a path without a slash is used from its
    // start.
    if (data->name.empty()) {
        // The file defines the armature named as the file.
        std::string base = path.substr(path.find_last_of('/') + 1);
        data->name = base.substr(0, base.find('.'));
    }
    for (const std::string& sheet : data->textures) {
        SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
    }
    // The name is copied here first because the next line moves data away.
    nameByFile_[path] = data->name;
    byName_[data->name] = std::move(data);
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    // Image and sheet are added before the configuration file is read, and their results don't
    // affect the return value.
    TextureCache::instance().addImage(imagePath);
    SpriteFrameCache::instance().addSpriteFramesWithFile(plistPath);
    return addArmatureFileInfo(configFilePath);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    const auto it = nameByFile_.find(path);
    if (it == nameByFile_.end()) {
        return;
    }
    // Comes first because the name it needs lives in the entry that the next line erases.
    byName_.erase(it->second);
    nameByFile_.erase(it);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

bool ArmatureDataManager::isRegistered(const std::string& path) const {
    return nameByFile_.count(path) != 0;
}

void ArmatureDataManager::removeAll() {
    byName_.clear();
    nameByFile_.clear();
}

} // namespace eng
