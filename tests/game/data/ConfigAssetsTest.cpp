/*
 * Loads the shipped tables through ConfigLoader and checks the filled globals. The fixture points
 * the assets root at the test assets, and loadAll() must run before a test reads a table.
 */
#include "game/data/ConfigLoader.h"
#include "game/data/DataManager.h"

#include "tests/game/data/DataTest.h"

#include <gmock/gmock.h>

namespace {

class ConfigAssetsTest : public DataTest {
protected:
    ConfigAssetsTest() { eng::FileUtils::setAssetsRoot(STONEWAKE_TEST_ASSETS); }
};

TEST_F(ConfigAssetsTest, TheGamesOwnTablesLoadWithoutErrors) {
    ConfigLoader::loadAll();
    EXPECT_THAT(errors(), ::testing::IsEmpty());
    for (int s = 0; s < kSceneCount; ++s) {
        // TASKMAX is read from a scene's first record only. The arrays count from 0 and the
        // records from 1, so TaskData[2][4] must hold SCENE 3 and TASK 5.
        EXPECT_EQ(TaskData[s][0].TASKMAX, kTasksPerScene) << s;
        for (int t = 0; t < kTasksPerScene; ++t) {
            EXPECT_EQ(TaskData[s][t].SCENE, s + 1);
            EXPECT_EQ(TaskData[s][t].TASK, t + 1);
            EXPECT_GT(TaskData[s][t].WAVE, 0);
            EXPECT_GT(TalkData[s][t].MAX, 0);
        }
    }
    EXPECT_FALSE(HeroData.NAME.empty());
    EXPECT_FALSE(GuideData.TEXT_CLICK_OK.empty());
    EXPECT_FALSE(phName[0].empty());
    EXPECT_FALSE(TipsData[11].empty());
    EXPECT_FALSE(ConfigLoader::uiGuideText(1).empty());
}

// The chapters get harder as the player grows: each one's enemies are stronger on the whole
// than the last one's, and the waves never come more slowly than before.
TEST_F(ConfigAssetsTest, DifficultyRisesFromChapterToChapter) {
    ConfigLoader::loadAll();
    long long previousPower = 0;
    int previousInterval = TaskData[0][0].WAVEINTERVAL;
    for (int s = 0; s < kSceneCount; ++s) {
        long long power = 0;
        for (int t = 0; t < kTasksPerScene; ++t) {
            power += DataManager::getEnemyPower(s, t);
            EXPECT_LE(TaskData[s][t].WAVEINTERVAL, previousInterval) << "scene " << s << " task " << t;
            // Carried over the chapter boundary, so a scene's first task is compared with the last
            // task of the scene before. Equal intervals pass, while a chapter's total power must
            // strictly rise.
            previousInterval = TaskData[s][t].WAVEINTERVAL;
        }
        EXPECT_GT(power, previousPower) << "scene " << s;
        previousPower = power;
    }
}

} // namespace
