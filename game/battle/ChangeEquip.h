// The equipment popup over a battle, through which a remote chooses a weapon or summons a troop:
// four weapons in a row above three troops, a focus frame moved by the direction keys, confirm
// to choose, back to close. It answers through msgResult2 and hides itself; it lives hidden for
// the whole battle, keeping its focus and the cooldowns of its troops between openings. The
// cooldowns run only while it is closed. In the weapon and troop lessons a hand and a hint point
// at the item to take. It is driven by keys only; touches on it do nothing.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "game/battle/CooldownSweep.h"

namespace eng {
class Event;
class ProgressTimer;
namespace ui {
class Text;
class Widget;
enum class TouchEventType;
} // namespace ui
} // namespace eng

class ChangeEquip : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10009;
    static constexpr int kItems = 7; // "wuqi_1" ... "wuqi_4", "bing_1" ... "bing_3"
    static constexpr int kTroopItems = 3;
    static constexpr int kGuideNone = 0;
    static constexpr int kGuideWeapon = 1;
    static constexpr int kGuideTroop = 2;

    /// Null (logged) when its layout cannot be read.
    static ChangeEquip* create();
    bool init() override;
    /// False when the layout is missing; a missing widget is logged and left out.
    bool initWidget();
    /// Touches on the items do nothing: the popup is driven by keys.
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyPressed(int keyCode, eng::Event* event);
    void onKeyReleased(int keyCode, eng::Event* event);
    /// The answer of the focused item: msgResult2 = witchButton2 + 1.
    void changeResult();
    /// The focus frame onto an item.
    void changeFocusView(eng::ui::Widget* item);
    /// The in-hand marker onto the weapon in hand.
    void showAlreadyEquiped(int weaponType);
    /// The lesson's hand and hint, for the guide mode.
    void checkGuide();
    void showXiaoShou(eng::ui::Widget* item);
    /// The guide pictures and text hidden.
    void hideGuide();
    /// Starts the cooldown of a troop item: it rests until its sweep has run down, which
    /// happens only while the popup is closed. Other items are left alone.
    void skillCoolHandler(eng::ui::Widget* item);
    void btnAllowClick(eng::ProgressTimer* sweep, eng::ui::Widget* item);
    void pauseProgressTimer();
    void resumeProgressTimer();

    /// The item of a focus position 1..7, or null.
    eng::ui::Widget* item(int position) const;
    eng::ProgressTimer* troopSweep(int i) const { return troopSweeps[i]; }
    eng::ui::Widget* inHandMarker() const { return inHand_; }
    eng::ui::Widget* focusFrame() const { return select_; }
    eng::ui::Widget* hand() const { return hand_; }
    eng::ui::Text* guideLabel() const { return guideLabel_; }
    eng::ui::Widget* guideBackground() const { return guideBg_; }

    /// 0 none, 1 the weapon lesson, 2 the troop lesson.
    int guideMode = kGuideNone;
    /// The lesson's last hint is up: only confirm acts.
    bool guideHintShown = false;
    /// The item the focus frame is on.
    eng::ui::Widget* focusItem = nullptr;
    /// The cooldowns over "bing_1", "bing_2", "bing_3".
    eng::ProgressTimer* troopSweeps[kTroopItems] = {};

protected:
    ChangeEquip() = default;
    ~ChangeEquip() override;

private:
    /// Moves the focus to the item at a focus position.
    void moveFocus(int position);
    /// The item's position in the space of another widget's parent.
    static eng::Vec2 positionFor(const eng::Node* item, const eng::Node* other);

    eng::ui::Widget* items_[kItems] = {};
    eng::ui::Widget* select_ = nullptr;   // "btn_select2", the focus frame
    eng::ui::Widget* inHand_ = nullptr;   // "btn_select"
    eng::ui::Widget* hand_ = nullptr;     // "xiaoshou"
    eng::ui::Text* guideLabel_ = nullptr; // "label_guide"
    eng::ui::Widget* guideBg_ = nullptr;  // "guide_bg"
    // Re-armed for every cooldown, so a summon makes no new action.
    eng::RefPtr<CooldownSweep> sweepRuns_[kTroopItems];
};
