/*
 * Turns each audio call into a line of text and updates the little state that callers can read
 * back: whether music plays, its volume and the count of effects. The line is built inside a
 * lambda handed to record(), which runs it at once or not at all, so a device without a record
 * builds no string. Preloading, pausing and resuming change nothing but the record.
 */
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

std::string pathLine(const char* what, std::string_view path, const char* suffix) {
    std::string line(what);
    line.append(path).append(suffix);
    return line;
}

} // namespace

void SilentAudio::playBackgroundMusic(std::string_view path, bool loop) {
    record([&] { return pathLine("music ", path, loop ? " loop" : " once"); });
    musicPlaying_ = true;
}

void SilentAudio::stopBackgroundMusic() {
    record([&] { return std::string("stop music"); });
    musicPlaying_ = false;
}

void SilentAudio::setBackgroundMusicVolume(float volume) {
    // Clamped before the line is made, so a request for 1.5 is recorded as "music volume 1.00".
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record([&] { return volumeLine("music", musicVolume_); });
}

unsigned SilentAudio::playEffect(std::string_view path, bool loop) {
    // Counted outside record(), so the total is right even when no lines are kept.
    ++effectsPlayed_;
    record([&] { return pathLine("effect ", path, loop ? " loop" : ""); });
    // The first id is 1, as 0 stands for a failed play.
    return nextEffectId_++;
}

void SilentAudio::stopEffect(unsigned id) {
    record([&] { return "stop effect " + std::to_string(id); });
}

void SilentAudio::stopAllEffects() {
    record([&] { return std::string("stop effects"); });
}

void SilentAudio::preloadEffect(std::string_view path) {
    record([&] { return pathLine("preload effect ", path, ""); });
}

void SilentAudio::preloadBackgroundMusic(std::string_view path) {
    record([&] { return pathLine("preload music ", path, ""); });
}

void SilentAudio::setEffectsVolume(float volume) {
    // Unlike the music volume, this one is not stored.
    record([&] { return volumeLine("effects", std::clamp(volume, 0.0f, 1.0f)); });
}

void SilentAudio::pauseAll() {
    record([&] { return std::string("pause"); });
}

void SilentAudio::resumeAll() {
    record([&] { return std::string("resume"); });
}

void SilentAudio::shutdown() {
    record([&] { return std::string("shutdown"); });
    musicPlaying_ = false;
}

std::unique_ptr<AudioEngine> makeSilentAudio(bool keepCalls) {
    return std::make_unique<SilentAudio>(keepCalls);
}

} // namespace eng
