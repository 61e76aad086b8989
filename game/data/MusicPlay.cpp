/*
 * Maps a sound number to its file and plays it as a looping background track or a one-shot effect,
 * the number alone deciding which. One flag, shared by all the methods, records whether the menu
 * track is the current background music. Starting the battle track or stopping the music clears
 * it, and a menu request acts only while it is clear. Requests made while canPlaySound is 0 are
 * dropped, not queued.
 */
#include "game/data/MusicPlay.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Services.h"
#include "game/data/DataGlobals.h"

namespace {

// Indexed by MusicType; the first two loop as background music, the rest are effects.
const char* const kSoundFiles[MUSIC_COUNT] = {
    "sound/zhandou.mp3",
    "sound/beijing.mp3",
    "sound/shengli.mp3",
    "sound/shibai.mp3",
    "sound/skill_1.mp3",
    "sound/skill_2.mp3",
    "sound/skill_3.mp3",
    "sound/buqiangbin.mp3",
    "sound/changqiangbin.mp3",
    "sound/dadaobin.mp3",
    "sound/paobin.mp3",
    "sound/yingxionggongji1.mp3",
    "sound/yingxionggongji2.mp3",
    "sound/BOSS1jineng.mp3",
    "sound/Boss2jineng.mp3",
    "sound/BOSS3jineng.mp3",
    "sound/man_dead.mp3",
    "sound/man_hurt.mp3",
    "sound/zhanzhiqian.mp3",
    "sound/zhan.mp3",
    "sound/UI.mp3",
    "sound/tongyong.mp3",
    "sound/shiqujintiao.mp3",
    "sound/shiqumantou.mp3",
    "sound/zb.mp3",
    "sound/yingxiongchongfengqiang.mp3",
    "sound/jiatelin.mp3",
    "sound/yingxiongdapaogongji.mp3",
    "sound/BOSSchuchang.mp3",
    "sound/yongbingsiwang.mp3",
    "sound/shitougunluo.mp3",
    "sound/chengmendaota.mp3",
    "sound/baozha.mp3",
};

struct MusicState {
    // Set only once the menu track has really been started: a request refused by the sound switch
    // leaves it false, so a later one can still start the music.
    bool playingUiBgMusic = false;
};

MusicState state;

} // namespace

// The range check guards the table: -1 and MUSIC_COUNT itself both give nullptr, which play()
// takes as nothing to play.
const char* MusicPlay::fileOf(int type) {
    return type >= 0 && type < MUSIC_COUNT ? kSoundFiles[type] : nullptr;
}

void MusicPlay::init() {
    eng::AudioEngine& audio = eng::Services::audio();
    audio.setBackgroundMusicVolume(0.5f);
    audio.preloadBackgroundMusic(kSoundFiles[MUSIC_ZHANDOU]);
    audio.preloadBackgroundMusic(kSoundFiles[MUSIC_BEIJING]);
    for (int type = MUSIC_SHENGLI; type < MUSIC_COUNT; ++type) {
        audio.preloadEffect(kSoundFiles[type]);
    }
    state.playingUiBgMusic = false;
}

void MusicPlay::play(int type) {
    if (canPlaySound == 0 || !fileOf(type)) {
        return;
    }
    eng::AudioEngine& audio = eng::Services::audio();
    if (type == MUSIC_ZHANDOU) {
        audio.stopBackgroundMusic();
        audio.playBackgroundMusic(kSoundFiles[MUSIC_ZHANDOU], true);
        // Without this, the next menu request would return early and the battle track would run
        // on.
        state.playingUiBgMusic = false;
    } else if (type == MUSIC_BEIJING) {
        // The menu track runs on from screen to screen; asking again must not restart it.
        if (state.playingUiBgMusic) {
            return;
        }
        audio.playBackgroundMusic(kSoundFiles[MUSIC_BEIJING], true);
        state.playingUiBgMusic = true;
    } else {
        audio.playEffect(kSoundFiles[type], false);
    }
}

void MusicPlay::stopAllEffects() {
    eng::Services::audio().stopAllEffects();
}

void MusicPlay::stopBackgroundMusic() {
    eng::Services::audio().stopBackgroundMusic();
    state.playingUiBgMusic = false;
}

bool MusicPlay::isPlayingUiBgMusic() {
    return state.playingUiBgMusic;
}

void MusicPlay::setSoundSwitch(bool on) {
    if (on) {
        // Must come before play(), which returns at once while the switch is 0.
        canPlaySound = 1;
        play(MUSIC_BEIJING);
    } else {
        canPlaySound = 0;
        // Also clears the menu flag, so switching on again starts the track instead of taking it
        // as still running.
        stopBackgroundMusic();
        stopAllEffects();
    }
}

// Touches only the flag; the audio engine is not told to stop anything.
void MusicPlay::resetState() {
    state = MusicState{};
}
