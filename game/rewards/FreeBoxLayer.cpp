/*
 * Shows the seven-day login track and pays one day's reward when today is later than the stored
 * login date. init reads the stored count and date, places the waiting marker and starts the check
 * mark; the mark's completion leads to doGet, which pays through grantDay, moves the count on and
 * saves it with the date. loginDays_ is both the number of days already claimed and the zero-based
 * index of the day waiting, so the steps around its increment must keep their order. Closing
 * shrinks the panel and then hides it.
 */
#include "game/rewards/FreeBoxLayer.h"

#include "engine/anim/Armature.h"
#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScreenLayout.h"
#include "game/app/Popup.h"
#include "game/app/SplashScene.h"
#include "game/barracks/FeedbackAni.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/data/NetworkHelper.h"
#include "game/rewards/RewardsGlobals.h"

#include <algorithm>
#include <charconv>

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kSheet = "publish/ui/dengluall.plist";
constexpr const char* kLayoutFile = "publish/layer_denglu.json";
constexpr int kCheckMarkZ = 1; // one above the layout
constexpr int kFeedbackZ = 8;

struct DaySlot {
    eng::Vec2 position; // in the panel
    const char* texture;
};
// Indexed by zero-based day: three slots in the upper row and four in the lower, with the third
// day's picture centred over the last two columns.
constexpr DaySlot kSlots[FreeBoxLayer::kDays] = {
    {{190, 309}, "img_meiridenglu_lingqu1.png"}, {{329, 309}, "img_meiridenglu_lingqu1.png"},
    {{538, 309}, "img_meiridenglu_lingqu2.png"}, {{190, 169}, "img_meiridenglu_lingqu1.png"},
    {{329, 169}, "img_meiridenglu_lingqu1.png"}, {{468, 169}, "img_meiridenglu_lingqu1.png"},
    {{607, 169}, "img_meiridenglu_lingqu1.png"},
};

// One day's reward; the VIP factor doubles what `doubled` marks.
struct DayReward {
    int gold;
    bool goldDoubled;
    int bottles;
    int fragmentKind;
    int fragments;
    int troop; // unlocked that day, 0 for none
};
// Indexed like kSlots. Day 2 pays 2000 gold, 5 fragments of kind 3 and troop 2; for a VIP that
// becomes 4000 gold and 10 fragments.
constexpr DayReward kRewards[FreeBoxLayer::kDays] = {
    {10000, false, 0, 0, 20, 0}, {500, true, 0, 1, 10, 0}, {2000, true, 0, 3, 5, 2}, {1500, true, 0, 2, 5, 0},
    {0, true, 2, 2, 5, 0},       {2000, true, 0, 3, 3, 0}, {800, true, 3, 1, 5, 0},
};

// Guards the tables against a stored count that is negative or past the last day.
bool inTrack(int day) {
    return day >= 0 && day < FreeBoxLayer::kDays;
}

} // namespace

FreeBoxLayer* FreeBoxLayer::create() {
    return eng::initOrNull(new FreeBoxLayer());
}

FreeBoxLayer::~FreeBoxLayer() {
    if (pFreeBoxLayer == this) {
        pFreeBoxLayer = nullptr;
    }
}

std::string FreeBoxLayer::getToday() {
    return SplashScene::getToday();
}

int FreeBoxLayer::dateNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars reports overflow through error and trailing characters through stop, but it
    // accepts a leading minus, hence this separate test: "-5" parses completely and still gives 0.
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return error == std::errc() && stop == end && digitsOnly ? value : 0;
}

bool FreeBoxLayer::init() {
    eng::Layer::init();
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    panelRoot_ = layout.bind("Panel_Root");
    closeButton_ = layout.bind("btn_back");
    if (closeButton_) {
        closeButton_->setVisible(false);
        closeButton_->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
    }
    daySlot_ = layout.bind("btn_denglu_buy_bg");
    if (daySlot_) {
        // The slot stays hidden and serves as the anchor from which the check mark is placed.
        daySlot_->setVisible(false);
        daySlot_->setTouchEnabled(false);
    }
    waiting_ = layout.bind("img_dailingqu");

    loginDays_ = DataManager::getLoginDays();
    lastLoginDate_ = DataManager::getLoginDate();
    // Read once and saved by doGet, so a panel left open past midnight still counts for the day it
    // was opened.
    today_ = getToday();
    // With the year first and fixed widths, the larger number is the later day. An empty or
    // unreadable stored date counts as 0, so a valid today is later than it; after the clock is
    // set back, today is not.
    const bool laterDay = dateNumber(today_) > dateNumber(lastLoginDate_);

    checkMark_ = eng::Armature::create("ani_duigou");
    checkMark_->setVisible(false);
    // Completion starts the payment, so the callback is set before the movement is played below.
    checkMark_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType t, const std::string& n) {
            onDaGouAnimationEvent(a, t, n);
        });
    addChild(checkMark_, kCheckMarkZ);
    popup::keepKeys(this, [this](int code, eng::Event* e) { onKeyReleased(code, e); });

    if (inTrack(loginDays_)) {
        const DaySlot& slot = kSlots[loginDays_];
        if (daySlot_) {
            daySlot_->setPosition(slot.position);
            if (auto* button = dynamic_cast<eng::ui::Button*>(daySlot_)) {
                button->loadTextureNormal(slot.texture);
            }
        }
        if (waiting_) {
            waiting_->setPosition(slot.position);
            if (auto* image = dynamic_cast<eng::ui::ImageView*>(waiting_)) {
                image->loadTexture(slot.texture, eng::ui::TextureResType::Plist);
            }
        }
        if (laterDay && daySlot_) {
            // Reads the slot's world position, so the slot must already have been moved to the
            // day's place.
            checkMark_->setPosition(convertToNodeSpace(daySlot_->getWorldPosition()));
            checkMark_->setVisible(true);
            checkMark_->getAnimation()->play("duigou");
        }
    } else if (loginDays_ > kDays - 1 && waiting_) {
        waiting_->setVisible(false);
    }

    // Every mark starts hidden; doContinuousLogin then shows the ones already claimed.
    for (int day = 0; day < kDays; ++day) {
        claimed_[day] = layout.bind("img_yilingqu_" + std::to_string(day + 1));
        if (claimed_[day]) {
            claimed_[day]->setVisible(false);
        }
    }
    doContinuousLogin();
    return true;
}

void FreeBoxLayer::doContinuousLogin() {
    // The marker stays while the dates differ and the count is below 8. This tests for a different
    // day, not a later one, so with a stored date ahead of today the marker stays although no
    // check mark plays.
    if (!(today_ != lastLoginDate_ && loginDays_ < 8) && waiting_) {
        waiting_->setVisible(false);
    }
    // A stored count from a document can be anything: there are only seven marks to show.
    const int claimedDays = std::clamp(loginDays_, 0, kDays);
    // A count of 3 shows marks 0 to 2 and leaves index 3 as the day waiting.
    for (int day = 0; day < claimedDays; ++day) {
        if (claimed_[day]) {
            claimed_[day]->setVisible(true);
        }
    }
}

void FreeBoxLayer::onDaGouAnimationEvent(eng::Armature*, eng::MovementEventType type, const std::string&) {
    if (type != eng::COMPLETE) {
        return;
    }
    checkMark_->setVisible(false);
    doGet();
}

// Does not look at the date: the caller decides whether the day is due. VIP status is read at the
// moment of payment.
void FreeBoxLayer::grantDay(int day) {
    if (!inTrack(day)) {
        return;
    }
    const DayReward& r = kRewards[day];
    const int m = DataManager::getIsVip() != 0 ? 2 : 1;
    if (r.gold > 0) {
        DataManager::addHeroJinbi(r.goldDoubled ? r.gold * m : r.gold);
    }
    if (r.bottles > 0) {
        DataManager::addHeroXueping(r.bottles * m);
    }
    // Fragments, like bottles, are multiplied without a flag; gold alone has one.
    DataManager::addSuiPianCount(r.fragmentKind, r.fragments * m);
    // First day only, and after its fragments of kind 0 have been added.
    if (day == 0) {
        DataManager::setSuiPianToDaoJu(0);
    }
    if (r.troop != 0) {
        DataManager::setBingJihuo(r.troop);
    }
}

void FreeBoxLayer::doGet() {
    if (daySlot_) {
        daySlot_->setVisible(false);
        daySlot_->setTouchEnabled(false);
    }
    if (waiting_) {
        waiting_->setVisible(false);
    }
    // The claimed mark and the grant need the count before it moves on, the feedback needs it
    // afterwards. On the seventh day index 6 is paid, the feedback plays 7 and 0 is stored.
    if (inTrack(loginDays_) && claimed_[loginDays_]) {
        claimed_[loginDays_]->setVisible(true);
    }
    grantDay(loginDays_);

    ++loginDays_;
    ENG_LOG_INFO("daysOfContinuousLogin:: %d", loginDays_);
    FeedbackAni* feedback = FeedbackAni::create();
    feedback->play(loginDays_);
    addChild(feedback, kFeedbackZ);
    if (loginDays_ >= kDays) {
        loginDays_ = 0;
    }
    DataManager::setLoginReward(loginDays_, today_);
    NetworkHelper::postGameData();
}

void FreeBoxLayer::closeWindow() {
    if (!panelRoot_) {
        scaleFinished();
        return;
    }
    // A second Back during the shrink restarts it instead of running another beside it.
    panelRoot_->stopAllActions();
    panelRoot_->runAction(popup::shrinkAway([this] { scaleFinished(); }));
}

void FreeBoxLayer::scaleFinished() {
    setVisible(false);
}

void FreeBoxLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
    } else if (type == TouchEventType::Ended && static_cast<Widget*>(sender)->getTag() == kCloseTag) {
        closeWindow();
    }
}

void FreeBoxLayer::onKeyReleased(int code, eng::Event* event) {
    event->stopPropagation();
    if (code == eng::KeyCode::Back) {
        closeWindow(); // as the hidden close button would
    }
}
