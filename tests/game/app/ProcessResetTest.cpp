// The one reset: whatever a run leaves behind, afterwards the process is as if it had just
// started, so every test case (and every replay) begins from the same place.
#include "game/app/ProcessReset.h"
#include "TitleTest.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FrameTasks.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/barracks/BarracksGlobals.h"
#include "game/barracks/BingYingScene.h"
#include "game/rewards/RewardsGlobals.h"

#include <functional>

namespace {

// Plays the title up to its menu, dirties state in many subsystems by hand, calls resetProcess()
// once and then asks a table of predicates whether each area is back at its starting value. The
// values written beforehand differ from the ones expected afterwards, so a reset that skips an
// area fails its entry. A subsystem that gains state of its own needs both a dirtying line before
// the reset and an entry in the table.
class ProcessResetTest : public TitleTest {};

// The label is printed when the check fails; the predicate reads the live globals at the moment it
// is called, not when the table is built.
struct FreshCase {
    const char* what;
    std::function<bool()> fresh;
};

TEST_F(ProcessResetTest, LeavesNothingOfARunBehindInAnySubsystem) {
    freshProcess();
    // Taken before the title runs, since the starting state of the generator is compared as a
    // whole and not with a constant written here.
    const uint64_t unseeded = eng::Random::state();
    runTitle();
    ASSERT_TRUE(stepToMenu());
    // Posted after the last step, so the task is still queued when the reset comes; a further step
    // here would leave the pending count nothing to prove.
    eng::FrameTasks::post([] {});
    BingYingScene::getInstace(); // a tab bar never installed
    ASSERT_NE(pBingYingScene, nullptr);
    // Changed only once the title has loaded its files, as nothing could be found under this root.
    eng::FileUtils::setAssetsRoot("/nowhere");
    eng::Random::seed(99);
    loginUid = 42;
    baseUrl = "http://cloud.test/";
    flashScene = 3;
    baseSceneFocusType = 2;
    chou = 1;
    jiang = 4;
    witchButton = 1;
    weapon = 2;
    inShuangBeiDaoJu = 2;
    renwu_win[1] = 1;
    androidVersionLow = 1.45f;
    canPlaySound = 0;

    resetProcess();

    const FreshCase cases[] = {
        {"no scene", [] { return !eng::Director::getInstance()->getRunningScene(); }},
        {"no frame task", [] { return eng::FrameTasks::pendingCount() == 0; }},
        {"no armature",
         [] {
             return !eng::ArmatureDataManager::getInstance()->isRegistered(
                 "armature/ani_game_start.ExportJson");
         }},
        {"no sheet",
         [] { return !eng::SpriteFrameCache::instance().isSheetLoaded("publish/ui/ui_start.plist"); }},
        {"empty store", [] { return store().entries().empty(); }},
        {"assets folder", [] { return eng::FileUtils::assetsRoot() == "assets"; }},
        {"random generator", [unseeded] { return eng::Random::state() == unseeded; }},
        {"tables", [] { return HeroData.HP == 0 && TaskData[0][0].TASKMAX == 0; }},
        {"progress", [] { return heroLv == 0 && heroJinbi == 0 && canPlaySound == 1; }},
        {"cloud", [] { return loginUid == 0 && baseUrl.empty() && loginResult == 0; }},
        {"navigation",
         [] { return flashScene == -1 && currentLevel == -1 && !heroDataLoaded && baseSceneFocusType == 0; }},
        {"barracks", [] { return pBingYingScene == nullptr; }},
        {"rewards", [] { return chou == 0 && jiang == 0 && !pFreeBoxLayer && !pFanPaiLayer; }},
        {"battle",
         [] { return witchButton == 2 && weapon == 0 && inShuangBeiDaoJu == 1 && renwu_win[1] == 0; }},
        {"bridge", [] { return androidVersionLow == 1.0f; }},
    };
    // EXPECT rather than ASSERT, so one run names every area that was left dirty.
    for (const FreshCase& c : cases) {
        EXPECT_TRUE(c.fresh()) << c.what;
    }
}

} // namespace
