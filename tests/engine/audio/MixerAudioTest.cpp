// The SDL_mixer device on SDL's dummy driver: real decoding and mixing, no sound card.
#include "engine/audio/AudioEngine.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The macro must expand to something std::string can be built from. The path ends in a slash, so
// the tests append bare file names.
const std::string kFixtures = std::string(STONEWAKE_TEST_FIXTURES) + "/io/";

class MixerAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 leaves a driver already chosen in the environment in force. The
        // variable has to be set before the device is made, since SDL reads it when it opens
        // audio.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio_ = eng::makeMixerAudio();
    }
    // One test has already shut the device down twice by this point, so shutdown has to be
    // repeatable.
    void TearDown() override { audio_->shutdown(); }
    std::unique_ptr<eng::AudioEngine> audio_;
};

TEST_F(MixerAudioTest, PlaysMusicAndKeepsItLoadedAcrossStop) {
    // Both files go through one device. The second round begins while tone.mp3 is still looping
    // from the first, so it also covers replacing a track that plays.
    for (const char* file : {"tone.mp3", "tone.wav"}) {
        SCOPED_TRACE(file);
        audio_->preloadBackgroundMusic(kFixtures + file);
        audio_->setBackgroundMusicVolume(0.5f);
        EXPECT_FLOAT_EQ(audio_->backgroundMusicVolume(), 0.5f);
        audio_->playBackgroundMusic(kFixtures + file, true);
        EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
        audio_->pauseAll();
        audio_->resumeAll();
        EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
        audio_->stopBackgroundMusic();
        EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
        // Played again without a second preload: after a stop, the path alone must be enough to
        // start the track.
        audio_->playBackgroundMusic(kFixtures + file, true);
        EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    }
}

TEST_F(MixerAudioTest, MusicPlayedOnceEnds) {
    audio_->playBackgroundMusic(kFixtures + "tone.wav", false);
    // Polls for at most 400 × 10 ms, about 4 seconds, and leaves as soon as the music ends. If the
    // time runs out first, the expectation below fails instead of the test hanging.
    for (int i = 0; i < 400 && audio_->isBackgroundMusicPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST_F(MixerAudioTest, EffectsOverlapAndStopByTheirId) {
    audio_->preloadEffect(kFixtures + "tone.mp3");
    audio_->setEffectsVolume(0.8f);
    const unsigned a = audio_->playEffect(kFixtures + "tone.mp3", true);
    const unsigned b = audio_->playEffect(kFixtures + "tone.wav", true);
    // The first two effects loop, so this starts tone.mp3 a second time without either having run
    // out.
    const unsigned c = audio_->playEffect(kFixtures + "tone.mp3", false);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(c, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    audio_->stopEffect(a);
    audio_->stopEffect(12345);
    audio_->stopAllEffects();
    EXPECT_NE(audio_->playEffect(kFixtures + "tone.wav", false), 0u);
}

TEST_F(MixerAudioTest, MissingFilePlaysNothing) {
    // The sink is a lambda without captures, so the counter reaches it through the user pointer.
    // That pointer refers to this local, which is why the sink is taken off before the test
    // returns.
    int errors = 0;
    eng::setLogSink(
        [](eng::LogLevel level, const char*, void* user) {
            if (level == eng::LogLevel::Error) {
                ++*static_cast<int*>(user);
            }
        },
        &errors);
    audio_->preloadEffect(kFixtures + "no-such.mp3");
    EXPECT_EQ(audio_->playEffect(kFixtures + "no-such.mp3", false), 0u);
    audio_->playBackgroundMusic(kFixtures + "tone.wav", true);
    // Requested while tone.wav is looping: a track that cannot be loaded still ends the one before
    // it.
    audio_->playBackgroundMusic(kFixtures + "no-such-music.mp3", true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->playBackgroundMusic(kFixtures + "no-such-music.mp3", true);
    eng::setLogSink(nullptr, nullptr);
    // Four requests name a missing file, but preload and play of the effect share one error, and
    // so do the two plays of the music.
    EXPECT_EQ(errors, 2); // once per missing file
}

TEST_F(MixerAudioTest, CallsAfterShutdownDoNothing) {
    audio_->playBackgroundMusic(kFixtures + "tone.wav", true);
    audio_->shutdown();
    audio_->shutdown();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(audio_->playEffect(kFixtures + "tone.wav", false), 0u);
    audio_->playBackgroundMusic(kFixtures + "tone.wav", true);
    audio_->pauseAll();
    audio_->resumeAll();
    audio_->stopAllEffects();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

} // namespace
