// The barracks' tab bar: six tabs down the left (hero, troops, weapons, suits, skills, items),
// the gold and blood-bottle counters with their buttons, which grant the supply pack, and the
// hidden back button that Back presses. It is the top layer while a barracks screen runs below
// it, so it hears every key first; it holds the remote's focus or hands it to the screen.
//
// One tab bar lives at a time (pBingYingScene). Entering the barracks installs it in the hub's
// place; leaving tears it down, and the next entry builds a fresh one on tab 0.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"
#include "game/app/FocusFrame.h"

namespace eng {
class Event;
class Scene;
} // namespace eng

class UIGuideLayer;
class UpgradeScreen;

class BingYingScene : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10003;
    static constexpr int kTabCount = 6;
    // Button tags: the tabs are 0 to 5 (their index); the rest come with the layout.
    static constexpr int kGoldTag = 10;
    static constexpr int kBottleTag = 11;
    static constexpr int kBackTag = 25;
    static constexpr int kHeroTab = 0;

    /// Where the tab bar's side of the focus is; None while the screen below holds it.
    enum class Focus { None, Tabs, Gold, Bottle };

    /// A scene holding a new tab bar (null when its layout cannot be read).
    static eng::Scene* scene();
    /// The scene of the tab bar that lives, built on first use.
    static eng::Scene* getInstace();
    /// The screen of a tab in a new scene (null when it cannot be built).
    static eng::Scene* screenOf(int tab);
    /// Tears the tab bar down with everything on it and clears the top layer.
    static void hideTopLayer();
    /// Leaves the barracks for the level map.
    static void toMapScene();

    bool init() override;
    void update(float dt) override;
    /// Shows the screen of the selected tab, sliding in from the bottom.
    void doButtonClicked();
    /// The tutorial overlay's button: the hero screen at stage 1, the level map at stage 3.
    void doUIGuide();
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);

    /// A screen hands the focus back: the tab column takes it, on that screen's tab.
    void focusOnTab(int tab);
    /// The hero screen hands the focus up to the gold button.
    void focusOnGoldButton();

    int selectedTab() const { return selectedTab_; }
    Focus focus() const { return focus_; }
    /// The tab whose shade holds the focus while the tab column holds it.
    int focusedTab() const { return focusedTab_; }
    UIGuideLayer* guideOverlay() const { return guideOverlay_.get(); }
    const FocusFrame& tabFrame() const { return tabFrame_; }
    /// The upgrade screen running below (the incoming one during a slide), or null.
    static UpgradeScreen* screenBelow();

protected:
    BingYingScene() = default;
    ~BingYingScene() override;

private:
    void bindWidgets();
    void setFocus(Focus focus, int tab);
    void selectTab(int tab);
    void grantPack();
    /// No slide plays and no screen change waits: the screen below hears the keys let through.
    static bool screenHearsKeys();
    void updateGuide();
    void updateCounters();

    eng::ui::Widget* backButton_ = nullptr;
    eng::ui::Widget* tabs_[kTabCount] = {};
    eng::ui::Widget* shades_[kTabCount] = {};
    eng::ui::Widget* goldLabel_ = nullptr;
    eng::ui::Widget* bottleLabel_ = nullptr;
    eng::ui::Widget* goldButton_ = nullptr;
    eng::ui::Widget* bottleButton_ = nullptr;
    eng::ui::Widget* goldFrame_ = nullptr;   // "btn_select1"
    eng::ui::Widget* bottleFrame_ = nullptr; // "btn_select2"
    FocusFrame tabFrame_;
    // Held while the tab bar knows it, so it cannot go away behind the tab bar's back.
    eng::RefPtr<UIGuideLayer> guideOverlay_;
    int selectedTab_ = kHeroTab;
    int focusedTab_ = kHeroTab;
    Focus focus_ = Focus::Tabs;
    int shownGold_ = 0;
    int shownBottles_ = 0;
};
