/*
 * Runs a barracks screen of upgradable entries: it binds the layout's widgets, keeps one selected
 * entry and one focus, and carries out upgrades and unlocks. Touches and the remote's confirm meet
 * in onButtonTouch, which picks the action from the widget's tag. Each action changes the data
 * first and then calls refreshAll, which redraws the screen from that data. Subclasses supply
 * levels, costs and texts through overrides, called from initScreen on, once the object is fully
 * constructed. Setting upgradeDone asks the next update for the flash.
 */
#include "game/barracks/UpgradeScreen.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/BarracksGlobals.h"
#include "game/barracks/BingYingScene.h"
#include "game/barracks/SupplyPack.h"
#include "game/barracks/UpgradeAni.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/data/NetworkHelper.h"

#include <cstdio>

using eng::ui::TouchEventType;
using eng::ui::Widget;
namespace RemoteKey = eng::KeyCode;

namespace {

constexpr const char* kSelectedEntry = "ui_by_bg2.png";
constexpr const char* kOtherEntry = "ui_by_bg1.png";
constexpr int kFigureZ = 8;
constexpr float kFigureLift = 12.0f;
constexpr int kEntryFrameZ = 10;
// The layout numbers its stars from 6, so stars_[0] is the widget star6.
constexpr int kFirstStar = 6;
// The hero's upper suit, lower suit and active item, by their number.
constexpr const char* kEquipmentFrames[3][4] = {
    {"ui_by_tz_jf1.png", "ui_by_tz_wh1.png", "ui_by_tz_tz1.png", "ui_by_tz_zs1.png"},
    {"ui_by_tz_jf2.png", "ui_by_tz_wh2.png", "ui_by_tz_tz2.png", "ui_by_tz_zs2.png"},
    {"ui_by_dj1.png", "ui_by_dj2.png", "ui_by_dj3.png", "ui_by_dj4.png"},
};

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

} // namespace

UpgradeScreen::~UpgradeScreen() = default;

eng::Scene* UpgradeScreen::inScene(UpgradeScreen* screen) {
    // A null screen is passed on as a null scene, so a failed create needs no check in the
    // subclass.
    if (!screen) {
        return nullptr;
    }
    eng::Scene* s = eng::Scene::create();
    s->addChild(screen);
    return s;
}

bool UpgradeScreen::initScreen(int firstEntry) {
    eng::Layer::init();
    if (!layout_.load(this, shape_.layoutFile, shape_.childTag)) {
        return false;
    }
    // The order matters: select below writes to the bound widgets, and its onEntrySelected hook
    // may dress the hero, so both must exist by then.
    bindShared();
    bindOwnWidgets();
    if (shape_.heroFigure) {
        makeHero();
    }
    // Cleared before the first update, so that a flash asked for earlier is not played on this
    // screen.
    upgradeDone = false;
    focus_ = Focus::None;
    // With 8 entries a firstEntry of 9 or -1 selects 0; a screen without entries keeps the number
    // it was given.
    select(shape_.entries > 0 && (firstEntry < 0 || firstEntry >= shape_.entries) ? 0 : firstEntry);

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    scheduleUpdate();
    return true;
}

Widget* UpgradeScreen::bind(const std::string& name) const {
    return layout_.bind(name);
}

Widget* UpgradeScreen::optional(const std::string& name) const {
    // Searches the widget tree directly instead of going through the layout's bind, for widgets
    // that a screen may do without.
    return layout_.widgets() ? layout_.widgets()->findWidgetByName(name) : nullptr;
}

Widget* UpgradeScreen::bindButton(const std::string& name, int tag) {
    Widget* w = layout_.bind(name);
    if (w) {
        // A negative tag leaves the widget the tag it already has.
        if (tag >= 0) {
            w->setTag(tag);
        }
        w->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
    }
    return w;
}

void UpgradeScreen::bindShared() {
    for (int i = 0; i < shape_.entries; ++i) {
        const int n = i + 1;
        // With an unlockTagBase of 200 the third entry's button is btn_jiesuo3 with tag 202, which
        // onButtonTouch turns back into entry 2.
        unlockButtons_[i] = bindButton(numbered("btn_jiesuo", n), shape_.unlockTagBase + i);
        if (unlockButtons_[i]) {
            const bool locked = !isUnlocked(i);
            // Visibility also serves as the locked state later on: unlockFrom refuses a button
            // that is hidden.
            unlockButtons_[i]->setVisible(locked);
            unlockButtons_[i]->setTouchEnabled(locked);
        }
        entryButtons_[i] = bindButton(numbered("btn_b", n), shape_.entryTagBase + i);
        if (entryButtons_[i]) {
            entryFrames_[i] = FocusFrame::stretchable(entryButtons_[i], kEntryFrameZ);
            entryFrames_[i].placeOn(entryButtons_[i]);
        }
        if (shape_.iconFrame) {
            // iconFrame is a printf pattern that receives the entry's number counted from 1; a
            // name longer than 63 characters is cut off.
            char frame[64];
            std::snprintf(frame, sizeof frame, shape_.iconFrame, n);
            setPicture(bind(numbered("img_b", n)), frame);
        }
    }
    if (shape_.entries > 0) {
        list_ = layout_.bind<eng::ui::ListView>("ListView_68");
        bind("Panel_Root");
        title_ = bind("img_biaoti");
        intro_ = bind("Label_gg");
        if (list_ && shape_.listLockout) {
            list_->addEventListenerListView([this](eng::Ref*, eng::ui::ListViewEventType type) {
                // True from the start of a touch on a list item until the list reports an event of
                // another kind. While it is true, onButtonTouch ignores widgets outside the list.
                listTouched_ = type == eng::ui::ListViewEventType::SelectedItemStart;
            });
        }
    }
    level_ = bind("BitmapLabel_lv");
    // Not every screen shows these (the troops screen has neither an entry level nor icons).
    entryLevel_ = optional("Label_lv2");
    upgradeButton_ = bindButton("btn_sj");
    maxButton_ = bindButton("btn_mj");
    costLabel_ = bind("BitmapLabel_sj");
    upgradeFrame_ = bind("btn_select1");
    maxFrame_ = bind("btn_select2");
    for (int k = 0; k < kStars; ++k) {
        stars_[k] = bind(numbered("star", kFirstStar + k));
    }
    for (int e = 0; e < 3; ++e) {
        equipment_[e] = optional(numbered("img_zs", e + 1));
    }
    anchor_ = bind("img_di");
}

eng::Vec2 UpgradeScreen::anchorPosition(float lift) const {
    if (!anchor_) {
        return {0, lift};
    }
    // The hero and the flash are children of this layer, so the anchor's world position is
    // converted to the layer's own coordinates.
    return convertToNodeSpace(anchor_->getWorldPosition()) + eng::Vec2(0, lift);
}

void UpgradeScreen::makeHero() {
    hero_ = Hero::createDisplay();
    // Without a figure the rest of the screen still works: hero_ stays null and celebrate falls
    // back to the anchor.
    if (!hero_) {
        return;
    }
    // A suit number out of range is no suit: the figure keeps the look it was made with.
    const int upper = DataManager::getHeroUpSkinType();
    const int lower = DataManager::getHeroDownSkinType();
    if (upper >= 0 && upper < kSkinCount) {
        hero_->changeSkin(upper + 4);
    }
    if (lower >= 0 && lower < kSkinCount) {
        hero_->changeSkin(lower + 8);
    }
    hero_->setPosition(anchorPosition(kFigureLift));
    hero_->setState(HeroState::Stand);
    // One handler serves both animations, so onHeroMovementComplete learns the name of the
    // movement that ended but not which animation played it.
    auto onMovement = [this](eng::Armature*, eng::MovementEventType type, const std::string& name) {
        if (type == eng::COMPLETE) {
            onHeroMovementComplete(name);
        }
    };
    hero_->bodyAnimation->setMovementEventCallFunc(onMovement);
    hero_->skillShowAnimation->setMovementEventCallFunc(onMovement);
    addChild(hero_, kFigureZ);
}

Widget* UpgradeScreen::entryButton(int entry) const {
    // An entry out of range gives null, which press ignores, so callers may pass selected_
    // unchecked.
    return entry >= 0 && entry < shape_.entries ? entryButtons_[entry] : nullptr;
}

Widget* UpgradeScreen::unlockButton(int entry) const {
    return entry >= 0 && entry < shape_.entries ? unlockButtons_[entry] : nullptr;
}

// ---- Showing ------------------------------------------------------------------------------

void UpgradeScreen::select(int entry) {
    // The hook runs between the two because it may change the data, such as the worn suit, that
    // refreshAll then shows in the equipment icons.
    selected_ = entry;
    onEntrySelected();
    refreshAll();
}

bool UpgradeScreen::entrySelected() const {
    // A screen without entries counts as selected, so its upgrade controls work; levelOf and
    // costOf then receive selected_ whatever it holds.
    return shape_.entries == 0 || (selected_ >= 0 && selected_ < shape_.entries);
}

void UpgradeScreen::refreshAll() {
    showEntryPictures();
    // With no entry selected there is no record to read: the labels keep what they showed.
    if (entrySelected()) {
        showStars(starsOf(selected_));
        showEntry();
    }
    showAlways();
    showEquipment();
    updateControls();
    // Comes last because updateControls may have moved the focus.
    showFrames();
}

void UpgradeScreen::showEntryPictures() {
    for (int i = 0; i < shape_.entries; ++i) {
        setPicture(entryButtons_[i], i == selected_ ? kSelectedEntry : kOtherEntry);
    }
}

void UpgradeScreen::showStars(int stars) {
    for (int k = 0; k < kStars; ++k) {
        if (stars_[k]) {
            // A count of 2 shows star6 and star7 and hides the rest; zero or less hides them all.
            stars_[k]->setVisible(k < stars);
        }
    }
}

void UpgradeScreen::showEquipment() {
    const int worn[3] = {DataManager::getHeroUpSkinType(), DataManager::getHeroDownSkinType(),
                         DataManager::getDaoJuActive()};
    for (int e = 0; e < 3; ++e) {
        // 4 is "no item"; any other number outside the table is no choice either: the icon stays.
        if (worn[e] >= 0 && worn[e] < 4) {
            setPicture(equipment_[e], kEquipmentFrames[e][worn[e]]);
        }
    }
}

bool UpgradeScreen::canUpgradeSelected() const {
    // The order of the tests keeps isUnlocked and levelOf from being called with an entry out of
    // range.
    return entrySelected() && isUnlocked(selected_) && levelOf(selected_) < kTopLevel;
}

void UpgradeScreen::updateControls() {
    const bool on = canUpgradeSelected();
    for (Widget* w : {upgradeButton_, maxButton_}) {
        if (w) {
            w->setVisible(on);
            w->setTouchEnabled(on);
        }
    }
    if (costLabel_) {
        costLabel_->setVisible(on);
        // The cost is asked for only when an upgrade is possible, so costOf is not called here for
        // a locked entry or one at the top level.
        if (on) {
            setNumber(costLabel_, costOf(selected_));
        }
    }
    // A focus on a control that has just gone moves to what the player can still see.
    if (!on && (focus_ == Focus::Upgrade || focus_ == Focus::MaxLevel)) {
        if (shape_.entries > 0) {
            setFocus(Focus::Entry);
        } else {
            handFocusToTabBar();
        }
    }
}

void UpgradeScreen::setFocus(Focus focus) {
    focus_ = focus;
    showFrames();
}

void UpgradeScreen::showFrames() {
    if (upgradeFrame_) {
        upgradeFrame_->setVisible(focus_ == Focus::Upgrade);
    }
    if (maxFrame_) {
        maxFrame_->setVisible(focus_ == Focus::MaxLevel);
    }
    if (ownFrame_) {
        ownFrame_->setVisible(focus_ == Focus::Own);
    }
    for (int i = 0; i < shape_.entries; ++i) {
        // Both conditions are needed: the selected entry stays selected while the focus is on a
        // button, but then shows no frame.
        entryFrames_[i].setVisible(focus_ == Focus::Entry && i == selected_);
    }
}

void UpgradeScreen::showHeader(const char* title, int level, int entryLevel, const std::string& intro) const {
    // A null title leaves the picture as it is; the numbers and the intro are written either way.
    if (title) {
        setPicture(title_, title);
    }
    setNumber(level_, level);
    setNumber(entryLevel_, entryLevel);
    setText(intro_, intro);
}

void UpgradeScreen::setText(Widget* label, const std::string& text) const {
    // A cast of null gives null, so a label that the layout lacks is skipped here and callers need
    // no check.
    if (auto* t = dynamic_cast<eng::ui::Text*>(label)) {
        t->setString(text);
    } else if (auto* b = dynamic_cast<eng::ui::TextBMFont*>(label)) {
        b->setString(text);
    }
}

void UpgradeScreen::setNumber(Widget* label, int value) const {
    setText(label, std::to_string(value));
}

void UpgradeScreen::setPicture(Widget* widget, const std::string& frame) {
    if (auto* image = dynamic_cast<eng::ui::ImageView*>(widget)) {
        image->loadTexture(frame, eng::ui::TextureResType::Plist);
    } else if (auto* button = dynamic_cast<eng::ui::Button*>(widget)) {
        button->loadTextureNormal(frame);
    }
}

// ---- The frame ------------------------------------------------------------------------------

void UpgradeScreen::update(float) {
    if (upgradeDone) {
        // Lowered before the flash starts, so several requests within one frame give a single
        // flash.
        upgradeDone = false;
        celebrate();
    }
}

void UpgradeScreen::celebrate() {
    // The result is not kept, because the flash is held by its own armature and ends with it.
    UpgradeAni::create(this, hero_ ? hero_->getPosition() : anchorPosition(kFigureLift));
}

// ---- Upgrades, the top level and unlocks ------------------------------------------------------

void UpgradeScreen::doUpgrade() {
    // Hidden controls do nothing, whatever reaches them (the remote's confirm on a focus that
    // was left on a button which has just gone).
    if (!canUpgradeSelected()) {
        return;
    }
    // The cost comes from the accessor the label shows, never from the label's text.
    const int cost = costOf(selected_);
    // A negative cost would pass the gold test below and pay the player: 100 gold less a cost of
    // -50 makes 150.
    if (cost < 0) {
        ENG_LOG_ERROR("upgrade screen: entry %d costs %d gold; nothing is done", selected_, cost);
        return;
    }
    // Too little gold brings the supply pack instead of the level: with 1000 gold and a cost of
    // 1500 the player ends with 29000 gold at the same level and has to press again.
    if (heroJinbi < cost) {
        grantSupplyPack();
        refreshAll();
    } else {
        // The level first: a crash between the two writes then costs the player nothing.
        raiseLevel(selected_, 1);
        // Uses the cost read before raiseLevel, since costOf may give the next level's price from
        // then on.
        DataManager::setHeroJinbi(heroJinbi - cost);
        refreshAll();
        upgradeDone = true;
        reportUpgrade(selected_);
    }
    NetworkHelper::postGameData();
}

void UpgradeScreen::doUpMax() {
    if (!canUpgradeSelected()) {
        return;
    }
    // raiseLevel takes a number of levels, so the distance to the top is passed: from level 3 that
    // is kTopLevel - 3. No gold is taken on this path.
    raiseLevel(selected_, kTopLevel - levelOf(selected_));
    onTopLevel();
    // The controls go now; a focus the screen held on them moves on (updateControls).
    refreshAll();
    upgradeDone = true;
    NetworkHelper::postGameData();
}

void UpgradeScreen::unlockFrom(int entry) {
    Widget* button = unlockButton(entry);
    // The remote's confirm arrives here for unlocked entries too, and the hidden button is what
    // stops a second grant.
    if (!button || !button->isVisible()) {
        return;
    }
    // Set directly so that grantUnlock can already read it; the full select has to wait until the
    // entry is unlocked.
    selected_ = entry;
    grantUnlock();
    // One grant covers the locked entries together, so all the unlock buttons go, not just the one
    // pressed.
    for (int i = 0; i < shape_.entries; ++i) {
        if (unlockButtons_[i]) {
            unlockButtons_[i]->setVisible(false);
            unlockButtons_[i]->setTouchEnabled(false);
        }
    }
    // Selecting again runs onEntrySelected with the entry now unlocked; on the suits screen this
    // is what makes the piece the worn one.
    select(entry);
    upgradeDone = true;
    NetworkHelper::postGameData();
}

// ---- Touches ----------------------------------------------------------------------------------

void UpgradeScreen::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        // The sound goes with either the press or the release. As press sends only Ended, a remote
        // confirm is heard only on screens with clickOnEnded.
        if (!shape_.clickOnEnded) {
            MusicPlay::play(MUSIC_UI);
        }
        return;
    }
    if (type != TouchEventType::Ended) {
        return;
    }
    if (shape_.clickOnEnded) {
        MusicPlay::play(MUSIC_UI);
    }
    auto* widget = static_cast<Widget*>(sender);
    // A touch that went on past the list's own touch (a second finger) does nothing meanwhile.
    if (listTouched_ && !inList(widget)) {
        return;
    }
    const int tag = widget->getTag();
    // The fixed tags are tested first, so a subclass's tag ranges must not contain them. With
    // bases 100 and 200 and 8 entries, tag 103 selects entry 3 and tag 203 unlocks it.
    if (tag == kUpgradeTag) {
        doUpgrade();
    } else if (tag == kMaxLevelTag) {
        doUpMax();
    } else if (shape_.entries > 0 && tag >= shape_.unlockTagBase &&
               tag < shape_.unlockTagBase + shape_.entries) {
        unlockFrom(tag - shape_.unlockTagBase);
    } else if (shape_.entries > 0 && tag >= shape_.entryTagBase &&
               tag < shape_.entryTagBase + shape_.entries) {
        select(tag - shape_.entryTagBase);
        if (focus_ != Focus::None) {
            setFocus(Focus::Entry); // the remote's focus goes with the entry the player touched
        }
    } else {
        onOwnButton(tag);
    }
}

bool UpgradeScreen::inList(const Widget* widget) const {
    // Climbs from the widget itself through its parents; without a list nothing matches and the
    // answer is false.
    for (const eng::Node* n = widget; n; n = n->getParent()) {
        if (n == list_) {
            return true;
        }
    }
    return false;
}

void UpgradeScreen::press(Widget* widget) {
    if (widget) {
        onButtonTouch(widget, TouchEventType::Ended);
    }
}

// ---- Keys ---------------------------------------------------------------------------------------

void UpgradeScreen::handFocusToTabBar() {
    // The screen drops its own focus first, so until it takes the focus again only Down does
    // anything in the key switch below.
    setFocus(Focus::None);
    if (pBingYingScene) {
        pBingYingScene->focusOnTab(shape_.tab);
    }
}

void UpgradeScreen::takeFocus() {
    if (shape_.entries == 0) {
        setFocus(Focus::Upgrade);
        return;
    }
    // One step on from -1 is entry 0, the top of the list.
    const int first = neighbourEntry(-1, 1);
    if (first >= 0) {
        select(first);
        setFocus(Focus::Entry);
    }
}

int UpgradeScreen::neighbourEntry(int from, int step) const {
    const int to = from + step;
    // The list does not wrap: with 8 entries a step of 1 from entry 7 gives 8, which is reported
    // as -1.
    return to >= 0 && to < shape_.entries ? to : -1;
}

bool UpgradeScreen::moveInList(int step) {
    const int to = neighbourEntry(selected_, step);
    if (to < 0) {
        return false;
    }
    // Called while selected_ is still the old entry, so the hook gets both ends of the move and
    // can scroll by where it starts.
    beforeListMove(selected_, to);
    select(to);
    setFocus(Focus::Entry);
    return true;
}

void UpgradeScreen::scrollListTo(float percent, float seconds) {
    if (list_) {
        list_->scrollToPercentVertical(percent, seconds, true);
    }
}

void UpgradeScreen::scrollListBy(float percent, float seconds) {
    if (list_) {
        // The step is added to where the list stands now, so a list the player has dragged moves
        // on from there.
        scrollListTo(list_->getScrolledPercentVertical() + percent, seconds);
    }
}

void UpgradeScreen::onKeyReleased(int code, eng::Event* event) {
    // Whatever reaches the screen stops here.
    event->stopPropagation();
    // The subclass sees the key first; returning true keeps the shared handling below from
    // running.
    if (handleOwnKey(code)) {
        return;
    }
    const bool left = RemoteKey::isLeft(code);
    const bool right = RemoteKey::isRight(code);
    const bool up = RemoteKey::isUp(code);
    const bool down = RemoteKey::isDown(code);
    switch (focus_) {
    case Focus::None:
        // Down is the only key that brings the focus in from the tab bar.
        if (down) {
            takeFocus();
        }
        break;
    case Focus::Entry:
        if (RemoteKey::isConfirm(code)) {
            press(unlockButton(selected_)); // does something only while the entry is locked
        } else if (up || down) {
            // At either end of the list moveInList changes nothing, so the focus stays on the
            // entry.
            moveInList(up ? -1 : 1);
        } else if (left) {
            // For a locked entry or one at the top level the upgrade button is hidden, so Left
            // goes straight to the tab bar.
            if (upgradeButton_ && upgradeButton_->isVisible()) {
                setFocus(Focus::Upgrade);
            } else {
                handFocusToTabBar();
            }
        }
        break;
    case Focus::Upgrade:
        if (RemoteKey::isConfirm(code)) {
            press(upgradeButton_);
        } else if (left) {
            handFocusToTabBar();
        } else if (right && shape_.entries > 0) {
            setFocus(Focus::Entry);
        } else if (down) {
            // No visibility check is needed: updateControls shows and hides the two buttons
            // together, so when one can hold the focus the other can too.
            setFocus(Focus::MaxLevel);
        } else if (up) {
            upFromUpgrade();
        }
        break;
    case Focus::MaxLevel:
        if (RemoteKey::isConfirm(code)) {
            press(maxButton_);
        } else if (left) {
            handFocusToTabBar();
        } else if (right && shape_.entries > 0) {
            setFocus(Focus::Entry);
        } else if (up) {
            setFocus(Focus::Upgrade);
        }
        break;
    // A focus on the subclass's own control is handled in handleOwnKey, which has already run.
    case Focus::Own:
        break;
    }
}
