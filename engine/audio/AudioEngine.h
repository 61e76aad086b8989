// Music and sound effects. One background track at a time; effects overlap. The SDL_mixer
// backend plays for real; the silent backend plays nothing and records what was asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    /// Stops the track but keeps it loaded, so playing it again is cheap.
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0; // 0..1
    virtual float backgroundMusicVolume() = 0;
    /// Plays an effect; returns an id (0 when nothing could be played, e.g. a missing file).
    virtual unsigned playEffect(const std::string& path, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void shutdown() = 0;
};

/// What the silent device was asked to do, one line a call ("music sound/a.mp3 loop", ...).
class SilentAudio;

std::unique_ptr<AudioEngine> makeMixerAudio();
std::unique_ptr<AudioEngine> makeSilentAudio();

} // namespace eng
