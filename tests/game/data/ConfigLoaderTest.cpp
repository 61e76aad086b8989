/*
 * Checks how the config files become the global data tables. The first tests call the two text
 * converters directly, the next ones load the fixture set and compare records, and the last group
 * writes small faulty files into a temporary folder and points the loaders there. The loaders
 * return nothing that is checked here: results are read from shared tables and problems from the
 * error log. Order matters for dialogue, since loadingTalkData works from the task counts that
 * loadingTaskData has stored.
 */
#include "game/data/ConfigLoader.h"

#include "tests/game/data/DataTest.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct ScaleCase {
    eng::Value value;
    float expected;
};

TEST(ConfigScale, IsTheIntegerOverAHundred) {
    // The value is read as an integer first and then divided, so the text "250" becomes 250 and
    // then 2.5. An empty value and a text without digits both read as 0, which gives a scale of 0
    // and not an error value. The sign is kept: -50 gives -0.5.
    const ScaleCase cases[] = {
        {eng::Value(150), 1.5f},  {eng::Value(0), 0.0f}, {eng::Value("250"), 2.5f},
        {eng::Value(-50), -0.5f}, {eng::Value(), 0.0f},  {eng::Value("x"), 0.0f},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_FLOAT_EQ(ConfigLoader::toScale(c.value), c.expected) << c.value.asString();
    }
}

struct PairsCase {
    const char* text;
    std::vector<int> first;
    std::vector<int> second;
};

// The text is cut from the left into groups of four characters, two for each number. "11052101"
// splits into 1105 and 2101, so the first list gets 11 and 21 and the second gets 5 and 1. The
// lists stay equally long because a group adds one entry to each. In "A105" the first number is 17
// * 10 + 1 = 171.
TEST(ConfigPairs, CutsGroupsOfFourIntoTwoNumbers) {
    const PairsCase cases[] = {
        {"1105", {11}, {5}},    {"11052101", {11, 21}, {5, 1}},
        {"1105210", {11}, {5}}, // a short trailing group is ignored
        {"110", {}, {}},        {"", {}, {}},
        {"A105", {171}, {5}}, // digits are not checked: 'A' - '0' is 17
        {"0-05", {-3}, {5}},  // '-' - '0' is -3
    };
    for (const PairsCase& c : cases) {
        // Both lists start with a stray 99, so a case passes only if parsePairs clears what it is
        // given. With lists that started empty, a version that merely appended would pass too, and
        // a reload would then double the waves.
        std::vector<int> first{99};
        std::vector<int> second{99};
        ConfigLoader::parsePairs(c.text, first, second);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

// Adds nothing to DataTest; it only gives the tests on the fixture set a suite name of their own.
class ConfigLoaderTest : public DataTest {};

// Guards the fixture files as much as the loaders: a key that a loader needs and the set lacks
// shows up here, before the value checks below become hard to read.
TEST_F(ConfigLoaderTest, FixtureSetLoadsWithoutErrors) {
    ConfigLoader::loadAll();
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(ConfigLoaderTest, HeroReadsIntegersTextsAndScales) {
    ConfigLoader::loadingHeroData();
    EXPECT_EQ(HeroData.ID, 1);
    EXPECT_EQ(HeroData.NAME, "hero");
    EXPECT_EQ(HeroData.HP, 500);
    EXPECT_EQ(HeroData.BIGHITG, 5);   // from a string element
    EXPECT_EQ(HeroData.RELIFEHP, 12); // "12abc" as atoi reads it
    EXPECT_EQ(HeroData.BIGHITG_LV, 1);
    EXPECT_FLOAT_EQ(HeroData.ZHAN_ATTACK_SCALE, 1.5f);
    EXPECT_FLOAT_EQ(HeroData.HP_UP_SCALE, 0.0f); // absent
    EXPECT_FLOAT_EQ(HeroData.CHENGMEN_DI_SCALE, 3.0f);
    EXPECT_FLOAT_EQ(HeroData.ZHANLI_HP_SCALE, 0.1f);
    EXPECT_EQ(HeroData.BASE_STAR, 1);
}

// One file feeds several tables, and the number of a unit decides where it lands: 1 to 5 are
// troops, 11 to 15 enemies, 21 to 25 big enemies and 51 to 53 bosses. The upgrade costs in
// YongBingData come from the same load and share the troop's index.
TEST_F(ConfigLoaderTest, EnemyFileFillsFiveFamilies) {
    ConfigLoader::loadingEnemyData();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(YongBingData[n - 1].JINBISHENGJI_BASE, 1000 * n);
        EXPECT_EQ(FriendData[n - 1].ID, n);
        EXPECT_EQ(FriendData[n - 1].stats.DEFENCE_LV, 1);
        // A troop reads no drop chances, though its dictionary has them.
        EXPECT_EQ(FriendData[n - 1].drops.GAILV_JINTIAO, 0);
        EXPECT_EQ(FriendData[n - 1].drops.GAILV_SUIPIAN_CHUI, 0);
        EXPECT_EQ(EnemyData[n - 1].ID, 10 + n);
        EXPECT_EQ(EnemyData[n - 1].drops.GAILV_SUIPIAN_CHUI, 9);
        EXPECT_EQ(BigEnemyData[n - 1].NAME, "unit" + std::to_string(20 + n));
    }
    // Boss numbers start at 51, so index and number differ by 51, while the skill number in the
    // fixture runs from 1: boss 52 sits at index 1 and has SKILLS 2.
    for (int n = 51; n <= 53; ++n) {
        const BossRecord& boss = BossData[n - 51];
        EXPECT_EQ(boss.ID, n);
        EXPECT_EQ(boss.INTRO, "bossintro" + std::to_string(n));
        EXPECT_EQ(boss.SKILLS, n - 50);
        EXPECT_EQ(boss.SKILLS_LV, 1);
        EXPECT_EQ(boss.drops.GAILV_JINTIAO, 10);
        EXPECT_EQ(boss.drops.GAILV_SUIPIAN_CHUI, 18);
    }
    // The table has a slot beyond the three bosses, and it must stay untouched.
    EXPECT_EQ(BossData[3].ID, 0);
}

// A wave is kept twice, as its raw text and as parsed lists. The second wave, "11032101", becomes
// units 11 and 21 with counts 3 and 1, and its length is 2, the number of groups and not of
// characters. The outer index of the parsed lists is the wave.
TEST_F(ConfigLoaderTest, TasksCarryWavesRoadAndTheSceneCount) {
    ConfigLoader::loadingTaskData();
    const TaskRecord& first = TaskData[0][0];
    EXPECT_EQ(first.SCENE, 1);
    EXPECT_EQ(first.TASK, 1);
    EXPECT_EQ(first.INTRO, "task 1-1");
    EXPECT_EQ(first.WAVEINTERVAL, 600);
    EXPECT_EQ(first._2GAI3, 7);
    EXPECT_EQ(first.WAVE, 2);
    EXPECT_THAT(first.waveTexts, ElementsAre("1105", "11032101"));
    EXPECT_THAT(first.waveUnits, ElementsAre(ElementsAre(11), ElementsAre(11, 21)));
    EXPECT_THAT(first.waveCounts, ElementsAre(ElementsAre(5), ElementsAre(3, 1)));
    EXPECT_THAT(first.waveLengths, ElementsAre(1, 2));
    // Seven characters hold one whole group, "0102", which gives the pair 1 and 2. The remaining
    // "030" is too short and is dropped, so the road length is 1 although the text itself is kept
    // whole.
    EXPECT_EQ(first.ROADMAP, "0102030");
    EXPECT_THAT(first.roadFirst, ElementsAre(1));
    EXPECT_THAT(first.roadSecond, ElementsAre(2));
    EXPECT_EQ(first.roadLength, 1);
    EXPECT_EQ(first.BIAOTISHUOMING, "sub11");
    EXPECT_EQ(first.ZIRENWU2, 8);
    EXPECT_EQ(first.CANSHU2, 4);
    EXPECT_EQ(first.SHUOMING2, "side2");

    // An empty wave has no units; a wave written as an integer is its decimal text.
    const TaskRecord& second = TaskData[0][1];
    EXPECT_THAT(second.waveTexts, ElementsAre("5101", "", "1302"));
    // The empty wave keeps its place with length 0. If it were skipped, the third wave would move
    // to index 1 and no longer match its text.
    EXPECT_THAT(second.waveLengths, ElementsAre(1, 0, 1));
    EXPECT_THAT(second.waveUnits[2], ElementsAre(13));

    // The scene's task count is repeated in each loaded task, so code that holds any one of them
    // can read it.
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(TaskData[0][t].TASKMAX, 3);
    }
    // The first index is the scene and the second the task, both from 0, while the SCENE field
    // counts from 1. Slot 3 lies past the three tasks and stays zeroed.
    EXPECT_EQ(TaskData[0][3].SCENE, 0);
    EXPECT_EQ(TaskData[5][0].SCENE, 6);
}

// A count of 0 in a scene's first task means that the scene's records are left alone, that first
// one included, so its SCENE stays 0. The dialogue loader goes by the same count and not by which
// keys its own file holds.
TEST_F(ConfigLoaderTest, SceneWithoutTasksHasNoTasksAndNoDialogue) {
    ConfigLoader::loadingTaskData();
    ConfigLoader::loadingTalkData();
    EXPECT_EQ(TaskData[1][0].TASKMAX, 0);
    EXPECT_EQ(TaskData[1][0].SCENE, 0);
    EXPECT_EQ(TalkData[1][0].MAX, 0); // "TALK021" is in the file but not read
    EXPECT_EQ(TalkData[1][0].texts[0], "");
}

TEST_F(ConfigLoaderTest, TalkReadsTheLinesOfEveryLoadedTask) {
    ConfigLoader::loadingTaskData();
    ConfigLoader::loadingTalkData();
    const TalkRecord& talk = TalkData[0][2];
    EXPECT_EQ(talk.MAX, 2);
    EXPECT_EQ(talk.roles[1], 2);
    EXPECT_EQ(talk.sides[0], 1);
    EXPECT_EQ(talk.texts[1], "line 1-3-2");
    EXPECT_EQ(talk.texts[2], "");
    EXPECT_EQ(TalkData[5][0].texts[0], "line 6-1-1");
}

TEST_F(ConfigLoaderTest, WeaponsSkillsSuitsItemsAndFragments) {
    // Starts at a weapon other than the first, so that the check for 0 below shows that loading
    // resets the choice.
    weapon = 3;
    ConfigLoader::loadingWeaponData();
    ConfigLoader::loadingSkillData();
    ConfigLoader::loadingSkinData();
    ConfigLoader::loadingDaoJuSuiPianData();
    EXPECT_EQ(weapon, 0);
    EXPECT_EQ(WeaponData[3].ATTACK, 80);
    EXPECT_EQ(WeaponData[3].JINBI_ATTACK_XIAOHAO_LV, 4);
    EXPECT_EQ(SkillData[2].JINBISHENGJI, 6000);
    // An upper suit's stat is hit points, a lower suit's defence.
    EXPECT_EQ(HeroUpSkinData[1].stat, 200);
    EXPECT_EQ(HeroUpSkinData[1].statLv, 20);
    EXPECT_EQ(HeroDownSkinData[1].stat, 14);
    EXPECT_EQ(HeroDownSkinData[1].statLv, 2);
    EXPECT_EQ(HeroDownSkinData[3].NAME, "down4");
    EXPECT_EQ(DaoJuData[2].ZHUANSHU_DEFENCE_LV, 6);
    EXPECT_EQ(DaoJuData[3].ZHUANSHU_BAOJI, 28);
    EXPECT_EQ(SuiPianData[0].EXCHANGE_COUNT, 6);
    EXPECT_EQ(SuiPianData[3].NAME, "frag4");
}

// Keys that count from 1 and keys that count from 0 both have to land at index 0: "NPC1" and
// "score1" do, and so do "Name0" and "M0". One shared rule for all families would shift some of
// them by a slot. Checking a first and a later entry catches such a shift at both ends.
TEST_F(ConfigLoaderTest, KeyFamiliesKeepTheirNumberingBases) {
    ConfigLoader::loadingChengJiuData();
    ConfigLoader::loadingPaiHangData();
    ConfigLoader::loadingMiscData();
    EXPECT_EQ(ChengJiuData[0].CHENGJIU_TYPE, 1);
    EXPECT_EQ(ChengJiuData[9].JIANGLI_PARAM, 10000);
    EXPECT_EQ(paihang[0], 14000);  // "NPC1"
    EXPECT_EQ(paihang[13], 1000);  // "NPC14"
    EXPECT_EQ(phScore[0], 100);    // "score1"
    EXPECT_EQ(phScore[13], 1400);  // "score14"
    EXPECT_EQ(phName[0], "name0"); // "Name0"
    EXPECT_EQ(phName[30], "name30");
    EXPECT_EQ(zsData[0], "zs0"); // "M0"
    EXPECT_EQ(zsData[3], "zs3");
    EXPECT_EQ(TipsData[0], "tip1");
    EXPECT_EQ(TipsData[11], "tip12");
    EXPECT_EQ(starData[0], 5);
    EXPECT_EQ(starData[4], 25);
    EXPECT_EQ(msgData[1], "msg2");
}

// The scales go through the same division by a hundred as the hero's, while the plain numbers are
// taken as they are. The three enemy scales are the weights that DataManager::getEnemyPower works
// with.
TEST_F(ConfigLoaderTest, MiscTunables) {
    ConfigLoader::loadingMiscData();
    EXPECT_EQ(enemyThink, 30);
    EXPECT_EQ(enemyHitInterval, 45);
    EXPECT_THAT(diaoLuoDaoJuData, ElementsAre(11, 12, 13, 14));
    EXPECT_EQ(guanka_jinbi_base, 500);
    EXPECT_EQ(guanka_jinbi_lv, 50);
    EXPECT_FLOAT_EQ(enemyZhanLiHpScale, 0.2f);
    EXPECT_FLOAT_EQ(enemyZhanLiAttackScale, 1.5f);
    EXPECT_FLOAT_EQ(enemyZhanLiDefenceScale, 0.0f);
    EXPECT_EQ(strMiscDi, "di");
    EXPECT_EQ(strMiscCeng, "ceng");
}

TEST_F(ConfigLoaderTest, GuideTextsAndUiGuide) {
    ConfigLoader::loadingGuideData();
    EXPECT_EQ(GuideData.TEXT_JINTIAO_GET, "text_jintiao_get");
    EXPECT_EQ(GuideData.TEXT_CLICK_OK, "text_click_ok");
    EXPECT_EQ(GuideData.TEXT_TASK3_BING2, "text_task3_bing2");
    EXPECT_THAT(GuideData.GUIDE_TASK1_TALK, ElementsAre("talk1", "talk2", "talk3"));
    EXPECT_EQ(ConfigLoader::uiGuideText(2), "stage 2");
    // A stage that has no text gives an empty string, so a caller can ask for any stage number.
    EXPECT_EQ(ConfigLoader::uiGuideText(9), "");
}

TEST_F(ConfigLoaderTest, LoadersLeaveTheProgressFieldsAlone) {
    // The progress is read between the two loading frames, before the suits, items and
    // achievements are loaded; loading them must not undo it.
    WeaponData[1].level = 7;
    YongBingData[2].level = 4;
    HeroUpSkinData[0].level = 3;
    HeroDownSkinData[2].count = 2;
    DaoJuData[1].count = 1;
    DaoJuData[1].level = 5;
    SuiPianData[3].count = 9;
    ChengJiuData[4].complete = 1;
    ChengJiuData[4].giftTaken = 1;
    ConfigLoader::loadAll();
    EXPECT_EQ(WeaponData[1].level, 7);
    EXPECT_EQ(YongBingData[2].level, 4);
    EXPECT_EQ(HeroUpSkinData[0].level, 3);
    EXPECT_EQ(HeroDownSkinData[2].count, 2);
    EXPECT_EQ(DaoJuData[1].count, 1);
    EXPECT_EQ(DaoJuData[1].level, 5);
    EXPECT_EQ(SuiPianData[3].count, 9);
    EXPECT_EQ(ChengJiuData[4].complete, 1);
    EXPECT_EQ(ChengJiuData[4].giftTaken, 1);
}

// Cases written into a temporary assets folder.
class ConfigFaultTest : public DataTest {
protected:
    void SetUp() override {
        // The folder has to exist before write() runs, because opening an output stream does not
        // create folders.
        std::filesystem::create_directories(dir_.file("config"));
        eng::FileUtils::setAssetsRoot(dir_.path());
    }
    void write(const std::string& name, const std::string& body) {
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before a loader opens it. Writing the same name again replaces the
        // old content, and the tests that loop over cases rely on that.
        std::ofstream(dir_.file("config/" + name))
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << body
            << "</dict></plist>\n";
    }
    // Scene 1 with a first task of this count and task dictionaries 1 to 9 that each have
    // two waves; the other scenes are empty.
    void writeTasks(int taskMax, int waves = 2) {
        std::string body;
        // Nine dictionaries are one more than a scene can hold. If a loader read too far it would
        // find real data to store, and the check for exactly eight tasks would fail. Only the
        // first wave has a text; ENEMY2 is left out, and the case of eight tasks expects no error
        // from that.
        for (int t = 1; t <= 9; ++t) {
            body += "<key>TASK1" + std::to_string(t) + "</key><dict><key>TASKMAX</key><integer>" +
                    std::to_string(taskMax) +
                    "</integer><key>SCENE</key><integer>1</integer><key>WAVE</key><integer>" +
                    std::to_string(waves) + "</integer><key>ENEMY1</key><string>1101</string></dict>";
        }
        // Gives the other five scenes an explicit count of 0, so that they add no errors of their
        // own to the ones being counted.
        for (int s = 2; s <= 6; ++s) {
            body += "<key>TASK" + std::to_string(s) +
                    "1</key><dict><key>TASKMAX</key><integer>0</integer></dict>";
        }
        write("task.xml", body);
    }
    void writeTalk(int max) {
        std::string body;
        for (int t = 1; t <= 9; ++t) {
            body += "<key>TALK01" + std::to_string(t) + "</key><dict><key>MAX</key><integer>" +
                    std::to_string(max) + "</integer>";
            // Twelve lines against room for eight: a count of 12 then has a text behind each line,
            // and only the clamp keeps the last four out.
            for (int i = 1; i <= 12; ++i) {
                body += "<key>TEXT" + std::to_string(i) + "</key><string>t" + std::to_string(i) + "</string>";
            }
            body += "</dict>";
        }
        write("talk.xml", body);
    }

private:
    testing_support::TempDir dir_;
};

// One row holds the count written in the file, the count that must end up in the table, and
// whether the correction must be logged. A count at the limit, such as 8, is used as it is and
// logs nothing.
struct CountCase {
    int inFile;
    int used;
    bool logged;
};

TEST_F(ConfigFaultTest, TaskCountIsClampedToTheTable) {
    const CountCase cases[] = {{9, 8, true}, {100, 8, true}, {-1, 0, true}, {8, 8, false}, {0, 0, false}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.inFile);
        // Each case needs empty tables. Without this, the eight tasks left by the first case would
        // still be present when the count of 0 expects none.
        freshProcess();
        writeTasks(c.inFile);
        // Taken just before the load, so only errors from this call decide whether the case counts
        // as logged.
        size_t before = errors().size();
        ConfigLoader::loadingTaskData();
        EXPECT_EQ(errors().size() > before, c.logged);
        for (int t = 0; t < kTasksPerScene; ++t) {
            // SCENE doubles as the sign that a slot was filled: the file sets it to 1 and an
            // unused slot keeps 0.
            EXPECT_EQ(TaskData[0][t].SCENE, t < c.used ? 1 : 0) << t;
        }
        EXPECT_EQ(TaskData[0][0].TASKMAX, c.used);
        // With no tasks used there is no last one, and the index would be -1.
        if (c.used > 0) {
            EXPECT_EQ(TaskData[0][c.used - 1].TASKMAX, c.used);
        }
    }
}

TEST_F(ConfigFaultTest, DialogueLinesAreClampedToTheRecord) {
    const CountCase cases[] = {{12, 8, true}, {9, 8, true}, {-3, 0, true}, {8, 8, false}, {1, 1, false}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.inFile);
        freshProcess();
        // Two tasks open two dialogue records, so the second can be checked for content and the
        // third for staying empty.
        writeTasks(2);
        writeTalk(c.inFile);
        ConfigLoader::loadingTaskData();
        // Read after the tasks have loaded, so that errors from the task file are not taken for
        // dialogue errors.
        size_t before = errors().size();
        ConfigLoader::loadingTalkData();
        EXPECT_EQ(errors().size() > before, c.logged);
        EXPECT_EQ(TalkData[0][1].MAX, c.used);
        // Index 7 is the last line that fits. It is filled only when the used count reaches 8; for
        // a count of 1 or a negative one it stays empty.
        EXPECT_EQ(TalkData[0][1].texts[7], c.used == 8 ? "t8" : "");
        EXPECT_EQ(TalkData[0][2].MAX, 0); // beyond the scene's two tasks
    }
}

// The count is raised to 0 and logged. It must be corrected before it is used to size the wave
// lists, since a negative number turned into a size would be huge.
TEST_F(ConfigFaultTest, NegativeWaveCountMeansNoWaves) {
    writeTasks(1, -4);
    ConfigLoader::loadingTaskData();
    EXPECT_EQ(TaskData[0][0].WAVE, 0);
    EXPECT_THAT(TaskData[0][0].waveTexts, IsEmpty());
    EXPECT_THAT(TaskData[0][0].waveLengths, IsEmpty());
    EXPECT_FALSE(errors().empty());
}

TEST_F(ConfigFaultTest, EveryUnitFamilyReadsTheSameDictionaryIntoTheSameBlocks) {
    // One dictionary with a distinct number under every unit key, given to a troop, an enemy, a
    // big enemy and a boss.
    const char* keys[] = {"ID",
                          "TYPE",
                          "HP",
                          "ATTACK",
                          "DEFENCE",
                          "DISTANCE",
                          "EXP",
                          "HP_LV",
                          "ATTACK_LV",
                          "DEFENCE_LV",
                          "GAILV_JINTIAO",
                          "GAILV_MANTOU",
                          "GAILV_SKIN_WEIHU_SHANG",
                          "GAILV_SKIN_TEZHAN_SHANG",
                          "GAILV_SKIN_ZHANSHEN_XIA",
                          "GAILV_SUIPIAN_WANGYUANJING",
                          "GAILV_SUIPIAN_DUN",
                          "GAILV_SUIPIAN_BISHOU",
                          "GAILV_SUIPIAN_CHUI"};
    std::string unit = "<key>NAME</key><string>ani_unit</string>";
    // The numbers follow the order of the keys, so ID gets 1, TYPE 2, HP 3 and the last drop
    // chance 19. Since no two are alike, swapping any two fields changes the result. That is why
    // the stats are expected as 3 to 10 and the drops as 11 to 19.
    int number = 1;
    for (const char* k : keys) {
        unit += std::string("<key>") + k + "</key><integer>" + std::to_string(number++) + "</integer>";
    }
    std::string body;
    for (const char* name : {"ENEMY1", "ENEMY11", "ENEMY21", "ENEMY51"}) {
        body += std::string("<key>") + name + "</key><dict>" + unit + "</dict>";
    }
    write("enemy.xml", body);
    ConfigLoader::loadingEnemyData();
    const UnitRecord& enemy = EnemyData[0];
    EXPECT_EQ(enemy.stats, (UnitStats{3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(enemy.drops, (DropChances{11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // The boss record also converts to a UnitRecord pointer, so one loop can compare the shared
    // part of all three with the enemy's.
    const UnitRecord* others[] = {&BigEnemyData[0], &BossData[0], &FriendData[0]};
    for (const UnitRecord* other : others) {
        EXPECT_EQ(other->NAME, "ani_unit");
        EXPECT_EQ(other->stats, enemy.stats);
    }
    EXPECT_EQ(BigEnemyData[0].drops, enemy.drops);
    EXPECT_EQ(BossData[0].drops, enemy.drops);
    EXPECT_EQ(FriendData[0].drops, DropChances{}) << "troops leave nothing";
}

TEST_F(ConfigFaultTest, MissingDictionariesAndFilesAreLoggedAndLoadingGoesOn) {
    // The only dictionary is under HERO2, which is not the key the hero loader looks for. The
    // hero's hit points must then be 0 and not the 5 from the wrong dictionary.
    write("hero.xml", "<key>HERO2</key><dict><key>HP</key><integer>5</integer></dict>");
    ConfigLoader::loadAll(); // every other file is missing
    EXPECT_FALSE(errors().empty());
    EXPECT_EQ(HeroData.HP, 0);
    EXPECT_EQ(TaskData[0][0].TASKMAX, 0);
    EXPECT_EQ(weapon, 0);
}

} // namespace
