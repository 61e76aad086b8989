/*
 * Builds the screen shown after a lost battle and turns touches and remote keys into one answer.
 * init() reads the treasure-hunt mode once, shows one of the layout's two panels, hides the other
 * and wires up only the buttons of the one shown. Touches and the remote's confirm on the defeat
 * panel meet in onButtonTouch(), which picks the action by widget tag. Every way out passes
 * through leave(), which stores the answer in retry and then hides the layer; once hidden, the
 * layer ignores keys.
 */
#include "game/battle/FightFailureLayer.h"

#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TextBMFont.h"
#include "game/barracks/FeedbackAni.h"
#include "game/barracks/SupplyPack.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/ResultScreen.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"

#include <array>
#include <string>

using eng::ui::TouchEventType;

namespace {

constexpr const char* kLayoutFile = "publish/layer_failure.json";
constexpr const char* kOwnSheet = "publish/ui/ui_jiesuan.plist";
constexpr int kPanelZ = 8;
constexpr int kFrameZ = 5; // above the panel's pictures
// The defeat panel's buttons as they stand, row by row: the supply pack, free gold and bottles;
// another try, back to the map.
constexpr std::array<const char*, 4> kGrid = {"btn_up1", "btn_up2", "btn_hyxz", "btn_fhzc"};
constexpr float kStartPercent = 12;
constexpr int kFreeGold = 10000;
constexpr int kFreeBottles = 10;
constexpr int kCelebration = 0; // FeedbackAni's "goumai"

void setNumber(eng::ui::TextBMFont* label, int value) {
    if (label) {
        label->setString(std::to_string(value));
    }
}

} // namespace

FightFailureLayer* FightFailureLayer::create() {
    return eng::initOrNull(new FightFailureLayer());
}

FightFailureLayer::~FightFailureLayer() {
    // Cleared only while the global still points here, so the end of an old screen cannot wipe out
    // the pointer to a newer one.
    if (pFightFailureLayer == this) {
        pFightFailureLayer = nullptr;
    }
}

bool FightFailureLayer::init() {
    eng::Layer::init();
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kOwnSheet);
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    auto listen = [this](eng::ui::Widget* w) {
        if (w) {
            w->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
    };
    eng::ui::Widget* defeat = layout.bind("Panel_shibai");
    eng::ui::Widget* result = layout.bind("Panel_xunbao");
    // Kept in a member so that update(), the keys and the focus go on matching the panel built
    // here, whatever the data manager reports later.
    xunBao_ = DataManager::getIsXunBao();
    if (xunBao_) {
        if (defeat) {
            defeat->setVisible(false);
        }
        if (result) {
            result->setLocalZOrder(kPanelZ);
            result->setVisible(true);
        }
        eng::ui::Widget* confirm = layout.bind("btn_xb_queding");
        listen(confirm);
        if (confirm && result) {
            // The panel's one button is what the remote's confirm presses: the frame stands on it,
            // as it does on every screen the remote drives.
            frame_ = FocusFrame::stretchable(result, kFrameZ);
            frame_.placeOn(confirm);
            frame_.setVisible(true);
        }
        setNumber(layout.bind<eng::ui::TextBMFont>("BitmapLabel_lv"), DataManager::getHeroLv());
        setNumber(layout.bind<eng::ui::TextBMFont>("BitmapLabel_jt"), DataManager::getJinBiGetInTask());
        setNumber(layout.bind<eng::ui::TextBMFont>("BitmapLabel_jy"), DataManager::getGuoGuanJingYan());
        expBar_ = layout.bind<eng::ui::LoadingBar>("ProgressBar_loading");
        if (expBar_) {
            expBar_->setPercent(kStartPercent);
        }
        ResultScreen::showTreasureRow(layout, "img_xb_xbzl", "Label_xbzl");
    } else {
        if (defeat) {
            defeat->setLocalZOrder(kPanelZ);
            defeat->setVisible(true);
        }
        if (result) {
            result->setVisible(false);
        }
        // The layout's two extra controls (the supply pack's picture and the close button)
        // answer through the same handler.
        for (const char* name :
             {"btn_fhzc", "btn_hyxz", "btn_up1", "btn_up2", "img_sb_libao", "btn_sb_close"}) {
            listen(layout.bind(name));
        }
        // The remote moves a frame over the panel's two rows of two buttons and confirm presses
        // the framed one; it starts on the supply pack, which confirm has always taken.
        for (size_t i = 0; i < kGrid.size(); ++i) {
            // The index is row * 2 + column, so btn_hyxz at 2 is row 1, column 0; moveFocus()
            // counts on this order.
            grid_[i] = layout.bind(kGrid[i]);
        }
        if (grid_[0] && grid_[0]->getParent()) {
            frame_ = FocusFrame::stretchable(grid_[0]->getParent(), kFrameZ);
            frame_.placeOn(grid_[0]);
            frame_.setVisible(true);
        }
    }

    retry = false;
    panelRoot_ = layout.bind("Panel_Root");
    ResultScreen::slideIn(panelRoot_);
    scheduleUpdate();
    auto* keys = eng::EventListenerKeyboard::create();
    // Only releases are heard, so holding a key down acts once, when it is let go.
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);

    MusicPlay::stopBackgroundMusic();
    MusicPlay::stopAllEffects();
    MusicPlay::play(MUSIC_SHIBAI);
    return true;
}

void FightFailureLayer::update(float dt) {
    if (xunBao_) {
        updateJinyanBar(dt);
    }
}

void FightFailureLayer::updateJinyanBar(float) {
    ResultScreen::updateJinyanBar(expBar_);
}

void FightFailureLayer::leave(bool again) {
    // The answer is written before the layer hides, because hiding is the signal on which the
    // battle reads it. The layer does not remove itself.
    retry = again;
    setVisible(false);
}

void FightFailureLayer::grantWithCelebration() {
    grantSupplyPack();
    FeedbackAni* celebration = FeedbackAni::create();
    addChild(celebration);
    celebration->play(kCelebration);
}

// A touch clicks when it begins and acts when it ends; moved and cancelled touches do nothing. The
// sender must be a widget, since the tag is read through an unchecked cast.
void FightFailureLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        return;
    }
    if (type != TouchEventType::Ended) {
        return;
    }
    switch (static_cast<eng::ui::Widget*>(sender)->getTag()) {
    case kSupplyAndLeaveTag:
        grantWithCelebration();
        leave(false);
        break;
    // The one choice that does not leave: the screen stays up for another.
    case kFreeGoldTag:
        DataManager::addHeroJinbi(kFreeGold);
        DataManager::addHeroXueping(kFreeBottles);
        break;
    case kRetryTag:
        leave(true);
        break;
    case kLeaveTag:
    case kLeaveTag2:
    case kLeaveTag3:
        leave(false);
        break;
    case kSupplyTag:
        grantSupplyPack();
        leave(false);
        break;
    default:
        break;
    }
}

void FightFailureLayer::onKeyReleased(int code, eng::Event* event) {
    // Returns before the event is stopped, so while the screen is hidden its keys go on to the
    // other listeners.
    if (!isVisible()) {
        return;
    }
    event->stopPropagation();
    switch (code) {
    case eng::KeyCode::Back:
        ENG_LOG_INFO("tuichuxunbao");
        leave(false);
        break;
    case eng::KeyCode::DpadCenter:
    case eng::KeyCode::Enter:
        if (xunBao_) {
            leave(false);
        } else if (grid_[focus_]) {
            // Confirm passes for the end of a touch, so the remote takes the same tag switch as a
            // finger; without a Began there is no click sound.
            onButtonTouch(grid_[focus_], TouchEventType::Ended);
        } else {
            grantSupplyPack(); // a layout without the button: what confirm did before the frame
            leave(false);
        }
        break;
    default:
        moveFocus(code);
        break;
    }
}

// The target comes from the row and column of focus_: from btn_up2 (1: row 0, column 1) Down gives
// 2 + 1 = 3, btn_fhzc, and Left gives 0. Up in the top row gives the same index back, as does a
// key that is no arrow, so nothing moves.
void FightFailureLayer::moveFocus(int code) {
    if (xunBao_) {
        return;
    }
    const size_t row = focus_ / 2, column = focus_ % 2;
    size_t to = focus_;
    if (eng::KeyCode::isLeft(code)) {
        to = row * 2;
    } else if (eng::KeyCode::isRight(code)) {
        to = row * 2 + 1;
    } else if (eng::KeyCode::isUp(code)) {
        to = column;
    } else if (eng::KeyCode::isDown(code)) {
        to = 2 + column;
    }
    // A missing or hidden target cancels the move, leaving focus_ and the frame together on the
    // old button.
    if (to != focus_ && grid_[to] && grid_[to]->isVisibleInTree()) {
        focus_ = to;
        frame_.placeOn(grid_[to]);
    }
}
