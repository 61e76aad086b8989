// The hub: the layer that stays on screen above the pages between battles (the level map, the
// store, the achievements and the ranking). It carries the tab row, the map's controls with the
// page dots, the popups that open over any page, and the remote's focus, which it shares with
// the page below through baseSceneFocusType. It is the top layer, so it hears every key first.
//
// One hub lives at a time (pBaseScene). The level map installs it; it goes when a battle starts,
// the barracks open or the title is shown again, and the next installation builds a fresh one.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"
#include "game/app/FocusFrame.h"
#include "game/app/MapFocusType.h"

namespace eng {
class Armature;
class Event;
class Scene;
namespace ui {
class ScreenLayout;
}
} // namespace eng

class ButtonAni;

class UIGuideLayer;
class XunbaoInfoLayer;

class BaseScene : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10003;
    static constexpr int kTabCount = 4;
    // Button tags: the tabs are 0 to 3 (their page); the rest come with the layout.
    static constexpr int kBackTag = 15;
    static constexpr int kPreviousPageTag = 16;
    static constexpr int kNextPageTag = 17;
    static constexpr int kBingYingTag = 18;
    static constexpr int kStartFightTag = 130;
    static constexpr int kXunbaoTag = 138;
    // Pages.
    static constexpr int kMapPage = 0;
    static constexpr int kStorePage = 1;
    static constexpr int kChengJiuPage = 2;
    static constexpr int kPaiHangPage = 3;
    // Ways toMapScene opens the map page.
    static constexpr int kSlideNext = 1;
    static constexpr int kSlidePrevious = 2;
    static constexpr int kNoSlide = 3;

    /// The scene that carries the hub, built on first use.
    static eng::Scene* getInstace();
    /// Installs the hub as the top layer (from the next frame; installing it again does nothing).
    static void showTopLayer();
    /// Tears the hub down with everything on it and clears the top layer.
    static void hideTopLayer();

    void onEnter() override;
    void update(float dt) override;
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    /// Shows the page of the selected tab.
    void doButtonClick();
    void onKeyReleased(int keyCode, eng::Event* event);
    /// The keys of the map page (always consumed).
    void dealMapFocus(int keyCode);
    void mapGetFocus(int focus);
    void mapLossFocus(int focus);
    /// A page gives the focus back to the tab row.
    void onMenuGetFocus();
    void setMapControl(bool on);
    /// Whether the page shown is not the map.
    bool canRemoveMap() const;
    /// Opens the map page of flashScene: mode kSlideNext or kSlidePrevious slides it in.
    void toMapScene(int mode);
    void toFightScene();
    void toBingyingScene();
    void toMainmenuScene();
    void toStoreScene(int n);

    int selectedPage() const { return selectedPage_; }
    int mapFocus() const { return mapFocus_; }
    UIGuideLayer* guideOverlay() const { return guideOverlay_.get(); }
    XunbaoInfoLayer* xunbaoInfo() const { return xunbaoInfo_.get(); }
    eng::Armature* pageMarker() const { return pageMarker_; }
    const FocusFrame& mapFocusFrame() const { return mapFocusFrame_; }

protected:
    BaseScene() = default;
    ~BaseScene() override;

private:
    void build();
    void bindWidgets(const eng::ui::ScreenLayout& layout);
    eng::ui::Widget* mapControl(int focus) const;
    void moveMapFocus(int focus);
    void nextLevel();
    void previousLevel();
    void placePageMarker();
    void showPageKeys(int keyCode);
    void updateTabs();
    void updateGuide();
    void pollPopups();
    void openGuide();

    eng::ui::Widget* tabs_[kTabCount] = {};
    eng::ui::Widget* tabHighlights_[kTabCount] = {};
    eng::ui::Widget* tabFocusFrames_[kTabCount] = {};
    eng::ui::Widget* mapControls_ = nullptr; // "Panel_3"
    eng::ui::Widget* backButton_ = nullptr;
    eng::ui::Widget* bingYingButton_ = nullptr;
    eng::ui::Widget* startFightButton_ = nullptr;
    eng::ui::Widget* previousPageButton_ = nullptr;
    eng::ui::Widget* nextPageButton_ = nullptr;
    eng::ui::Widget* xunbaoButton_ = nullptr;
    eng::ui::Widget* pageDots_[6] = {};
    eng::Armature* pageMarker_ = nullptr;
    ButtonAni* startFightGlow_ = nullptr;
    FocusFrame mapFocusFrame_;
    // Popups are held while the hub knows them, so none can go away behind its back.
    eng::RefPtr<UIGuideLayer> guideOverlay_;
    eng::RefPtr<XunbaoInfoLayer> xunbaoInfo_;
    int selectedPage_ = kMapPage;
    int mapFocus_ = MAPFOCUS_TAB_ROW;
    bool built_ = false;
};
