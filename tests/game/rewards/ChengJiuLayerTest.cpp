// The achievements page: the progress each entry shows, the claims (each pays once, the gold
// written before the flag, an upload after each), what the page completes when it opens, and the
// battle's walk that completes at most one achievement per call.
#include "../app/PagesTest.h"

#include "engine/core/Services.h"
#include "engine/io/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/rewards/ChengJiuCheck.h"
#include "game/rewards/ChengJiuLayer.h"

#include <algorithm>
#include <set>

namespace {

namespace RemoteKey = eng::KeyCode;

class ChengJiuLayerTest : public PagesTest {
protected:
    ChengJiuLayer* page() const { return dynamic_cast<ChengJiuLayer*>(screen()); }
    /// A new player with these values stored and read.
    void startWith(const std::vector<std::pair<const char*, int>>& values) {
        freshProcess();
        SetUp();
        for (const auto& [k, v] : values) {
            store().setInt(k, v);
        }
        DataManager::loadingLocalData();
    }
    static void completeAll(int first, int last) {
        for (int k = first; k <= last; ++k) {
            store().setInt("CHENGJIU_COMPLETE_" + std::to_string(k), 1);
        }
        DataManager::loadingLocalData();
    }
    static std::set<int> completed() {
        std::set<int> done;
        for (int k = 1; k <= 10; ++k) {
            if (store().getInt("CHENGJIU_COMPLETE_" + std::to_string(k), 0) == 1) {
                done.insert(k);
            }
        }
        return done;
    }
    /// Whether the claim button of entry `index` shows that picture.
    bool shows(int index, const char* frame) const {
        auto* b = dynamic_cast<eng::ui::Button*>(page()->claimButton(index));
        return b && b->getNormalSpriteFrame() &&
               b->getNormalSpriteFrame() == eng::SpriteFrameCache::instance().getSpriteFrameByName(frame);
    }
    /// Confirm on entry `index` with the remote.
    void confirmOn(int index) {
        if (baseSceneFocusType != 2) {
            takeFocus();
        }
        while (page()->focus() < index) {
            key(RemoteKey::Down);
        }
        key(RemoteKey::Enter);
    }
};

TEST_F(ChengJiuLayerTest, EachEntryShowsItsProgress) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> stored;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"a new player", {}, {"0/1", "0/150", "1/4", "1/4", "2/4", "1/3", "0/4", "1/90", "0/1", "0/9"}},
        {"on the way",
         {{"CHENGJIU_KILL_COUNT", 37},
          {"WEAPON2_JIHUO", 1},
          {"HERO_UP_SKIN2_JIHUO", 1},
          {"HERO_DOWN_SKIN2_JIHUO", 1},
          {"HERO_UP_SKIN3_JIHUO", 1},
          {"BING2_JIHUO", 1},
          {"SKILL2_JIHUO", 1},
          {"DAOJU2_COUNT", 1},
          {"HEROLV", 35},
          {"CHENGJIU_COMPLETE_1", 1}},
         {"1/1", "37/150", "2/4", "2/4", "3/4", "2/3", "1/4", "35/90", "0/1", "1/9"}},
        {"kills and first place completed",
         {{"CHENGJIU_KILL_COUNT", 152}, {"CHENGJIU_COMPLETE_2", 1}, {"CHENGJIU_COMPLETE_9", 1}},
         {"0/1", "150/150", "1/4", "1/4", "2/4", "1/3", "0/4", "1/90", "1/1", "2/9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWith(c.stored);
        openPage(2);
        std::vector<std::string> texts;
        for (int i = 0; i < ChengJiuLayer::kEntries; ++i) {
            texts.push_back(page()->progressLabel(i)->getString());
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(ChengJiuLayerTest, ACompletedAchievementPaysItsGoldOnceAndUploads) {
    const std::pair<int, int> rewards[] = {{0, 10000}, {1, 10000}, {7, 10000}, {8, 100000}, {9, 100000}};
    for (const auto& [index, gold] : rewards) {
        SCOPED_TRACE(index);
        startWith({{"HEROJINBI", 500}});
        completeAll(index + 1, index + 1);
        logIn();
        openPage(2);
        EXPECT_TRUE(page()->claimButton(index)->isTouchEnabled());
        EXPECT_TRUE(shows(index, "ui_supply_btn_lingqu.png"));
        EXPECT_FALSE(page()->claimButton(index == 0 ? 1 : 0)->isTouchEnabled()) << "not completed";
        confirmOn(index);
        EXPECT_EQ(store().getInt("HEROJINBI", 0), 500 + gold);
        EXPECT_EQ(store().getInt("CHENGJIU_GET_" + std::to_string(index + 1), 0), 1);
        EXPECT_FALSE(page()->claimButton(index)->isTouchEnabled());
        EXPECT_TRUE(shows(index, "ui_cj_lingqu3.png"));
        ASSERT_EQ(uploads().size(), 1u);
        EXPECT_NE(uploads()[0].find("\\\"heroJinbi\\\":" + std::to_string(500 + gold)), std::string::npos);

        key(RemoteKey::Enter);
        page()->doGet(index);
        EXPECT_EQ(store().getInt("HEROJINBI", 0), 500 + gold) << "paid once";
        EXPECT_EQ(uploads().size(), 1u);

        key(RemoteKey::Up); // back to the tab row, away and back to the page
        while (baseSceneFocusType != 0) {
            key(RemoteKey::Up);
        }
        key(RemoteKey::Left);
        key(RemoteKey::Right);
        harness.step();
        EXPECT_FALSE(page()->claimButton(index)->isTouchEnabled()) << "still claimed when it opens again";
        EXPECT_TRUE(shows(index, "ui_cj_lingqu3.png"));
    }
}

/// A memory store that notes the integer keys in the order they are written.
class WriteOrderStore : public eng::MemoryStore {
public:
    void setInt(std::string_view key, int value) override {
        written.emplace_back(key);
        eng::MemoryStore::setInt(key, value);
    }
    std::vector<std::string> written;
};

TEST_F(ChengJiuLayerTest, TheGoldIsWrittenBeforeTheClaimSoACrashBetweenLeavesItClaimable) {
    completeAll(1, 1);
    openPage(2);
    auto recording = std::make_unique<WriteOrderStore>();
    for (const eng::KeyValueStore::Entry& e : store().entries()) {
        if (e.intValue) {
            recording->eng::MemoryStore::setInt(e.key, *e.intValue);
        } else if (e.textValue) {
            recording->setText(e.key, *e.textValue);
        }
    }
    WriteOrderStore* order = recording.get();
    eng::Services::setStore(std::move(recording));
    ASSERT_TRUE(harness.tapNode("btn1"));
    const auto at = [order](const std::string& k) {
        return std::find(order->written.begin(), order->written.end(), k) - order->written.begin();
    };
    ASSERT_LT(at("CHENGJIU_GET_1"), static_cast<long>(order->written.size()));
    EXPECT_LT(at("HEROJINBI"), at("CHENGJIU_GET_1"));
}

TEST_F(ChengJiuLayerTest, OpeningCompletesWhatThePlayerHasReachedThenAllAchievements) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> stored;
        std::vector<int> alreadyCompleted;
        std::set<int> completedAfter;
    };
    const std::vector<std::pair<const char*, int>> everything = {
        {"WEAPON2_JIHUO", 1},         {"WEAPON3_JIHUO", 1},         {"WEAPON4_JIHUO", 1},
        {"HERO_UP_SKIN2_JIHUO", 1},   {"HERO_UP_SKIN3_JIHUO", 1},   {"HERO_UP_SKIN4_JIHUO", 1},
        {"HERO_DOWN_SKIN2_JIHUO", 1}, {"HERO_DOWN_SKIN3_JIHUO", 1}, {"HERO_DOWN_SKIN4_JIHUO", 1},
        {"BING2_JIHUO", 1},           {"BING4_JIHUO", 1},           {"SKILL2_JIHUO", 1},
        {"SKILL3_JIHUO", 1},          {"DAOJU1_COUNT", 1},          {"DAOJU2_COUNT", 1},
        {"DAOJU3_COUNT", 1},          {"DAOJU4_COUNT", 1},          {"HEROLV", 90}};
    const Case cases[] = {
        {"nothing reached", {}, {}, {}},
        {"all weapons", {{"WEAPON2_JIHUO", 1}, {"WEAPON3_JIHUO", 1}, {"WEAPON4_JIHUO", 1}}, {}, {3}},
        {"two weapons", {{"WEAPON2_JIHUO", 1}, {"WEAPON3_JIHUO", 1}}, {}, {}},
        {"all suits",
         {{"HERO_UP_SKIN2_JIHUO", 1},
          {"HERO_UP_SKIN3_JIHUO", 1},
          {"HERO_UP_SKIN4_JIHUO", 1},
          {"HERO_DOWN_SKIN2_JIHUO", 1},
          {"HERO_DOWN_SKIN3_JIHUO", 1},
          {"HERO_DOWN_SKIN4_JIHUO", 1}},
         {},
         {4}},
        {"the upper suits only",
         {{"HERO_UP_SKIN2_JIHUO", 1}, {"HERO_UP_SKIN3_JIHUO", 1}, {"HERO_UP_SKIN4_JIHUO", 1}},
         {},
         {}},
        {"all troops", {{"BING2_JIHUO", 1}, {"BING4_JIHUO", 1}}, {}, {5}},
        {"all skills", {{"SKILL2_JIHUO", 1}, {"SKILL3_JIHUO", 1}}, {}, {6}},
        {"items made one by one",
         {{"DAOJU1_COUNT", 1}, {"DAOJU2_COUNT", 1}, {"DAOJU3_COUNT", 1}, {"DAOJU4_COUNT", 1}},
         {},
         {7}},
        {"three items", {{"DAOJU1_COUNT", 1}, {"DAOJU2_COUNT", 1}, {"DAOJU3_COUNT", 1}}, {}, {}},
        {"level 90 by upgrades", {{"HEROLV", 90}}, {}, {8}},
        {"level 89", {{"HEROLV", 89}}, {}, {}},
        {"the nine others", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"eight of the nine", {}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"the unlocks reached complete in time for all achievements",
         everything,
         {1, 2, 9},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWith(c.stored);
        for (int k : c.alreadyCompleted) {
            store().setInt("CHENGJIU_COMPLETE_" + std::to_string(k), 1);
        }
        DataManager::loadingLocalData();
        openPage(2);
        EXPECT_EQ(completed(), c.completedAfter);
        for (int k : c.completedAfter) {
            EXPECT_TRUE(page()->claimButton(k - 1)->isTouchEnabled())
                << "claimable in the same opening: " << k;
        }
    }
}

TEST_F(ChengJiuLayerTest, TheBattlesWalkCompletesAtMostOneAchievementPerCall) {
    struct Case {
        const char* what;
        ChengJiuType kind;
        int kills;
        int passed;
        int secondKillRecord; // another record of the kill kind (0: none), target 100
        std::vector<std::set<int>> afterEachCall;
    };
    const Case cases[] = {
        {"kills below the target", CHENGJIU_KILL, 149, 0, 0, {{}}},
        {"kills at the target", CHENGJIU_KILL, 150, 0, 0, {{2}, {2}}},
        {"two kill records reached at once", CHENGJIU_KILL, 200, 0, 3, {{2}, {2, 3}, {2, 3}}},
        {"the first reached, the second not", CHENGJIU_KILL, 120, 0, 3, {{3}, {3}}},
        {"seven tasks passed", CHENGJIU_TONGGUAN, 0, 7, 0, {{}}},
        {"a scene cleared", CHENGJIU_TONGGUAN, 0, 8, 0, {{1}, {1}}},
        {"a kind the battle does not check", CHENGJIU_WUQI, 500, 48, 0, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWith(c.kind == CHENGJIU_WUQI ? std::vector<std::pair<const char*, int>>{{"WEAPON2_JIHUO", 1},
                                                                                     {"WEAPON3_JIHUO", 1},
                                                                                     {"WEAPON4_JIHUO", 1}}
                                          : std::vector<std::pair<const char*, int>>{});
        chengjiu_kill_count = c.kills;
        passedLevel = c.passed;
        if (c.secondKillRecord) {
            ChengJiuData[c.secondKillRecord - 1].CHENGJIU_TYPE = CHENGJIU_KILL;
            ChengJiuData[c.secondKillRecord - 1].CHENGJIU_PARAM = 100;
        }
        for (const std::set<int>& expected : c.afterEachCall) {
            checkChengJiu(c.kind);
            EXPECT_EQ(completed(), expected);
        }
        if (c.kind == CHENGJIU_KILL) {
            restartProcess();
            DataManager::loadingLocalData();
            EXPECT_EQ(chengjiu_kill_count, c.kills) << "the kills counted survive a restart";
        }
    }
}

} // namespace
