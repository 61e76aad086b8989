// Registering and removing armature data, and reading files that are broken or out of range.
#include "engine/anim/ArmatureData.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/anim/FrameEventMap.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Exercises armature data through the registry and through the parser. The registry tests register
// an ExportJson file with the manager singleton, build armatures by the data's name and take the
// registration away while one is playing. The parse tests hand JSON text straight to
// ArmatureData::parse and check the structure that comes back. The last one follows event names
// from that structure, as ids, through a FrameEventMap to indices in a handler's own table.
class ArmatureDataRegistry : public GameTest {
protected:
    TestHarness harness{STONEWAKE_TEST_FIXTURES "/anim"};
    ArmatureDataManager& manager = *ArmatureDataManager::getInstance();
};

TEST_F(ArmatureDataRegistry, RegisteringTwiceIsHarmless) {
    ASSERT_TRUE(manager.addArmatureFileInfo("armature/test_rig.ExportJson"));
    // Held across the second registration: getting the same pointer back shows that the data was
    // kept, and the unchanged counts that nothing was appended to it.
    const auto first = manager.getArmatureData("test_rig");
    ASSERT_TRUE(manager.addArmatureFileInfo("armature/test_rig.ExportJson"));
    EXPECT_EQ(manager.getArmatureData("test_rig"), first);
    EXPECT_EQ(first->bones.size(), 4u);
    EXPECT_EQ(first->movements.size(), 4u);
    EXPECT_FALSE(manager.addArmatureFileInfo("armature/nothing_here.ExportJson"));
}

TEST_F(ArmatureDataRegistry, RemovingDataLeavesLiveArmaturesWorking) {
    ASSERT_TRUE(manager.addArmatureFileInfo("armature/test_rig.ExportJson"));
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    harness.step();
    Armature* a = Armature::create("test_rig");
    scene->addChild(a);
    bool completed = false;
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType t, const std::string&) { completed |= t == COMPLETE; });
    a->getAnimation()->play("once");
    // Removed while "once" is still playing, so both its completion and the later start of "loop"
    // must work from data the armature holds on to itself, although the manager no longer finds
    // it.
    manager.removeArmatureFileInfo("armature/test_rig.ExportJson");
    EXPECT_FALSE(manager.isRegistered("armature/test_rig.ExportJson"));
    EXPECT_EQ(manager.getArmatureData("test_rig"), nullptr);
    harness.step(12);
    EXPECT_TRUE(completed);
    a->getAnimation()->play("loop");
    harness.step(2);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "loop");

    // An armature of unregistered data is empty but usable.
    Armature* none = Armature::create("test_rig");
    scene->addChild(none);
    EXPECT_EQ(none->getArmatureData(), nullptr);
    EXPECT_TRUE(none->getBones().empty());
    // Neither the name nor index 0 exists here; both calls must leave the armature not playing.
    none->getAnimation()->play("once");
    none->getAnimation()->playWithIndex(0);
    harness.step(2);
    EXPECT_FALSE(none->getAnimation()->isPlaying());
    EXPECT_EQ(none->getContentSize(), Size(0, 0));
}

TEST(ArmatureDataParse, BrokenOrOutOfRangeFilesAreRefusedOrBroughtIntoRange) {
    struct Case {
        const char* json;
        bool accepted;
    };
    // The flag decides, not the array's name: the last two entries are accepted although their
    // contents are damaged. The values of entry 6 are checked again below, so a new case belongs
    // after it.
    const Case refused[] = {
        {"", false},
        {"not json", false},
        {"[1, 2]", false},
        {R"({"armatures": []})", false},
        {R"({"armatures": [7]})", false},
        {R"({"armatures": [{"name": "x", "bones": "no"}], "movements": {"a": 1}})", true},
        {R"({"frameRate": "fast", "armatures": [{"name": 5, "bones": [{"name": "b", "x": "left",
            "displays": [{"type": "star"}, {"type": "polygon", "points": [[0,0],[1]]}, 3]}]}],
            "movements": [{"name": "m", "duration": -5, "blendFrames": -1, "bones": {"b": [{"frame": 99},
            "x"], "ghost": []}, "events": [{"frame": 40, "name": "late"}, {"frame": -3}]}]})",
         true},
    };
    for (const Case& c : refused) {
        const auto data = ArmatureData::parse(c.json, "case");
        EXPECT_EQ(data != nullptr, c.accepted) << c.json;
    }
    const auto data = ArmatureData::parse(refused[6].json, "case");
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->frameRate, 24.0f);
    ASSERT_EQ(data->bones.size(), 1u);
    // An unknown type, a polygon with a one-number point and a bare 3 are each dropped, which
    // leaves the bone no display to show: index -1.
    EXPECT_TRUE(data->bones[0].displays.empty());
    EXPECT_EQ(data->bones[0].display, -1);
    const MovementData& m = data->movements.at(0);
    // With the duration raised from -5 to 1, the keyframe at 99 comes down to 1, the duration
    // itself, while the events at 40 and -3 both land on 0, the last playable frame.
    EXPECT_EQ(m.duration, 1);
    EXPECT_EQ(m.blendFrames, 0);
    EXPECT_EQ(m.boneFrames[0].at(0).frame, 1);
    ASSERT_EQ(m.events.size(), 2u);
    EXPECT_EQ(m.events[0].frame, 0);
    EXPECT_EQ(m.events[1].frame, 0);
}

TEST(ArmatureDataParse, BonesNamingALaterOrMissingParentBecomeRoots) {
    const auto data = ArmatureData::parse(
        R"({"armatures": [{"name": "x", "bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"},
            {"name": "c", "parent": "c"}]}]})",
        "case");
    ASSERT_NE(data, nullptr);
    // A parent must stand earlier in the list: "a" names the later "b" and "c" names itself, so
    // both become roots, while "b" keeps "a" at index 0. This breaks the cycle between "a" and
    // "b".
    EXPECT_EQ(data->bones[0].parent, -1);
    EXPECT_EQ(data->bones[1].parent, 0);
    EXPECT_EQ(data->bones[2].parent, -1);
}

TEST(ArmatureEventNames, AreInternedOnceAndMapToAHandlersTable) {
    const auto data =
        ArmatureData::parse(R"({"armatures": [{"name": "a", "bones": [{"name": "root"}, {"name": "fist"}]}],
        "movements": [
          {"name": "jab", "duration": 10, "events": [{"frame": 2, "name": "hit", "bone": "fist"},
                                                     {"frame": 5, "name": "kick", "bone": "nose"}]},
          {"name": "cross", "duration": 10, "events": [{"frame": 1, "name": "hit"}]}]})",
                            "case");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->eventNames, (std::vector<std::string>{"hit", "kick"}));
    const auto& jab = data->movements[0].events;
    const auto& cross = data->movements[1].events;
    EXPECT_EQ(cross[0].id, jab[0].id) << "one name, one id, in every movement";
    EXPECT_EQ(data->eventName(jab[1].id), "kick");
    EXPECT_EQ(jab[0].bone, 1);
    EXPECT_EQ(jab[1].bone, -1) << "an unknown bone is no bone";
    EXPECT_EQ(data->eventId("miss"), -1);
    EXPECT_EQ(data->eventName(7), "");

    constexpr std::string_view table[] = {"kick", "miss", "hit"};
    // Translates the data's ids into positions in the table: "hit" has id 0 in the data but stands
    // at 2, "kick" has id 1 but stands at 0. Ids outside the data, and a map built without data,
    // give -1.
    const FrameEventMap map(data.get(), table);
    EXPECT_EQ(map(data->eventId("hit")), 2);
    EXPECT_EQ(map(data->eventId("kick")), 0);
    EXPECT_EQ(map(-1), -1);
    EXPECT_EQ(map(99), -1);
    EXPECT_EQ(FrameEventMap(nullptr, table)(0), -1);
}

} // namespace
