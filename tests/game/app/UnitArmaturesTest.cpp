// The shipped unit records against what the title registers: a battle builds each unit from
// the armature its record names, so once loading is done every record's NAME must be there.
#include "TitleTest.h"
#include "engine/anim/ArmatureDataManager.h"

namespace {

class UnitArmaturesTest : public TitleTest {};

TEST_F(UnitArmaturesTest, EveryUnitRecordNamesAnArmatureTheTitleRegistered) {
    runTitle();
    ASSERT_TRUE(stepUntil([] { return title()->isWaitingLogin(); }, kTitleFrames + 10));

    struct Family {
        const char* name;
        int firstKind;
        const UnitRecord* records;
    };
    const Family families[] = {
        {"FriendData", 1, FriendData}, {"EnemyData", 11, EnemyData}, {"BigEnemyData", 21, BigEnemyData}};
    const auto* armatures = eng::ArmatureDataManager::getInstance();
    for (const Family& f : families) {
        for (int i = 0; i < kUnitKinds; ++i) {
            const std::string& name = f.records[i].NAME;
            EXPECT_NE(armatures->getArmatureData(name), nullptr)
                << f.name << " kind " << f.firstKind + i << " names \"" << name << "\"";
        }
    }
    for (int i = 0; i < kBossesLoaded; ++i) {
        EXPECT_NE(armatures->getArmatureData(BossData[i].NAME), nullptr)
            << "boss kind " << 51 + i << " names \"" << BossData[i].NAME << "\"";
    }
}

} // namespace
