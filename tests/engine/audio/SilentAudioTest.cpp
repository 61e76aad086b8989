/*
 * Checks that the silent audio device writes its calls down as lines of text, in order, while
 * still answering questions about music, volume and effect ids, and that the service registry
 * supplies this device by default. The first test drives one local device through a long series of
 * calls and compares the whole log at the end. The second goes through eng::Services, which it
 * resets first so that the device it finds is the default one.
 */
#include "engine/audio/SilentAudio.h"

#include "engine/core/Services.h"
#include "tests/support/GameTest.h"

#include <gtest/gtest.h>

namespace {

TEST(SilentAudio, RecordsEveryCallInOrder) {
    eng::SilentAudio audio;
    audio.preloadBackgroundMusic("sound/bg1.mp3");
    audio.preloadEffect("sound/2.mp3");
    audio.setBackgroundMusicVolume(0.5f);
    audio.playBackgroundMusic("sound/bg1.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    unsigned first = audio.playEffect("sound/2.mp3");
    unsigned second = audio.playEffect("sound/3.mp3", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    audio.stopEffect(second);
    audio.pauseAll();
    audio.resumeAll();
    audio.stopAllEffects();
    // Out of range on purpose: the log shows the value held to 1.00.
    audio.setEffectsVolume(2.0f);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sound/bg2.mp3", false);
    // The second track is still playing here. Shutdown ends it without adding a "stop music" line
    // of its own.
    audio.shutdown();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.5f);
    // The queries leave no line. The stopped effect's id is taken from the variable, so the test
    // does not depend on how ids are numbered.
    const std::vector<std::string> expected{"preload music sound/bg1.mp3",
                                            "preload effect sound/2.mp3",
                                            "music volume 0.50",
                                            "music sound/bg1.mp3 loop",
                                            "effect sound/2.mp3",
                                            "effect sound/3.mp3 loop",
                                            "stop effect " + std::to_string(second),
                                            "pause",
                                            "resume",
                                            "stop effects",
                                            "effects volume 1.00",
                                            "stop music",
                                            "music sound/bg2.mp3 once",
                                            "shutdown"};
    EXPECT_EQ(audio.calls(), expected);
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

class AudioFallback : public GameTest {};

TEST_F(AudioFallback, TheNullFormIsTheSilentDevice) {
    eng::Services::reset();
    // The pointer form of the cast yields null for another device type, so the assertion can end
    // the test before the pointer is used.
    auto* silent = dynamic_cast<eng::SilentAudio*>(&eng::Services::audio());
    ASSERT_NE(silent, nullptr);
    silent->playEffect("sound/5.mp3");
    EXPECT_EQ(silent->calls(), std::vector<std::string>{"effect sound/5.mp3"});
    // The old pointer is not used past this reset. The device is fetched again and must have an
    // empty log.
    eng::Services::reset();
    EXPECT_TRUE(dynamic_cast<eng::SilentAudio&>(eng::Services::audio()).calls().empty());
}

} // namespace
