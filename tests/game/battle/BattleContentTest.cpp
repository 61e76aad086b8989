// What a battle of any task loads is there: the maps and gate pictures of every task's map
// number, the sheets and animations the battle registers, and the textures of its pools; the
// explosion pool's movements all end, so every explosion goes back to its pool.
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/anim/MovementData.h"
#include "engine/core/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/tiled/TMXTiledMap.h"
#include "game/battle/FightScene.h"
#include "game/data/DataGlobals.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Loads the battle's resources and asks the engine's caches and the task table whether what a
// fight names can be found. The map test derives file and frame names from the table's map
// numbers, the second test goes through fixed lists of sheets, animations, textures and frames,
// and the last looks into the armature data itself. Each test calls loadResource first, since the
// lookups are answered from what is loaded.
class BattleContentTest : public BattleTest {};

TEST_F(BattleContentTest, EveryTasksMapAndGatesExist) {
    FightScene::loadResource();
    // A set, so a map shared by many tasks is checked once and the final comparison sees each
    // number a single time.
    std::set<int> maps;
    for (int s = 0; s < kSceneCount; ++s) {
        for (int t = 0; t < kTasksPerScene; ++t) {
            maps.insert(TaskData[s][t].MAPTYPE);
        }
    }
    maps.insert(1); // the tutorial's
    for (int n : maps) {
        SCOPED_TRACE(n);
        // Each map number stands for three files, such as map/scene1_4.tmx, map/scene1_2.tmx and
        // map/scene1_1.tmx.
        for (int layer : {4, 2, 1}) {
            const std::string file = "map/scene" + std::to_string(n) + "_" + std::to_string(layer) + ".tmx";
            eng::TMXTiledMap* map = eng::TMXTiledMap::create(file);
            EXPECT_GT(map->getContentSize().width, 0) << file;
            // A map without children would have a size but nothing to draw.
            EXPECT_GT(map->getChildrenCount(), 0u) << file;
        }
        eng::TMXTiledMap* ground = eng::TMXTiledMap::create("map/scene" + std::to_string(n) + "_4.tmx");
        EXPECT_GE(ground->getContentSize().width, 2048) << "the enemy gate stands at 1906";
        // Two sides with two parts make four pictures a map, from scene_1_wf_1.png to
        // scene_1_df_2.png.
        for (const char* side : {"wf", "df"}) {
            for (int part : {1, 2}) {
                const std::string frame =
                    "scene_" + std::to_string(n) + "_" + side + "_" + std::to_string(part) + ".png";
                EXPECT_NE(eng::SpriteFrameCache::instance().getSpriteFrameByName(frame), nullptr) << frame;
            }
        }
    }
    // Fails when a task names a new map number or one falls out of use, so the table cannot change
    // its maps unnoticed.
    EXPECT_EQ(maps, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(BattleContentTest, TheBattlesSheetsAnimationsAndPoolTexturesExist) {
    FightScene::loadResource();
    for (const char* sheet : {"publish/ui/ui_zhandou.plist", "publish/ui/scene_gate.plist",
                              "publish/ui/ui_diaoluo.plist", "publish/ui/all_zidan.plist"}) {
        EXPECT_TRUE(eng::SpriteFrameCache::instance().isSheetLoaded(sheet)) << sheet;
    }
    for (const char* armature :
         {"ani_zhan", "ani_fanwei", "ani_dazhao", "ui_shoushang", "ani_baozhafx", "ani_guanghuan"}) {
        EXPECT_NE(eng::ArmatureDataManager::getInstance()->getArmatureData(armature), nullptr) << armature;
    }
    // These are asked for by path, so a texture that is missing on disk shows here even if its
    // sheet's list of frames is present.
    for (const char* texture :
         {"publish/ui/all_zidan.pvr.ccz", "publish/ui/ui_diaoluo.pvr.ccz",
          "armature/particle_paodan1.pvr.ccz", "armature/particle_smoke2.png", "map/sceneall.png"}) {
        EXPECT_NE(eng::TextureCache::instance().addImage(texture), nullptr) << texture;
    }
    for (const char* frame :
         {"scene1_3_1.png", "scene1_3_2.png", "zidan_1.png", "zidan_8.png", "ani_diaoluo2.png"}) {
        EXPECT_NE(eng::SpriteFrameCache::instance().getSpriteFrameByName(frame), nullptr) << frame;
    }
}

TEST_F(BattleContentTest, EveryMovementThePoolsPlayEndsRatherThanLoops) {
    FightScene::loadResource();
    struct Pool {
        const char* armature;
        std::vector<const char*> movements;
    };
    // The same movements as in the state table of BatchArmatureTest; a movement added to a state
    // there belongs here too.
    const Pool pools[] = {
        {"ani_baozhafx",
         {"beatenfx", "penxue", "xiaopenxue", "siwangshoushang", "attack_baozha", "deathblood",
          "chengqiang_1", "chengqiang_2", "skille1", "skill1e"}},
        {"ani_tiequan_skill", {"skill3_2"}},
        {"ani_chenggong", {"shengji", "goumai", "huode"}},
    };
    for (const Pool& p : pools) {
        auto data = eng::ArmatureDataManager::getInstance()->getArmatureData(p.armature);
        ASSERT_NE(data, nullptr) << p.armature;
        for (const char* name : p.movements) {
            const int index = data->movementIndex(name);
            // Stops before the cast below, where a negative index would become a huge one and read
            // outside the movements.
            ASSERT_GE(index, 0) << p.armature << " " << name;
            // A looping movement does not finish by itself, so an effect that waits for its end
            // would stay out of its pool.
            EXPECT_FALSE(data->movements[static_cast<size_t>(index)].loop) << p.armature << " " << name;
        }
    }
}

} // namespace
