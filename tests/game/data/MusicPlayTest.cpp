/*
 * Compares the text log kept by the silent audio backend with the calls that MusicPlay should make
 * for each sound number. Every test starts after MusicPlay::init() with an empty log, plays or
 * stops something, and then checks the log entries in order. Two pieces of state matter besides
 * the log: the flag behind isPlayingUiBgMusic(), which keeps the menu track from starting twice,
 * and the global canPlaySound, which silences everything at 0.
 */
#include "game/data/MusicPlay.h"

#include "engine/audio/SilentAudio.h"
#include "tests/game/data/DataTest.h"

#include <gmock/gmock.h>
#include <set>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class MusicPlayTest : public DataTest {
protected:
    void SetUp() override {
        MusicPlay::init();
        // init() logs 34 calls of its own, which would otherwise head every exact list checked
        // below.
        audio().clearCalls();
    }
    const std::vector<std::string>& calls() { return audio().calls(); }
    void clearCalls() { audio().clearCalls(); }
};

TEST_F(MusicPlayTest, InitSetsTheVolumeAndPreloadsEverySound) {
    clearCalls();
    MusicPlay::init();
    ASSERT_EQ(calls().size(), 1u + 2u + 31u);
    EXPECT_EQ(calls()[0], "music volume 0.50");
    EXPECT_EQ(calls()[1], "preload music sound/zhandou.mp3");
    EXPECT_EQ(calls()[2], "preload music sound/beijing.mp3");
    // The volume call takes index 0, so a type sits at type + 1: effect 2 is calls()[3] and effect
    // 32 is calls()[33], the last entry.
    for (int type = 2; type <= 32; ++type) {
        EXPECT_EQ(calls()[type + 1], std::string("preload effect ") + MusicPlay::fileOf(type));
    }
    EXPECT_FALSE(MusicPlay::isPlayingUiBgMusic());
}

TEST_F(MusicPlayTest, EveryNumberHasItsOwnFile) {
    std::set<std::string> files;
    for (int type = 0; type < MUSIC_COUNT; ++type) {
        const std::string file = MusicPlay::fileOf(type);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(file.rfind("sound/", 0), 0u) << file;
        EXPECT_TRUE(file.ends_with(".mp3")) << file;
        files.insert(file);
    }
    // A set drops repeated names, so 33 entries mean that no two numbers share a file.
    EXPECT_EQ(files.size(), 33u);
    // A number outside 0 to 32 gives a null pointer, so a caller has to check it before building a
    // string from it.
    EXPECT_EQ(MusicPlay::fileOf(33), nullptr);
    EXPECT_EQ(MusicPlay::fileOf(-1), nullptr);
}

struct EffectCase {
    int type;
    const char* expected;
};

TEST_F(MusicPlayTest, EffectsPlayOnceAndOverlap) {
    // MUSIC_UI appears twice in a row and must be logged twice, with no stop between: effects lack
    // the menu track's guard against repeats.
    const EffectCase cases[] = {
        {MUSIC_SHENGLI, "effect sound/shengli.mp3"}, {MUSIC_BOSS2JINENG, "effect sound/Boss2jineng.mp3"},
        {MUSIC_UI, "effect sound/UI.mp3"},           {MUSIC_UI, "effect sound/UI.mp3"},
        {MUSIC_BAOZHA, "effect sound/baozha.mp3"},
    };
    for (const EffectCase& c : cases) {
        MusicPlay::play(c.type);
    }
    ASSERT_EQ(calls().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(calls()[i], cases[i].expected);
    }
    EXPECT_FALSE(MusicPlay::isPlayingUiBgMusic());
}

TEST_F(MusicPlayTest, MenuTrackStartsOnceAcrossScreens) {
    MusicPlay::play(MUSIC_BEIJING);
    MusicPlay::play(MUSIC_BEIJING);
    EXPECT_THAT(calls(), ElementsAre("music sound/beijing.mp3 loop"));
    EXPECT_TRUE(MusicPlay::isPlayingUiBgMusic());
}

TEST_F(MusicPlayTest, BattleTrackReplacesTheMenuTrackAndBack) {
    MusicPlay::play(MUSIC_BEIJING);
    MusicPlay::play(MUSIC_ZHANDOU);
    EXPECT_FALSE(MusicPlay::isPlayingUiBgMusic());
    // Four plays give 1 + 2 + 2 + 1 = 6 log entries: the battle track logs a stop before each
    // start, while the return to the menu track logs only a start.
    MusicPlay::play(MUSIC_ZHANDOU); // always restarts
    MusicPlay::play(MUSIC_BEIJING);
    EXPECT_TRUE(MusicPlay::isPlayingUiBgMusic());
    EXPECT_THAT(calls(),
                ElementsAre("music sound/beijing.mp3 loop", "stop music", "music sound/zhandou.mp3 loop",
                            "stop music", "music sound/zhandou.mp3 loop", "music sound/beijing.mp3 loop"));
}

TEST_F(MusicPlayTest, StoppingTheMusicLetsTheMenuTrackStartAgain) {
    MusicPlay::play(MUSIC_BEIJING);
    // The stop has to clear the flag as well, or the second play would be dropped as a repeat.
    MusicPlay::stopBackgroundMusic();
    EXPECT_FALSE(MusicPlay::isPlayingUiBgMusic());
    MusicPlay::stopAllEffects();
    MusicPlay::play(MUSIC_BEIJING);
    EXPECT_THAT(calls(), ElementsAre("music sound/beijing.mp3 loop", "stop music", "stop effects",
                                     "music sound/beijing.mp3 loop"));
}

TEST_F(MusicPlayTest, ResetForgetsTheMenuTrack) {
    MusicPlay::play(MUSIC_BEIJING);
    resetDataGlobals();
    EXPECT_FALSE(MusicPlay::isPlayingUiBgMusic());
}

TEST_F(MusicPlayTest, UnknownNumbersPlayNothing) {
    // int{} keeps the braced list to one element type, which the deduction of the range needs.
    for (int type : {33, -1, 1000, int{MUSIC_COUNT}}) {
        MusicPlay::play(type);
    }
    EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(MusicPlayTest, SwitchedOffNothingPlays) {
    canPlaySound = 0;
    MusicPlay::play(MUSIC_UI);
    MusicPlay::play(MUSIC_BEIJING);
    MusicPlay::play(MUSIC_ZHANDOU);
    EXPECT_THAT(calls(), IsEmpty());
    // The flag must stay false for a track that was refused, or the menu track would count as
    // running and be skipped later.
    EXPECT_FALSE(MusicPlay::isPlayingUiBgMusic());
}

TEST_F(MusicPlayTest, TheSoundSwitch) {
    MusicPlay::play(MUSIC_BEIJING);
    clearCalls();
    MusicPlay::setSoundSwitch(false);
    EXPECT_EQ(canPlaySound, 0);
    EXPECT_THAT(calls(), ElementsAre("stop music", "stop effects"));
    EXPECT_FALSE(MusicPlay::isPlayingUiBgMusic());

    clearCalls();
    // Switching on starts the menu track by itself. That works because switching off cleared the
    // flag.
    MusicPlay::setSoundSwitch(true);
    EXPECT_EQ(canPlaySound, 1);
    EXPECT_THAT(calls(), ElementsAre("music sound/beijing.mp3 loop"));
    EXPECT_TRUE(MusicPlay::isPlayingUiBgMusic());
    // Only saving the hero data stores the switch.
    EXPECT_THAT(storedKeys(), IsEmpty());
}

} // namespace
