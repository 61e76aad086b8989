// The audio device over SDL_mixer: one music stream and a pool of effect channels. Sounds are
// loaded once and kept; a file that cannot be loaded is logged once and then plays nothing.
// Without an audio device every call does nothing, so the game runs on silently.
#include "engine/audio/AudioEngine.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <map>
#include <string>

namespace eng {

namespace {

// Sizes both the mixer's channel pool and channelIds_, so that a channel number can index the
// array.
constexpr int kEffectChannels = 32;

// Maps 0..1 to the mixer's 0..MIX_MAX_VOLUME (128), rounded to nearest: 0.7 gives 89.6 + 0.5, cut
// to 90.
int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

class MixerAudio : public AudioEngine {
public:
    MixerAudio();
    ~MixerAudio() override;

    void playBackgroundMusic(std::string_view path, bool loop) override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() override { return musicVolume_; }
    unsigned playEffect(std::string_view path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(std::string_view path) override;
    void preloadBackgroundMusic(std::string_view path) override;
    void setEffectsVolume(float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void shutdown() override;

private:
    Mix_Music* music(std::string_view path);
    Mix_Chunk* chunk(std::string_view path);

    // True only between a fully successful constructor and shutdown(); every call into the mixer
    // depends on it.
    bool open_ = false;
    // A failed load is kept as nullptr so it is tried and logged only once. Looked up by the
    // caller's view (std::less<>), so playing a loaded sound makes no string.
    std::map<std::string, Mix_Music*, std::less<>> musics_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    // The id of the effect each channel last played; an id outlives its channel's reuse.
    unsigned channelIds_[kEffectChannels] = {};
    // Starts at 1 because playEffect() returns 0 for "nothing was played".
    unsigned nextEffectId_ = 1;
    float musicVolume_ = 1.0f;
};

// Each failure undoes the steps that had succeeded and leaves open_ false, which is the silent
// mode.
MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENG_LOG_WARN("audio: no audio device (%s), running silent", SDL_GetError());
        return;
    }
    // Not fatal: without MP3 support the device is still opened, and other formats can play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        ENG_LOG_WARN("audio: no MP3 support (%s)", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        ENG_LOG_WARN("audio: cannot open the device (%s), running silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kEffectChannels);
    open_ = true;
}

// Harmless after an explicit shutdown(), which has cleared open_.
MixerAudio::~MixerAudio() {
    shutdown();
}

// Finds the music in the cache or loads it. The key is the path as the caller wrote it, not the
// full path, so two spellings of one file load twice. The map owns the result until shutdown().
Mix_Music* MixerAudio::music(std::string_view path) {
    auto it = musics_.find(path);
    if (it != musics_.end()) {
        return it->second;
    }
    const std::string name(path);
    Mix_Music* loaded = Mix_LoadMUS(FileUtils::fullPath(name).c_str());
    if (loaded == nullptr) {
        ENG_LOG_ERROR("audio: music %s cannot be loaded (%s), it plays nothing", name.c_str(),
                      Mix_GetError());
    }
    musics_.emplace(name, loaded);
    return loaded;
}

Mix_Chunk* MixerAudio::chunk(std::string_view path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) {
        return it->second;
    }
    const std::string name(path);
    Mix_Chunk* loaded = Mix_LoadWAV(FileUtils::fullPath(name).c_str());
    if (loaded == nullptr) {
        ENG_LOG_ERROR("audio: effect %s cannot be loaded (%s), it plays nothing", name.c_str(),
                      Mix_GetError());
    }
    chunks_.emplace(name, loaded);
    return loaded;
}

// Music that cannot be loaded still stops the piece before it, so the old scene's music does not
// run on.
void MixerAudio::playBackgroundMusic(std::string_view path, bool loop) {
    if (!open_) {
        return;
    }
    Mix_Music* m = music(path);
    if (m == nullptr) {
        Mix_HaltMusic();
        return;
    }
    // For music the number counts plays, so 1 is once and -1 is without end; Mix_PlayChannel
    // counts extra repeats instead, so there once is 0.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        ENG_LOG_ERROR("audio: music %.*s cannot be played (%s)", static_cast<int>(path.size()), path.data(),
                      Mix_GetError());
    }
}

void MixerAudio::stopBackgroundMusic() {
    if (open_) {
        Mix_HaltMusic();
    }
}

// The mixer counts paused music as playing, so this stays true after pauseAll().
bool MixerAudio::isBackgroundMusicPlaying() {
    return open_ && Mix_PlayingMusic() != 0;
}

// The clamped value is remembered even without a device, so backgroundMusicVolume() still returns
// what was set.
void MixerAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) {
        Mix_VolumeMusic(mixerVolume(musicVolume_));
    }
}

// Returns an id for stopEffect(), or 0 when nothing plays: no device, a failed load or no free
// channel.
unsigned MixerAudio::playEffect(std::string_view path, bool loop) {
    if (!open_) {
        return 0;
    }
    Mix_Chunk* c = chunk(path);
    if (c == nullptr) {
        return 0;
    }
    // Channel -1 asks for the first free one; when all 32 are busy the new effect is dropped and
    // no running one is cut off.
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kEffectChannels) {
        ENG_LOG_DEBUG("audio: no free channel for %.*s", static_cast<int>(path.size()), path.data());
        return 0;
    }
    const unsigned id = nextEffectId_++;
    // After the counter wraps round, 0 is passed over so that it keeps its meaning.
    if (nextEffectId_ == 0) {
        nextEffectId_ = 1;
    }
    // Overwrites the id of the effect that used this channel before, so a late stopEffect() with
    // that old id finds nothing and cannot cut off the new sound.
    channelIds_[channel] = id;
    return id;
}

void MixerAudio::stopEffect(unsigned id) {
    // Id 0 must be turned away here: it also marks channels with no effect to stop, and would
    // match all of them.
    if (!open_ || id == 0) {
        return;
    }
    for (int channel = 0; channel < kEffectChannels; ++channel) {
        if (channelIds_[channel] == id) {
            Mix_HaltChannel(channel);
            channelIds_[channel] = 0;
        }
    }
}

void MixerAudio::stopAllEffects() {
    if (open_) {
        Mix_HaltChannel(-1);
        // Forgets the ids along with the sounds, so that none of them matches later.
        std::fill(std::begin(channelIds_), std::end(channelIds_), 0u);
    }
}

// Loads through the same cache as playEffect(), so the first play needs no disk access; a failure
// is logged here already.
void MixerAudio::preloadEffect(std::string_view path) {
    if (open_) {
        chunk(path);
    }
}

void MixerAudio::preloadBackgroundMusic(std::string_view path) {
    if (open_) {
        music(path);
    }
}

void MixerAudio::setEffectsVolume(float volume) {
    if (open_) {
        // Channel -1 sets all channels at once, those now playing included.
        Mix_Volume(-1, mixerVolume(volume));
    }
}

void MixerAudio::pauseAll() {
    if (open_) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    }
}

void MixerAudio::resumeAll() {
    if (open_) {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

// The order matters: playback stops before the sounds it reads are freed, and they are freed while
// the device is still open. Then the mixer and SDL's audio are closed in the reverse order of the
// constructor.
void MixerAudio::shutdown() {
    if (!open_) {
        return;
    }
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Failed loads sit here as nullptr, which the mixer's free functions accept.
    for (auto& [path, m] : musics_) {
        Mix_FreeMusic(m);
    }
    for (auto& [path, c] : chunks_) {
        Mix_FreeChunk(c);
    }
    musics_.clear();
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

} // namespace

std::unique_ptr<AudioEngine> makeMixerAudio() {
    return std::make_unique<MixerAudio>();
}

} // namespace eng
