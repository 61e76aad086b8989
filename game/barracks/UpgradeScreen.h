// What every upgrade screen of the barracks shares: the entries of its list (none on the hero
// screen) with their unlock buttons, the selected entry's stars, an upgrade paid in gold (the
// supply pack instead when the gold falls short), the raise to the top level, the unlock of
// every locked entry at once, the hero's equipment icons, a display figure that flashes after
// each of these, the save document uploaded after each, and the remote's focus, which the
// screen shares with the tab bar above it.
//
// A screen derives from this class, describes its layout in a Shape and answers for its own
// entries: their levels, costs and stars, what an upgrade and an unlock write, and its labels.
// The widgets are rewritten whenever what they show changes (a selection, an upgrade, a grant,
// a pack from the tab bar), not every frame: loading a picture makes a new sprite.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Widget.h"
#include "game/app/FocusFrame.h"

#include <string>

namespace eng {
class Armature;
class Event;
class Node;
class Scene;
namespace ui {
class ListView;
} // namespace ui
} // namespace eng

class Hero;

class UpgradeScreen : public eng::Layer {
public:
    /// No entry of any screen goes past this level.
    static constexpr int kTopLevel = 90;
    static constexpr int kUpgradeTag = 49;
    static constexpr int kMaxLevelTag = 50;
    static constexpr int kMaxEntries = 8;
    static constexpr int kStars = 5;

    /// Who holds the screen's side of the focus: nobody (the tab bar holds it), the selected
    /// entry, the upgrade button, the max-level button, or a control of the screen's own.
    enum class Focus { None, Entry, Upgrade, MaxLevel, Own };

    void update(float dt) override;
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);
    /// Rewrites every widget from the progress store: after a grant made above the screen.
    void refreshAll();
    /// A tutorial overlay covers the screen and takes the keys; the tab bar leaves them to it.
    virtual bool guideShown() const { return false; }

    /// The tab of the barracks this screen is.
    int tab() const { return shape_.tab; }
    int selectedIndex() const { return selected_; }
    Focus focus() const { return focus_; }
    /// The hero the screen shows, or null on a screen that shows troops.
    Hero* displayHero() const { return hero_; }
    eng::ui::Widget* entryButton(int entry) const;
    eng::ui::Widget* unlockButton(int entry) const;
    const FocusFrame& entryFrame(int entry) const { return entryFrames_[entry]; }

protected:
    /// The layout and the fixed numbers of one screen.
    struct Shape {
        const char* layoutFile = nullptr;
        int childTag = 0;
        int tab = 0;
        /// Entries of the list; 0 on a screen without a list.
        int entries = 0;
        int unlockTagBase = 0;
        int entryTagBase = 0;
        /// Picture of entry N's icon "img_b" + N (a printf pattern of N), or null: no icons.
        const char* iconFrame = nullptr;
        /// The click sound plays when a touch ends rather than when it begins.
        bool clickOnEnded = false;
        /// The figure is a Hero in the worn suits (else the screen makes its own figures).
        bool heroFigure = true;
        /// While a touch on the list lasts, the screen's other controls take no touch.
        bool listLockout = false;
    };

    explicit UpgradeScreen(const Shape& shape) : shape_(shape) {}
    /// A scene holding a screen just made, or null when it could not be made.
    static eng::Scene* inScene(UpgradeScreen* screen);
    /// Loads the layout, binds the shared widgets, makes the figure and starts the keys and the
    /// frame; `firstEntry` is selected. False when the layout cannot be read.
    bool initScreen(int firstEntry);

    // ---- What each screen answers for ----
    /// Binds the screen's own widgets (called before the first selection).
    virtual void bindOwnWidgets() {}
    virtual int levelOf(int entry) const = 0;
    virtual int costOf(int entry) const = 0;
    virtual int starsOf(int entry) const = 0;
    virtual bool isUnlocked(int entry) const = 0;
    /// Adds levels to the entry through its store setter.
    virtual void raiseLevel(int entry, int levels) = 0;
    /// The analytics data point of an upgrade that was paid (and what else such an upgrade moves on).
    virtual void reportUpgrade(int entry) = 0;
    /// Unlocks every locked entry and pays the unlock's grant and achievement: the category's pack.
    virtual void grantUnlock() {}
    /// Writes the screen's own labels and pictures for the selected entry.
    virtual void showEntry() = 0;
    /// Writes what the screen shows whatever is selected.
    virtual void showAlways() {}
    /// The selection changed (or was made again), before the widgets are rewritten: dress the
    /// figure, start its demonstration, wear what was chosen.
    virtual void onEntrySelected() {}
    /// A raise to the top level has been written.
    virtual void onTopLevel() {}
    /// Celebrates an upgrade, a raise or an unlock, on the frame after it.
    virtual void celebrate();
    /// A movement of the display hero's body or skill show has completed.
    virtual void onHeroMovementComplete(const std::string& movement) { (void)movement; }
    /// A key before the shared model; true when the screen took it.
    virtual bool handleOwnKey(int keyCode) {
        (void)keyCode;
        return false;
    }
    /// A touch-ended on a tag outside the shared ones.
    virtual void onOwnButton(int tag) { (void)tag; }
    /// The entry after `from` one step (+1 or -1) along the keys' order, or -1 at the end.
    virtual int neighbourEntry(int from, int step) const;
    /// The keys are about to move the focus from one entry to another (a screen scrolls here).
    virtual void beforeListMove(int from, int to) {
        (void)from;
        (void)to;
    }
    /// Down while the screen has no focus.
    virtual void takeFocus();
    /// Up from the upgrade button.
    virtual void upFromUpgrade() {}
    /// Whether the upgrade controls are offered for the selected entry.
    virtual bool canUpgradeSelected() const;

    // ---- The shared behaviour the screens call ----
    void select(int entry);
    void setFocus(Focus focus);
    /// The tab bar takes the focus back, on this screen's tab.
    void handFocusToTabBar();
    /// Shows the upgrade button, its cost and the max-level button exactly when they apply.
    void updateControls();
    void doUpgrade();
    void doUpMax();
    void unlockFrom(int entry);
    void scrollListBy(float percent, float seconds);
    void scrollListTo(float percent, float seconds);
    /// The header of a list screen's entry: its title picture (none: null), the level in
    /// "BitmapLabel_lv", the entry's level in "Label_lv2" and its description.
    void showHeader(const char* title, int level, int entryLevel, const std::string& intro) const;
    void setText(eng::ui::Widget* label, const std::string& text) const;
    void setNumber(eng::ui::Widget* label, int value) const;
    /// Loads a picture into an image or a button (its normal look); nothing for a missing widget.
    static void setPicture(eng::ui::Widget* widget, const std::string& frame);
    eng::ui::Widget* bind(const std::string& name) const;
    /// A widget some layouts have: null, and nothing logged, when this one has not.
    eng::ui::Widget* optional(const std::string& name) const;
    eng::ui::Widget* bindButton(const std::string& name, int tag = -1);
    /// Where the anchor "img_di" stands in this screen, raised by `lift`.
    eng::Vec2 anchorPosition(float lift) const;
    void setOwnFrame(eng::ui::Widget* frame) { ownFrame_ = frame; }

    const Shape& shape() const { return shape_; }
    eng::ui::ListView* list() const { return list_; }
    eng::ui::Widget* upgradeButton() const { return upgradeButton_; }
    bool upgradeDone = false;
    int selected_ = 0;

private:
    void bindShared();
    void makeHero();
    void showStars(int stars);
    void showEquipment();
    void showEntryPictures();
    void showFrames();
    void press(eng::ui::Widget* widget);
    bool moveInList(int step);
    /// A selectable entry is selected (not the "none" some screens select with a control).
    bool entrySelected() const;
    /// The widget lies inside the list.
    bool inList(const eng::ui::Widget* widget) const;

    Shape shape_;
    eng::ui::ScreenLayout layout_;
    eng::ui::ListView* list_ = nullptr;
    eng::ui::Widget* entryButtons_[kMaxEntries] = {};
    eng::ui::Widget* unlockButtons_[kMaxEntries] = {};
    FocusFrame entryFrames_[kMaxEntries];
    eng::ui::Widget* upgradeButton_ = nullptr;
    eng::ui::Widget* maxButton_ = nullptr;
    eng::ui::Widget* costLabel_ = nullptr;
    eng::ui::Widget* upgradeFrame_ = nullptr; // "btn_select1"
    eng::ui::Widget* maxFrame_ = nullptr;     // "btn_select2"
    eng::ui::Widget* ownFrame_ = nullptr;
    eng::ui::Widget* stars_[kStars] = {};
    eng::ui::Widget* equipment_[3] = {};
    eng::ui::Widget* anchor_ = nullptr;
    eng::ui::Widget* title_ = nullptr;
    eng::ui::Widget* level_ = nullptr;
    eng::ui::Widget* entryLevel_ = nullptr;
    eng::ui::Widget* intro_ = nullptr;
    Hero* hero_ = nullptr;
    Focus focus_ = Focus::None;
    bool listTouched_ = false;

protected:
    ~UpgradeScreen() override;
};
