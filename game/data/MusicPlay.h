// The game's single entry point to sound: plays a MusicType as background music or as a
// one-shot effect, keeps the menu track running across screens and honours the sound switch
// (canPlaySound). The audio device is the engine's.
#pragma once

#include "game/data/MusicType.h"

class MusicPlay {
public:
    /// The sound file of a MusicType ("sound/..."), or nullptr for an unknown number.
    static const char* fileOf(int type);
    /// Music volume, then every file preloaded; once on the loading screen.
    static void init();
    static void play(int type);
    static void stopAllEffects();
    /// Stops the background track but keeps it loaded.
    static void stopBackgroundMusic();
    /// True while the menu track is the background music.
    static bool isPlayingUiBgMusic();
    /// The title screen's sound switch. The store learns the new state only when the hero
    /// data is saved.
    static void setSoundSwitch(bool on);
    /// Forgets which track plays, as at process start (part of resetDataGlobals).
    static void resetState();
};
