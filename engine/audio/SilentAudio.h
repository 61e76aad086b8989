// The audio device of headless runs and tests: it plays nothing and records each call as one
// line of text, so tests can check what the game asked to hear.
#pragma once

#include "engine/audio/AudioEngine.h"

namespace eng {

class SilentAudio : public AudioEngine {
public:
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override { return musicPlaying_; }
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() override { return musicVolume_; }
    unsigned playEffect(const std::string& path, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void preloadBackgroundMusic(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void shutdown() override;

    /// One line a call, oldest first: "music PATH loop|once", "stop music", "music volume
    /// 0.50", "effect PATH" (+ " loop"), "stop effect ID", "stop effects", "preload effect
    /// PATH", "preload music PATH", "effects volume 0.50", "pause", "resume", "shutdown".
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
};

} // namespace eng
