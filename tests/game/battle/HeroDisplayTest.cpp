// The hero as the barracks show him: a figure with no battle behind it that wears what it is
// dressed in and plays attacks and skills with their sounds, without moving, rolling a
// critical hit or touching the battle's values.
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/units/Hero.h"
#include "game/data/ConfigLoader.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <algorithm>

namespace {

// Builds the hero through createDisplay in a plain scene, with no battle behind it, and makes it
// attack, jump and use skills. The same state machine runs as in a battle, so the tests watch for
// what must stay out of it: the battle's weapon, the critical roll, the random sequence and any
// change of position. Sounds are read from the recorded audio calls, which are cleared before each
// action so that an earlier one cannot count.
class HeroDisplayTest : public GameTest {
protected:
    // The order counts: configuration, local data, the sprite sheet and the armatures have to be
    // loaded before the figure is created from them, and the closing step lets it run a frame in
    // the scene.
    void SetUp() override {
        ConfigLoader::loadAll();
        DataManager::loadingLocalData();
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/ui_tiequan.plist");
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/ani_tiequan.ExportJson");
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/skillstand_fx.ExportJson");
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        figure = Hero::createDisplay();
        figure->setPosition(300, 100);
        scene->addChild(figure);
        harness.step();
    }
    // Compares whole recorded calls, so only an effect with exactly this sound's file matches.
    bool played(int music) {
        const std::string call = std::string("effect ") + MusicPlay::fileOf(music);
        return std::count(audio().calls().begin(), audio().calls().end(), call) > 0;
    }

    TestHarness harness;
    // Not owned here: the figure belongs to the scene it was added to.
    Hero* figure = nullptr;
};

struct Dressed {
    int weaponWorn;
    const char* movement;
    int sound;
};

// Weapons 1 and 2 share the movement attack_gun1_1, so only the sound tells them apart.
TEST_F(HeroDisplayTest, AnAttackIsTheWeaponItWearsAndTouchesNoBattleValue) {
    const Dressed rows[] = {{0, "attack_dao1", MUSIC_YINGXIONGGONGJI1},
                            {1, "attack_gun1_1", MUSIC_YINGXIONGCHONGFENGQIANG},
                            {2, "attack_gun1_1", MUSIC_JIATELIN},
                            {3, "attack_gun2_1", MUSIC_YINGXIONGDAPAOGONGJI}};
    for (const Dressed& row : rows) {
        SCOPED_TRACE(row.weaponWorn);
        // 3 - worn gives 3, 2, 1, 0 and so differs from the worn weapon in each row; reading the
        // global by mistake would play the wrong attack.
        weapon = 3 - row.weaponWorn; // the battle's weapon is another
        bao = 7;
        // The generator's state is compared instead of a drawn number, because a draw whose result
        // is thrown away would still shift the battle's random sequence.
        const uint64_t random = eng::Random::state();
        figure->changeSkin(row.weaponWorn);
        figure->setState(HeroState::Stand);
        audio().clearCalls();
        ASSERT_TRUE(figure->setState(HeroState::Attack));
        EXPECT_EQ(figure->bodyAnimation->getCurrentMovementID(), row.movement);
        EXPECT_TRUE(played(row.sound));
        EXPECT_EQ(bao, 7) << "no critical roll is recorded";
        EXPECT_EQ(eng::Random::state(), random) << "and none is drawn";
        // Gives the attack time to end, so the next row's change of state is not refused by a
        // lock.
        harness.step(90);
    }
}

TEST_F(HeroDisplayTest, NeitherTheLungeNorAJumpMovesTheFigure) {
    // A wide field leaves room on both sides, so it cannot be the field's edge that holds the
    // figure in place.
    figure->fieldWidth = 2000;
    figure->playAttack(AttackType::Dao3);
    harness.step(40);
    EXPECT_EQ(figure->getPosition(), eng::Vec2(300, 100));
    // Released by hand, so that the jump does not depend on whether the attack has ended after 40
    // frames.
    figure->lockState = false;
    figure->setState(HeroState::Stand);
    ASSERT_TRUE(figure->setState(HeroState::JumpRight));
    harness.step(40);
    EXPECT_EQ(figure->getPosition(), eng::Vec2(300, 100));
}

// In a battle the show comes first and the skill follows at its end. The figure goes straight to
// the skill, so the sound is there without a single step.
TEST_F(HeroDisplayTest, TheSkillsPlayWithTheirSoundsWithoutTheirShow) {
    const std::pair<HeroState, int> skills[] = {{HeroState::Skill1, MUSIC_SKILL_1},
                                                {HeroState::Skill2, MUSIC_SKILL_2},
                                                {HeroState::Skill3, MUSIC_SKILL_3}};
    for (const auto& [skill, sound] : skills) {
        // No frames pass between the skills, so the previous one is still running; both flags have
        // to be cleared or the next would be refused.
        figure->inSkill = false;
        figure->lockState = false;
        figure->setState(HeroState::Stand);
        audio().clearCalls();
        ASSERT_TRUE(figure->setState(skill));
        EXPECT_TRUE(played(sound));
        EXPECT_FALSE(figure->skillShowSkeleton->isVisible());
    }
}

} // namespace
