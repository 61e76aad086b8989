// The store page: what each pack button gives a new player and gives again on a second press,
// the upload after every press, the remote's grid with its edges and the hand-over to and from
// the hub, and the store's presence flag.
#include "../app/PagesTest.h"

#include "game/barracks/BarracksGlobals.h"
#include "game/barracks/StoreLayer.h"

#include <map>
#include <string>

namespace {

namespace RemoteKey = eng::KeyCode;
using Changes = std::map<std::string, int>;

class StoreLayerTest : public PagesTest {
protected:
    // Null while another page is showing, which the last test uses to tell that the store has come
    // back. The underscore keeps the name apart from store(), the key-value store.
    StoreLayer* store_() const { return dynamic_cast<StoreLayer*>(screen()); }
    /// Which frames show, as the indices of the packs they mark.
    std::vector<int> framesShown() const {
        std::vector<int> shown;
        // Looks at every pack's frame and not just the focused one, so a frame left showing after
        // a move is found too.
        for (int i = 0; i < StoreLayer::kPacks; ++i) {
            if (store_()->focusFrame(i).isVisible()) {
                shown.push_back(i);
            }
        }
        return shown;
    }
};

// A new player has 10000 gold and 2 blood bottles.
const Changes kSupplyFromNew = {{"HEROJINBI", 38000},  {"HEROXUEPING", 5},     {"SUIPIAN1_COUNT", 5},
                                {"SUIPIAN2_COUNT", 8}, {"SUIPIAN3_COUNT", 11}, {"SUIPIAN4_COUNT", 8}};
// For the categories that give 10000 gold on the first press: 20000 + 28000 = 48000. Bottles and
// fragments are the same as for a new player, as those categories do not touch them.
const Changes kSupplyAfterGold = {{"HEROJINBI", 48000},  {"HEROXUEPING", 5},     {"SUIPIAN1_COUNT", 5},
                                  {"SUIPIAN2_COUNT", 8}, {"SUIPIAN3_COUNT", 11}, {"SUIPIAN4_COUNT", 8}};

TEST_F(StoreLayerTest, EachPackGivesItsCategoryOnceThenTheSupplyPackAndEveryPressUploads) {
    // A button and what its first and second press change. The maps hold new values, not
    // differences, and only keys that changed: the skills pack's 12 bottles are the first 2 and 10
    // more, and its gold is absent because it stays at 10000.
    struct Case {
        const char* button;
        Changes first;
        Changes second;
    };
    // The sixth button is the supply pack itself, so its second press adds to its first: 38000 +
    // 28000 = 66000 gold and 5 + 3 = 8 bottles. Item 1 is made from 5 + 5 fragments, while the 16
    // of item 4 are not yet enough for one.
    const Case cases[] = {
        {"btn_1_lingqu",
         {{"HEROJINBI", 20000},
          {"WEAPON2_JIHUO", 1},
          {"WEAPON3_JIHUO", 1},
          {"WEAPON4_JIHUO", 1},
          {"CHENGJIU_COMPLETE_3", 1}},
         kSupplyAfterGold},
        {"btn_2_lingqu",
         {{"HEROJINBI", 20000},
          {"BING2_JIHUO", 1},
          {"BING3_JIHUO", 1},
          {"BING4_JIHUO", 1},
          {"CHENGJIU_COMPLETE_5", 1}},
         kSupplyAfterGold},
        {"btn_3_lingqu",
         {{"HEROXUEPING", 12},
          {"SKILL2_JIHUO", 1},
          {"SKILL3_JIHUO", 1},
          {"SKILL4_JIHUO", 1},
          {"CHENGJIU_COMPLETE_6", 1}},
         {{"HEROJINBI", 38000},
          {"HEROXUEPING", 15},
          {"SUIPIAN1_COUNT", 5},
          {"SUIPIAN2_COUNT", 8},
          {"SUIPIAN3_COUNT", 11},
          {"SUIPIAN4_COUNT", 8}}},
        {"btn_4_lingqu",
         {{"HEROJINBI", 20000},
          {"HERO_UP_SKIN2_JIHUO", 1},
          {"HERO_UP_SKIN3_JIHUO", 1},
          {"HERO_UP_SKIN4_JIHUO", 1},
          {"HERO_DOWN_SKIN2_JIHUO", 1},
          {"HERO_DOWN_SKIN3_JIHUO", 1},
          {"HERO_DOWN_SKIN4_JIHUO", 1},
          {"HERO_UP_SKIN2_COUNT", 1},
          {"HERO_UP_SKIN3_COUNT", 1},
          {"HERO_UP_SKIN4_COUNT", 1},
          {"HERO_DOWN_SKIN2_COUNT", 1},
          {"HERO_DOWN_SKIN3_COUNT", 1},
          {"HERO_DOWN_SKIN4_COUNT", 1},
          {"CHENGJIU_COMPLETE_4", 1}},
         kSupplyAfterGold},
        {"btn_5_lingqu",
         {{"HEROJINBI", 20000},
          {"DAOJU1_COUNT", 1},
          {"DAOJU2_COUNT", 1},
          {"DAOJU3_COUNT", 1},
          {"DAOJU4_COUNT", 1},
          {"CHENGJIU_COMPLETE_7", 1}},
         kSupplyAfterGold},
        {"btn_6_lingqu",
         kSupplyFromNew,
         {{"HEROJINBI", 66000},
          {"HEROXUEPING", 8},
          {"SUIPIAN1_COUNT", 0}, // ten fragments make item 1
          {"DAOJU1_COUNT", 1},
          {"HECHENG_DAOJU1_COUNT", 1},
          {"SUIPIAN2_COUNT", 0},
          {"DAOJU2_COUNT", 1},
          {"HECHENG_DAOJU2_COUNT", 1},
          {"SUIPIAN3_COUNT", 0},
          {"DAOJU3_COUNT", 1},
          {"HECHENG_DAOJU3_COUNT", 1},
          {"SUIPIAN4_COUNT", 16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // What a pack gives depends on what is already owned, so each button starts with a new
        // player and no uploads.
        freshProcess();
        SetUp();
        logIn();
        openPage(1);
        // Taken once the page is open, so that nothing stored on the way there counts as the
        // pack's.
        const Changes before = storedInts();
        ASSERT_TRUE(harness.tapNode(c.button));
        const Changes first = changedSince(before);
        EXPECT_EQ(first, c.first);
        ASSERT_EQ(uploads().size(), 1u);
        // The uploaded document sits as a string inside another one, so its quotes carry
        // backslashes and the search must include them. A pack that leaves the gold alone has no
        // HEROJINBI among its changes; 10000 is then the value to look for.
        EXPECT_NE(uploads()[0].find("\\\"heroJinbi\\\":" +
                                    std::to_string(first.count("HEROJINBI") ? first.at("HEROJINBI") : 10000)),
                  std::string::npos)
            << "the document uploaded holds the pack";
        // A new starting point, so that the second comparison shows the second press alone.
        const Changes afterFirst = storedInts();
        ASSERT_TRUE(harness.tapNode(c.button));
        EXPECT_EQ(changedSince(afterFirst), c.second);
        EXPECT_EQ(uploads().size(), 2u);
    }
}

// One key pressed on one pack. The packs lie in two columns and three rows, 0 1 / 2 3 / 4 5, so
// Down adds 2 and Right adds 1. A move past the left, right or bottom edge keeps the focus where
// it is; Up from 0 or 1 leaves the store.
struct GridCase {
    int from;
    int key;
    int to; // the focus after the key; -1 gone back to the hub
};

TEST_F(StoreLayerTest, TheRemoteWalksTheGridAndUpFromTheTopRowGivesTheFocusBack) {
    const GridCase cases[] = {
        {0, RemoteKey::Left, 0},     {0, RemoteKey::Right, 1},   {0, RemoteKey::Down, 2},
        {0, RemoteKey::Up, -1},      {1, RemoteKey::Left, 0},    {1, RemoteKey::DpadRight, 1},
        {1, RemoteKey::Down, 3},     {1, RemoteKey::DpadUp, -1}, {2, RemoteKey::Left, 2},
        {2, RemoteKey::Right, 3},    {2, RemoteKey::Down, 4},    {2, RemoteKey::Up, 0},
        {3, RemoteKey::DpadLeft, 2}, {3, RemoteKey::Right, 3},   {3, RemoteKey::DpadDown, 5},
        {3, RemoteKey::Up, 1},       {4, RemoteKey::Left, 4},    {4, RemoteKey::Right, 5},
        {4, RemoteKey::Down, 4},     {4, RemoteKey::Up, 2},      {5, RemoteKey::Left, 4},
        {5, RemoteKey::Right, 5},    {5, RemoteKey::Down, 5},    {5, RemoteKey::Up, 3},
        {4, RemoteKey::Menu, 4},
    };
    // From the pack the focus takes first, the keys that bring it to each pack.
    const std::vector<int> roads[StoreLayer::kPacks] = {{},
                                                        {RemoteKey::Right},
                                                        {RemoteKey::Down},
                                                        {RemoteKey::Down, RemoteKey::Right},
                                                        {RemoteKey::Down, RemoteKey::Down},
                                                        {RemoteKey::Down, RemoteKey::Down, RemoteKey::Right}};
    for (const GridCase& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " key " + std::to_string(c.key));
        freshProcess();
        SetUp();
        openPage(1);
        const Changes before = storedInts();
        takeFocus();
        EXPECT_EQ(store_()->focus(), 0) << "the first pack takes the focus";
        // Walks to the pack under test from pack 0, for instance Down, Down, Right for pack 5. The
        // ASSERT after it ends the test if the walk went wrong, as the key under test would then
        // prove nothing.
        for (int k : roads[c.from]) {
            key(k);
        }
        ASSERT_EQ(store_()->focus(), c.from);
        key(c.key);
        harness.step();
        EXPECT_EQ(store_()->focus(), c.to);
        EXPECT_EQ(framesShown(), c.to < 0 ? std::vector<int>{} : std::vector<int>{c.to});
        // The hub's own record of who has the focus has to agree with the page: 0 when the hub has
        // it, 2 when the store does.
        EXPECT_EQ(baseSceneFocusType, c.to < 0 ? 0 : 2);
        EXPECT_EQ(widget("btn_2_bg_focus")->isVisible(), c.to < 0) << "the tab row shows the focus";
        EXPECT_TRUE(changedSince(before).empty()) << "moving grants nothing";
    }
}

TEST_F(StoreLayerTest, ConfirmPressesThePackInFocusAndTheHubHasTheFocusBackAfterUp) {
    openPage(1);
    takeFocus();
    key(RemoteKey::Down);
    key(RemoteKey::Right);
    // Empties the log, so the line looked for below can only come from this press.
    clearLog();
    key(RemoteKey::Enter);
    EXPECT_EQ(store().getInt("CHENGJIU_COMPLETE_4", 0), 1) << "the suits pack";
    EXPECT_TRUE(logged("Store taozhuang click"));
    // From pack 3 to pack 2 in the same row; DpadCenter must confirm just as Enter does.
    key(RemoteKey::Left);
    key(RemoteKey::DpadCenter);
    EXPECT_EQ(store().getInt("SKILL2_JIHUO", 0), 1) << "the skills pack";
    // The first Up goes from pack 2 to pack 0, the second leaves the grid for the hub.
    key(RemoteKey::Up);
    key(RemoteKey::Up);
    ASSERT_EQ(baseSceneFocusType, 0);
    const Changes before = storedInts();
    key(RemoteKey::Enter);
    EXPECT_TRUE(changedSince(before).empty()) << "the hub has the focus: confirm presses nothing";
    key(RemoteKey::Right);
    harness.step();
    EXPECT_EQ(pBaseScene->selectedPage(), 2) << "the side keys walk the tabs again";
}

TEST_F(StoreLayerTest, TheFlagSaysWhetherAStoreExists) {
    EXPECT_EQ(inStore, 0);
    openPage(1);
    EXPECT_EQ(inStore, 1);
    // The store was opened but never given the focus, so this key moves the hub to the next tab
    // and the store page goes away.
    key(RemoteKey::Right);
    harness.step(2);
    EXPECT_EQ(inStore, 0) << "gone with the page";
    pBaseScene->toStoreScene(1);
    // Waits for the slide to finish before the page and the size of its frame are read.
    harness.step(30);
    EXPECT_NE(store_(), nullptr) << "the store slid in";
    EXPECT_EQ(inStore, 1);
    EXPECT_EQ(store_()->focusFrame(0).node()->getContentSize(),
              eng::Size(widget("img_bg_1")->getContentSize().width + 15,
                        widget("img_bg_1")->getContentSize().height + 10));
}

} // namespace
