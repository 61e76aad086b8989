// The audio device of headless runs and tests: it plays nothing and records each call as one
// line of text, so tests can check what the game asked to hear.
#pragma once

#include "engine/audio/AudioEngine.h"

#include <string>
#include <vector>

namespace eng {

class SilentAudio : public AudioEngine {
public:
    explicit SilentAudio(bool keepCalls = true) : keepCalls_(keepCalls) {}

    void playBackgroundMusic(std::string_view path, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override { return musicPlaying_; }
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() override { return musicVolume_; }
    unsigned playEffect(std::string_view path, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(std::string_view path) override;
    void preloadBackgroundMusic(std::string_view path) override;
    void setEffectsVolume(float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void shutdown() override;

    /// One line a call, oldest first: "music PATH loop|once", "stop music", "music volume
    /// 0.50", "effect PATH" (+ " loop"), "stop effect ID", "stop effects", "preload effect
    /// PATH", "preload music PATH", "effects volume 0.50", "pause", "resume", "shutdown".
    /// Empty when the device keeps no record.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// Effects asked for, kept or not.
    unsigned long effectsPlayed() const { return effectsPlayed_; }

private:
    /// Keeps the line a call makes, made only when the device keeps its record.
    template <typename MakeLine>
    void record(MakeLine makeLine) {
        if (keepCalls_) {
            calls_.push_back(makeLine());
        }
    }

    bool keepCalls_;
    std::vector<std::string> calls_;
    unsigned long effectsPlayed_ = 0;
    bool musicPlaying_ = false;
    float musicVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
};

} // namespace eng
