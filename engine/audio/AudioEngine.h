// Music and sound effects. One background track at a time; effects overlap. The SDL_mixer
// backend plays for real; the silent backend plays nothing and records what was asked.
// Paths are views, so playing a sound from a constant builds no string; a backend looks its
// loaded sounds up by the view.
#pragma once

#include <memory>
#include <string_view>

namespace eng {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void playBackgroundMusic(std::string_view path, bool loop) = 0;
    /// Stops the track but keeps it loaded, so playing it again is cheap.
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0; // 0..1
    virtual float backgroundMusicVolume() = 0;
    /// Plays an effect; returns an id (0 when nothing could be played, e.g. a missing file).
    virtual unsigned playEffect(std::string_view path, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(std::string_view path) = 0;
    virtual void preloadBackgroundMusic(std::string_view path) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void shutdown() = 0;
};

std::unique_ptr<AudioEngine> makeMixerAudio();
/// The silent device (SilentAudio). keepCalls: it keeps the text of every call for tests to
/// read; a long headless run leaves it off, so the record neither grows nor allocates.
std::unique_ptr<AudioEngine> makeSilentAudio(bool keepCalls = true);

} // namespace eng
