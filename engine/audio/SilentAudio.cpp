#include "engine/audio/SilentAudio.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {

std::string volumeLine(const char* what, float volume) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s volume %.2f", what, static_cast<double>(volume));
    return buf;
}

} // namespace

void SilentAudio::playBackgroundMusic(const std::string& path, bool loop) {
    calls_.push_back("music " + path + (loop ? " loop" : " once"));
    musicPlaying_ = true;
}

void SilentAudio::stopBackgroundMusic() {
    calls_.emplace_back("stop music");
    musicPlaying_ = false;
}

void SilentAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    calls_.push_back(volumeLine("music", musicVolume_));
}

unsigned SilentAudio::playEffect(const std::string& path, bool loop) {
    calls_.push_back("effect " + path + (loop ? " loop" : ""));
    return nextEffectId_++;
}

void SilentAudio::stopEffect(unsigned id) {
    calls_.push_back("stop effect " + std::to_string(id));
}

void SilentAudio::stopAllEffects() {
    calls_.emplace_back("stop effects");
}

void SilentAudio::preloadEffect(const std::string& path) {
    calls_.push_back("preload effect " + path);
}

void SilentAudio::preloadBackgroundMusic(const std::string& path) {
    calls_.push_back("preload music " + path);
}

void SilentAudio::setEffectsVolume(float volume) {
    calls_.push_back(volumeLine("effects", std::clamp(volume, 0.0f, 1.0f)));
}

void SilentAudio::pauseAll() {
    calls_.emplace_back("pause");
}

void SilentAudio::resumeAll() {
    calls_.emplace_back("resume");
}

void SilentAudio::shutdown() {
    calls_.emplace_back("shutdown");
    musicPlaying_ = false;
}

std::unique_ptr<AudioEngine> makeSilentAudio() {
    return std::make_unique<SilentAudio>();
}

} // namespace eng
