// The title's menu: the focus row and its keys, touches, the sound switch, help, the exit
// question, the start button's three roads, the logout report and saving when the application
// goes to the background.
#include "TitleTest.h"
#include "game/data/DataManager.h"

#include "engine/anim/Armature.h"
#include "engine/core/Clock.h"
#include "engine/core/KeyCodes.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/app/MapScene.h"
#include "game/battle/FightScene.h"
#include "game/battle/MsgboxLayer.h"
#include "game/platform/HostToast.h"
#include "game/rewards/HelpLayer.h"
#include "game/rewards/UIGuideLayer.h"

#include <algorithm>

namespace {

using eng::KeyCode::Back;
using eng::KeyCode::Enter;
using eng::KeyCode::Left;
using eng::KeyCode::Right;

// Opens the title's menu and works its five-button row by remote and by touch, checking the focus,
// the popups, the sound switch, the stored progress and the screen that follows. Most tests go
// through openMenu(), which plays the title until the row is live, and then compare the calls
// recorded by the shell, the audio and the HTTP client. Places in the row and button tags are
// different numbers: the constants here are places, while doClicked() takes a tag. Tests that loop
// over cases call freshProcess() after each one, because the game keeps its state in globals.
constexpr int kButton1 = 0, kButton2 = 1, kStart = SplashScene::kStartIndex, kButton3 = 3, kButton4 = 4;

class SplashMenuTest : public TitleTest {
protected:
    // Marks the tutorial as finished, so that the start button leads to the map; tests that need
    // another stage store it before the title runs.
    void SetUp() override {
        TitleTest::SetUp();
        store().setInt("UISTAGE", UIGUIDE_DONE);
    }
    void openMenu() {
        runTitle();
        ASSERT_TRUE(stepToMenu());
    }
    // Presses one arrow at a time until the place is reached, reading the focus again after each
    // press. The menu must be open and the index inside the row: the focus stops at the ends and
    // does not move before the menu is up, so otherwise the loop would not finish.
    void focusOn(int index) {
        while (title()->focus() > index) {
            harness.tapKey(Left);
        }
        while (title()->focus() < index) {
            harness.tapKey(Right);
        }
    }
    /// The places of the row whose focus frame is shown.
    static std::vector<int> shownFrames() {
        // Collects all the visible frames rather than the first, so a frame left behind on another
        // button shows up as a second entry.
        std::vector<int> shown;
        for (int i = 0; i < SplashScene::kRowSize; ++i) {
            if (title()->focusFrame(i) && title()->focusFrame(i)->isVisible()) {
                shown.push_back(i);
            }
        }
        return shown;
    }
    int playedCount(const std::string& call) {
        // Only calls with exactly this text count, including the file name and the "loop" suffix.
        return static_cast<int>(std::count(audio().calls().begin(), audio().calls().end(), call));
    }
    /// The screen the start button opened ("" for none): the map, or the battle it opened.
    static std::string screenOpened() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        // The battle is found by its layer's tag and reported with the scene and task globals, so
        // the text also shows which battle was opened.
        if (scene && dynamic_cast<FightScene*>(scene->getChildByTag(FightScene::kLayerTag))) {
            return "FightScene::scene(" + std::to_string(sceneid) + ", " + std::to_string(taskid) + ")";
        }
        // The children are checked for emptiness first, as front() must not be called on an empty
        // list. The cast gives null for any other layer, the title's included, and the result is
        // then the empty text.
        eng::Node* layer = scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
        return dynamic_cast<MapScene*>(layer) ? "MapScene::scene()" : "";
    }
};

TEST_F(SplashMenuTest, BeforeTheMenuOnlyBackDoesAnything) {
    // Used in three phases of the title. The taps move the frames on, so the phase may progress
    // while the keys are being tried.
    auto tryEveryKeyButBack = [this] {
        for (int key : {Enter, static_cast<int>(eng::KeyCode::DpadCenter), Left, Right}) {
            harness.tapKey(key);
        }
        EXPECT_EQ(title()->focus(), SplashScene::kNoFocus);
        EXPECT_TRUE(shownFrames().empty());
        EXPECT_EQ(screenOpened(), "");
    };
    runTitle();
    harness.step(30);
    tryEveryKeyButBack(); // the title movement
    ASSERT_TRUE(stepToLoading());
    tryEveryKeyButBack(); // loading, then waiting for the login
    // The taps above have advanced enough frames for the remaining loading steps, so the title is
    // now at the login.
    ASSERT_TRUE(title()->isWaitingLogin());
    // Sets the result a successful login leaves behind, which lets the title go on to its start
    // animation.
    loginResult = 1;
    harness.step(2);
    tryEveryKeyButBack(); // the start animation
    // The single call is the title's own login request; no key reached a button's action.
    EXPECT_EQ(shell.calls, std::vector<std::string>{"startLogin"});
    harness.tapKey(Back);
    EXPECT_NE(pMsgboxLayer, nullptr);
}

TEST_F(SplashMenuTest, TheMenuOpensWithTheFocusOnStartAndEveryButtonTouchable) {
    openMenu();
    EXPECT_EQ(title()->focus(), kStart);
    EXPECT_EQ(shownFrames(), std::vector<int>{kStart});
    // The start button has a tag of its own and the others are numbered past it, so place 3
    // carries tag 2 and place 4 carries tag 3.
    const int tags[] = {0, 1, SplashScene::kStartTag, 2, 3};
    for (int i = 0; i < SplashScene::kRowSize; ++i) {
        EXPECT_TRUE(title()->rowButton(i)->isVisible());
        EXPECT_TRUE(title()->rowButton(i)->isTouchEnabled());
        EXPECT_EQ(title()->rowButton(i)->getTag(), tags[i]);
    }
    EXPECT_FALSE(title()->loadingBar()->isVisible());
}

TEST_F(SplashMenuTest, ArrowsWalkTheRowAndStopAtItsEnds) {
    openMenu();
    struct Step {
        int key;
        int focus;
    };
    // The rows run on from one another, beginning on the start button. Two presses to the left
    // reach place 0 and a third stays there; both families of arrow keys are mixed in, and the
    // vertical ones leave the focus where it is.
    const Step steps[] = {{Left, kButton2},
                          {eng::KeyCode::DpadLeft, kButton1},
                          {Left, kButton1}, // no wrap-around
                          {eng::KeyCode::Up, kButton1},
                          {eng::KeyCode::Down, kButton1},
                          {eng::KeyCode::DpadRight, kButton2},
                          {Right, kStart},
                          {Right, kButton3},
                          {Right, kButton4},
                          {eng::KeyCode::DpadRight, kButton4},
                          {eng::KeyCode::DpadDown, kButton4}};
    for (const Step& s : steps) {
        harness.tapKey(s.key);
        EXPECT_EQ(title()->focus(), s.focus) << "after key " << s.key;
        EXPECT_EQ(shownFrames(), std::vector<int>{s.focus}) << "after key " << s.key;
    }
}

// Runs the switch from both stored states. Stored 1 must end silent after the first press and play
// again after the second; stored 0 does the reverse.
TEST_F(SplashMenuTest, TheSoundSwitchTwiceIsWhereItStartedAndEveryChangeIsStoredAtOnce) {
    struct Case {
        int stored;
    };
    for (const Case c : {Case{1}, Case{0}}) {
        SCOPED_TRACE(c.stored);
        store().setInt("CAN_PLAYSOUND", c.stored);
        openMenu();
        // The stored value doubles as the expected count: with 1 the music has been started once,
        // with 0 not at all.
        EXPECT_EQ(playedCount("music sound/beijing.mp3 loop"), c.stored);
        focusOn(kButton2);
        // Button 2 has one frame for each state of the sound, and focusFrame() returns the one in
        // use. This pointer keeps the first, to be compared after the switch.
        eng::Node* onFrame = title()->focusFrame(kButton2);
        EXPECT_EQ(onFrame->isVisible(), true);
        // Drops the music started with the menu, so the lists below hold only what the switch
        // itself caused.
        audio().clearCalls();

        harness.tapKey(Enter);
        EXPECT_EQ(canPlaySound, 1 - c.stored);
        EXPECT_EQ(shownFrames(), std::vector<int>{kButton2});
        EXPECT_FALSE(onFrame->isVisible()) << "the other look of the frame";
        if (c.stored == 1) {
            EXPECT_EQ(audio().calls(), (std::vector<std::string>{"stop music", "stop effects"}));
        } else {
            EXPECT_EQ(audio().calls(), std::vector<std::string>{"music sound/beijing.mp3 loop"});
        }
        // Read straight after the key press, with no save in between. The default of -1 makes a
        // missing entry fail in both cases.
        EXPECT_EQ(store().getInt("CAN_PLAYSOUND", -1), 1 - c.stored) << "a power cut keeps the switch";

        harness.tapKey(Enter);
        EXPECT_EQ(canPlaySound, c.stored);
        EXPECT_EQ(store().getInt("CAN_PLAYSOUND", -1), c.stored);
        // After two presses the very same frame node is in use again and visible.
        EXPECT_EQ(title()->focusFrame(kButton2), onFrame);
        EXPECT_TRUE(onFrame->isVisible());
        EXPECT_EQ(shownFrames(), std::vector<int>{kButton2});
        freshProcess();
    }
}

TEST_F(SplashMenuTest, WithSoundOffButton2WearsTheCrossedOutFrame) {
    store().setInt("CAN_PLAYSOUND", 0);
    openMenu();
    focusOn(kButton2);
    eng::Node* shown = title()->focusFrame(kButton2);
    ASSERT_TRUE(shown->isVisible());
    // Leaving the button and coming back must not bring back the frame for sound on while the
    // sound is still off.
    harness.tapKey(Right);
    harness.tapKey(Left);
    EXPECT_EQ(title()->focusFrame(kButton2), shown);
    harness.tapKey(Enter); // on
    EXPECT_NE(title()->focusFrame(kButton2), shown);
    EXPECT_FALSE(shown->isVisible());
}

TEST_F(SplashMenuTest, TouchesClickScaleAndActOnlyWhenEndedOnTheButton) {
    openMenu();
    eng::ui::Widget* settings = title()->rowButton(kButton1);
    // The touches are aimed at the button's centre; the release further down keeps this x and only
    // changes the height, to a point outside the button.
    const eng::Vec2 at = centreOf(settings);
    harness.touchBegan(at);
    harness.step();
    EXPECT_FLOAT_EQ(settings->getScale(), 1.2f);
    // The click sounds as the touch begins, before it is known whether the touch will count.
    EXPECT_EQ(playedCount("effect sound/UI.mp3"), 1);
    harness.touchMoved({at.x, 400});
    harness.step();
    harness.touchEnded({at.x, 400}); // released away from it: cancelled
    harness.step();
    // A cancelled touch neither acts nor resets the scale; the complete tap that follows brings it
    // back to 1.
    EXPECT_FLOAT_EQ(settings->getScale(), 1.2f);
    EXPECT_EQ(shell.count("showSetting"), 0);

    harness.tap(at);
    EXPECT_FLOAT_EQ(settings->getScale(), 1.0f);
    EXPECT_EQ(shell.count("showSetting"), 1);
    EXPECT_EQ(title()->focus(), kStart) << "a touch leaves the focus alone";

    harness.tap(centreOf(title()->rowButton(kButton4)));
    EXPECT_EQ(shell.count("showAgreement"), 1);
}

TEST_F(SplashMenuTest, ConfirmActsAsATouchEndedOnTheFocusedButton) {
    openMenu();
    focusOn(kButton1);
    harness.tapKey(Enter);
    focusOn(kButton4);
    harness.tapKey(eng::KeyCode::DpadCenter);
    // The login request comes from opening the menu; the two calls after it belong to the
    // confirmed buttons at the ends of the row.
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"startLogin", "showSetting", "showAgreement"}));
    EXPECT_EQ(playedCount("effect sound/UI.mp3"), 0) << "the click belongs to a touch's beginning";
}

TEST_F(SplashMenuTest, HelpOpensOnceTakesTheKeysAndBackClosesIt) {
    openMenu();
    focusOn(kButton3);
    harness.tapKey(Enter);
    HelpLayer* help = title()->helpLayer();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getParent(), title());
    EXPECT_EQ(help->getLocalZOrder(), 68);
    // Called directly with the help button's tag, because the open panel takes the keys and a key
    // press would not reach the button.
    title()->doClicked(2);
    EXPECT_EQ(title()->helpLayer(), help) << "the help button does nothing while help is open";

    harness.tapKey(Right);
    EXPECT_EQ(title()->focus(), kButton3) << "the panel keeps the keys";
    harness.tapKey(Back);
    // Gives the panel time to close before the pointer and the children are checked.
    harness.step(30);
    EXPECT_EQ(title()->helpLayer(), nullptr);
    // The pointer being null is not enough: the panel must also have left the title's children, or
    // it would still be drawn.
    EXPECT_TRUE(std::none_of(title()->getChildren().begin(), title()->getChildren().end(),
                             [](eng::Node* n) { return dynamic_cast<HelpLayer*>(n) != nullptr; }));
    EXPECT_EQ(pMsgboxLayer, nullptr) << "Back went to the panel, not to the exit question";

    // The focus has stayed on the help button, so confirming is enough to open it again.
    harness.tapKey(Enter);
    EXPECT_NE(title()->helpLayer(), nullptr) << "and it opens again";
}

TEST_F(SplashMenuTest, AToastCoversNoneOfTheTitlesControls) {
    runTitle();
    // Takes the two opposite corners of the node's own box into world space, so scale and anchor
    // are accounted for; this is right for nodes that are not rotated.
    auto worldBox = [](eng::Node* n) {
        const eng::Size s = n->getContentSize();
        const eng::Vec2 a = n->convertToWorldSpace({0, 0});
        const eng::Vec2 b = n->convertToWorldSpace({s.width, s.height});
        return eng::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    HostToast* toast = HostToast::create();
    // Strings the failure message together to nearly three times its length, to test a box larger
    // than the title's own toast needs.
    toast->show("获取游戏数据失败，请检查网络后重试。获取游戏数据失败，请检查网络后重试。获取游戏数据失败");
    // The bar and the buttons are compared by position alone, whether or not they are shown at
    // this moment, because a toast may come up in any phase of the title.
    std::vector<eng::Node*> controls{title()->loadingBar()};
    for (int i = 0; i < SplashScene::kRowSize; ++i) {
        controls.push_back(title()->rowButton(i));
    }
    for (eng::Node* control : controls) {
        EXPECT_FALSE(toast->box().intersects(worldBox(control))) << control->getName();
    }
}

TEST_F(SplashMenuTest, ThePopupsAreDrawnAboveTheTitlesEffects) {
    openMenu();
    // The ASSERT ends only this lambda, so a missing popup is reported and the test goes on with
    // the next one.
    auto drawnAboveTheEffects = [](eng::Node* popup) {
        ASSERT_NE(popup, nullptr);
        for (eng::Node* child : title()->getChildren()) {
            // The order must be strictly lower; particles and animations with the same order as
            // the popup would fail as well.
            if (dynamic_cast<eng::ParticleSystem*>(child) || dynamic_cast<eng::Armature*>(child)) {
                EXPECT_LT(child->getLocalZOrder(), popup->getLocalZOrder());
            }
        }
    };
    title()->doClicked(2);
    drawnAboveTheEffects(title()->helpLayer());
    harness.tapKey(Back);
    harness.step(30);
    // The help panel has to be gone by now, or it would take this Back and the exit question would
    // not open.
    harness.tapKey(Back);
    drawnAboveTheEffects(pMsgboxLayer);
}

TEST_F(SplashMenuTest, TheExitQuestionSavesUploadsAndExitsOnlyWhenConfirmed) {
    struct Case {
        const char* name;
        std::vector<int> answer;
        bool exits;
    };
    // The box opens with its focus on staying, so leaving takes a deliberate move to the left
    // first.
    const Case cases[] = {
        {"Back answers stay", {Back}, false},
        {"confirm on the first focus answers stay", {Enter}, false},
        {"left then confirm answers leave", {Left, Enter}, true},
        {"left, right, confirm answers stay", {Left, Right, Enter}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMenu();
        // An account and a server address are both in place, so a missing upload in the cases that
        // stay is due to the answer alone.
        DataManager::loginSuccess(42, "");
        baseUrl = "http://cloud.test/";
        // Set after the menu is open, because the loading reads the progress from the store and
        // would overwrite it.
        heroJinbi = 4321;
        heroExp = 17;
        harness.tapKey(Back);
        ASSERT_NE(pMsgboxLayer, nullptr);
        EXPECT_EQ(pMsgboxLayer->getParent(), title());
        EXPECT_EQ(pMsgboxLayer->getLocalZOrder(), 110);
        EXPECT_EQ(msgType, 1);
        // The result is 3 while the question is open and 3 again once the answer has been handled,
        // so it does not tell which answer was given.
        EXPECT_EQ(msgResult, 3);
        // This press goes to the box and leaves its focus on staying: the answer Left, Enter still
        // leads to the exit.
        harness.tapKey(Right);
        EXPECT_EQ(title()->focus(), kStart) << "the box keeps the keys";
        for (int key : c.answer) {
            harness.tapKey(key);
        }
        // The answer is acted on in a later frame than the key press.
        harness.step();
        EXPECT_EQ(pMsgboxLayer, nullptr);
        EXPECT_EQ(msgResult, 3);
        EXPECT_EQ(shell.count("exitApp"), c.exits ? 1 : 0);
        // Nothing was stored beforehand, so the default 0 shows that staying wrote nothing.
        EXPECT_EQ(store().getInt("HEROJINBI", 0), c.exits ? 4321 : 0);
        EXPECT_EQ(store().getInt("HEROEXP", 0), c.exits ? 17 : 0);
        // The upload has to be the last request, and back() is reached only when the list is not
        // empty.
        const bool uploaded = !http().requests().empty() &&
                              http().requests().back().url == "http://cloud.test/api/player/kv/update";
        EXPECT_EQ(uploaded, c.exits);
        if (!c.exits) {
            harness.tapKey(Back);
            EXPECT_NE(pMsgboxLayer, nullptr) << "the question can be asked again";
        }
        freshProcess();
    }
}

TEST_F(SplashMenuTest, LeavingBeforeTheProgressIsReadWritesNothingOverIt) {
    // The hero globals are still at zero during the title movement; saving them on exit would
    // replace level 12 and 800 coins with zeros.
    store().setInt("HEROLV", 12);
    store().setInt("HEROJINBI", 800);
    store().setInt("uid", 42);
    baseUrl = "http://cloud.test/";
    runTitle();
    harness.step(20); // the title movement: nothing is loaded yet
    // Back opens the question, Left moves to leaving and Enter confirms it.
    for (int key : {Back, Left, Enter}) {
        harness.tapKey(key);
    }
    harness.step();
    EXPECT_EQ(shell.count("exitApp"), 1);
    EXPECT_EQ(store().getInt("HEROLV", 0), 12);
    EXPECT_EQ(store().getInt("HEROJINBI", 0), 800);
    // The stored id 42 has not been taken over as the logged-in account at this point, although
    // the server address is set.
    EXPECT_TRUE(http().requests().empty()) << "no account is known yet, so nothing is uploaded";
}

// Two things are decided independently: the tutorial stage picks the screen, and the stored login
// date decides popWindow.
TEST_F(SplashMenuTest, StartGoesToTheMapOrOnTheFirstRunIntoTheTutorialBattle) {
    struct Case {
        int stage;
        const char* loginDate; // nullptr: never logged in
        const char* screen;
        int stageAfter;
        int popWindow;
    };
    // Today is 20260110 in every case. The same stored date gives popWindow 0; the day before or
    // no date at all gives 1, also when the battle opens first.
    const Case cases[] = {
        {UIGUIDE_NEW, "20260110", "FightScene::scene(0, 0)", UIGUIDE_BATTLE_PLAYED, 0},
        {UIGUIDE_NEW, nullptr, "FightScene::scene(0, 0)", UIGUIDE_BATTLE_PLAYED, 1},
        {UIGUIDE_HERO_UPGRADE, "20260110", "MapScene::scene()", UIGUIDE_DONE, 0},
        {UIGUIDE_DONE, "20260109", "MapScene::scene()", UIGUIDE_DONE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen + std::to_string(c.stage));
        eng::Clock::setToday({2026, 1, 10});
        store().setInt("UISTAGE", c.stage);
        // Without a date the entry is not written at all, which differs from storing an empty
        // text.
        if (c.loginDate) {
            store().setText("LOGINDATE", c.loginDate);
        }
        // Set beforehand so that the first run can show that opening the tutorial battle clears
        // it.
        isXunBao = true;
        openMenu();
        // HERO_UPGRADE becomes DONE before the button is touched, while NEW waits for the start
        // button and then moves on to BATTLE_PLAYED.
        EXPECT_EQ(store().getInt("UISTAGE", -1), c.stage == UIGUIDE_NEW ? UIGUIDE_NEW : UIGUIDE_DONE)
            << "a stage left half-way is finished when the menu opens";
        ASSERT_TRUE(harness.tapNode("btn_start"));
        EXPECT_EQ(screenOpened(), c.screen);
        EXPECT_EQ(store().getInt("UISTAGE", -1), c.stageAfter);
        EXPECT_EQ(popWindow, c.popWindow);
        if (c.stage == UIGUIDE_NEW) {
            EXPECT_FALSE(isXunBao);
        }
        freshProcess();
    }
}

TEST_F(SplashMenuTest, ABattleAskedForInPlaceOfTheMenuKeepsTheMapOnItsTask) {
    struct Case {
        bool xunbao;
        int scene, task;
        const char* screen;
        int page, level; // the map's place afterwards
    };
    // The ordinary battle 2, 5 leaves the map on page 2 and level 5. The other kind, asked for as
    // 0, 0, leaves both at -1, so the map's place is not touched.
    const Case cases[] = {
        {false, 2, 5, "FightScene::scene(2, 5)", 2, 5},
        {true, 0, 0, "FightScene::scene(0, 0)", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        store().setInt("UISTAGE", UIGUIDE_DONE);
        startBattleScene = c.scene;
        startBattleTask = c.task;
        startBattleXunBao = c.xunbao;
        runTitle();
        // title() is null once another scene has taken over, so it is tested before it is used.
        ASSERT_TRUE(stepUntil([] { return title() && title()->isWaitingLogin(); }, kTitleFrames + 10));
        loginResult = 1;
        // The title disappearing is the sign that the battle has replaced it; no button is pressed
        // on the way.
        ASSERT_TRUE(stepUntil([] { return title() == nullptr; }, kStartFrames));
        EXPECT_EQ(screenOpened(), c.screen);
        EXPECT_EQ(flashScene, c.page);
        EXPECT_EQ(currentLevel, c.level);
        EXPECT_EQ(startBattleScene, -1) << "once";
        freshProcess();
    }
}

TEST_F(SplashMenuTest, ALogoutReportPutsTheFocusBackOnStartOnceTheMenuIsUp) {
    runTitle();
    // The report is raised during the title movement. It must be consumed within a frame and not
    // kept for later, and it must not give the focus to a row that is not shown.
    logout = 1;
    harness.step();
    EXPECT_EQ(logout, 0);
    EXPECT_EQ(title()->focus(), SplashScene::kNoFocus) << "the buttons are not shown yet";

    ASSERT_TRUE(stepToMenu());
    // Moved to the far end first, so that the focus returning to start can only come from the
    // report.
    focusOn(kButton4);
    logout = 1;
    harness.step();
    EXPECT_EQ(logout, 0);
    EXPECT_EQ(title()->focus(), kStart);
    EXPECT_EQ(shownFrames(), std::vector<int>{kStart});
}

TEST_F(SplashMenuTest, GoingToTheBackgroundPausesTheSoundAndSavesTheHeroValues) {
    store().setInt("HEROLV", 12);
    store().setInt("HEROJINBI", 800);
    // Only the two background callbacks are used; the title is run by the fixture and not by this
    // object.
    AppDelegate app;
    runTitle();
    app.applicationDidEnterBackground();
    // Level and coins are still zero in memory here, so a save at this moment would wipe the
    // stored values.
    EXPECT_EQ(store().getInt("HEROLV", 0), 12) << "before the progress is read there is nothing to save";
    EXPECT_EQ(store().getInt("HEROJINBI", 0), 800);

    ASSERT_TRUE(stepToMenu());
    // The values are changed in memory only; that they turn up in the store is the work of the
    // background call.
    heroJinbi = 950;
    heroExp = 33;
    heroXueping = 4;
    canPlaySound = 0;
    audio().clearCalls();
    app.applicationDidEnterBackground();
    EXPECT_EQ(audio().calls(), std::vector<std::string>{"pause"});
    // The level was read from the store on the way to the menu and not changed since, so saving
    // writes the same 12 back.
    EXPECT_EQ(store().getInt("HEROLV", 0), 12);
    EXPECT_EQ(store().getInt("HEROJINBI", 0), 950);
    EXPECT_EQ(store().getInt("HEROEXP", 0), 33);
    EXPECT_EQ(store().getInt("HEROXUEPING", 0), 4);
    // The default of 1 is the opposite of the expected value, so an entry that was never written
    // fails.
    EXPECT_EQ(store().getInt("CAN_PLAYSOUND", 1), 0);
    app.applicationWillEnterForeground();
    EXPECT_EQ(audio().calls().back(), "resume");
}

} // namespace
