/*
 * Runs a panel where the player opens one of six chests for a random prize or takes a fixed bundle
 * at once. Touches and remote keys lead to the same methods: a chest goes to chouJiang, which
 * draws the prize into jiang, locks the buttons and blinks the chest, and the end of that action
 * calls actionCallbackN to unlock, grant and post. The open-all button grants first and then plays
 * its animation, whose completion hides the panel. chou and jiang are not members of the class but
 * carry the draw between these steps, so init resets them before any input arrives.
 */
#include "game/rewards/FanPaiLayer.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScreenLayout.h"
#include "game/app/Popup.h"
#include "game/barracks/ButtonAni.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/data/NetworkHelper.h"
#include "game/rewards/RewardsGlobals.h"

using eng::ui::TouchEventType;
using eng::ui::Widget;
namespace RemoteKey = eng::KeyCode;

namespace {

constexpr const char* kSheet = "publish/ui/fanpaiall.plist";
constexpr const char* kLayoutFile = "publish/layer_fanpai.json";
constexpr const char* kChestFrameTexture = "ui_supply_yongbing_select.png";
constexpr const char* kOpenAllFrame = "ui_tv_focus9.png";
constexpr eng::Vec2 kOpenAllFrameOffset(2, 3);
constexpr eng::Vec2 kChestAnimationAt(420, 240);
constexpr eng::Vec2 kScreenCentre(400, 240);
constexpr int kColumns = 3;
constexpr int kChestZ = 2;
constexpr int kOpenAllZ = 3;
constexpr int kGlowZ = 8;
constexpr int kChestAnimationZ = 8;
constexpr int kOpenAllFrameZ = 9;
constexpr int kGlowKind = 3; // "choujiang"
// One past the five prize numbers: playAni turns 1 to 5 into "open1" to "open5" and this into
// "open6", the movement whose completion hides the panel.
constexpr int kOpenAllMovement = 6;
constexpr float kBackgroundSpeed = 0.7f;
constexpr int kBackgroundZ = -1;

// Goes through world space, because the layout's widgets can sit under parents of their own while
// the glow and the frames are placed in another node's coordinates.
eng::Vec2 positionIn(const eng::Node* node, const eng::Node* space) {
    return space->convertToNodeSpace(node->getWorldPosition());
}

} // namespace

FanPaiLayer* FanPaiLayer::create() {
    return eng::initOrNull(new FanPaiLayer());
}

FanPaiLayer::~FanPaiLayer() {
    // Clears the shared pointer only while it still names this panel, so destroying an old panel
    // leaves a pointer to a newer one alone.
    if (pFanPaiLayer == this) {
        pFanPaiLayer = nullptr;
    }
}

// The bounds are tested upwards: up to 34 gives prize 1, 35 alone gives 2, 36 to 80 give 3, 81 to
// 90 give 4 and anything higher gives 5. A u of 0.857 becomes n = 85 and so prize 4.
int FanPaiLayer::prizeFor(int n) {
    if (n <= 34) {
        return 1;
    }
    if (n == 35) {
        return 2;
    }
    if (n <= 80) {
        return 3;
    }
    if (n <= 90) {
        return 4;
    }
    return 5;
}

void FanPaiLayer::grantPrize(int prize) {
    switch (prize) {
    case 1:
        DataManager::addHeroXueping(1);
        DataManager::addSuiPianCount(0, 5);
        break;
    case 2:
        DataManager::addHeroXueping(5);
        DataManager::addSuiPianCount(1, 5);
        break;
    case 3:
        DataManager::addHeroJinbi(500);
        DataManager::addSuiPianCount(2, 5);
        break;
    case 4:
        DataManager::addHeroJinbi(1000);
        DataManager::addSuiPianCount(3, 5);
        break;
    case 5:
        // Prize 5 pays fragments alone: three each of kinds 1 to 3, nine in all, and none of kind
        // 0.
        for (int kind = 1; kind <= 3; ++kind) {
            DataManager::addSuiPianCount(kind, 3);
        }
        break;
    default:
        break;
    }
}

bool FanPaiLayer::init() {
    eng::Layer::init();
    chou = 0;
    jiang = 0;
    currentPai = 0;
    // The sheet and the armature files are registered before anything below asks for a frame or an
    // armature by name.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    for (const char* file : {"armature/ani_baoxiang.ExportJson", "armature/ani_pay_bg.ExportJson"}) {
        eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    auto wire = [this](Widget* button) {
        // A bound widget may be null, so a button the layout lacks is skipped instead of
        // dereferenced.
        if (button) {
            button->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
    };
    for (int i = 0; i < kChests; ++i) {
        // Widget names count from 1 while chests_ and the focus count from 0: chest 0 is
        // "btn_baoxiang_1".
        chests_[i] = layout.bind("btn_baoxiang_" + std::to_string(i + 1));
        if (chests_[i]) {
            chests_[i]->setLocalZOrder(kChestZ);
            chests_[i]->setVisible(true);
            chests_[i]->setTouchEnabled(true);
        }
        wire(chests_[i]);
    }
    openAll_ = layout.bind("btn_quanbulingqu");
    close_ = layout.bind("btn_back");
    wire(openAll_);
    wire(close_);
    if (openAll_) {
        openAll_->setLocalZOrder(kOpenAllZ);
    }
    chestFrame_ = layout.bind("btn_select2");
    if (auto* frame = dynamic_cast<eng::ui::ImageView*>(chestFrame_)) {
        frame->loadTexture(kChestFrameTexture, eng::ui::TextureResType::Plist);
    }

    openAllGlow_ = ButtonAni::create();
    openAllGlow_->play(kGlowKind);
    openAllFrame_ = eng::Sprite::createWithSpriteFrameName(kOpenAllFrame);
    if (openAll_) {
        openAllGlow_->setPosition(positionIn(openAll_, this));
        if (openAllFrame_) {
            openAllFrame_->setPosition(positionIn(openAll_, this) + kOpenAllFrameOffset);
        }
    }
    addChild(openAllGlow_, kGlowZ);
    if (openAllFrame_) {
        openAllFrame_->setVisible(false);
        addChild(openAllFrame_, kOpenAllFrameZ);
    }
    eng::Armature* background = eng::Armature::create("ani_pay_bg");
    background->setPosition(kScreenCentre);
    background->getAnimation()->setSpeedScale(kBackgroundSpeed);
    background->getAnimation()->playWithIndex(0);
    addChild(background, kBackgroundZ);
    chestAnimation_ = eng::Armature::create("ani_baoxiang");
    chestAnimation_->setPosition(kChestAnimationAt);
    chestAnimation_->setVisible(false);
    // Registered before any movement is played, since the completion event is what closes the
    // panel after open-all.
    chestAnimation_->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* a, eng::MovementEventType t, const std::string& n) {
            onMagicAnimationEvent(a, t, n);
        });
    addChild(chestAnimation_, kChestAnimationZ);

    focus_ = 0;
    // The frames follow focus_ only when this is called, so the starting focus on chest 0 has to
    // be shown here.
    requestFocusView();
    popup::keepKeys(this, [this](int code, eng::Event* e) { onKeyReleased(code, e); });
    return true;
}

// Locks the buttons while a chest blinks and unlocks them afterwards. The remote's open-all press
// checks the same touch flag, so the lock holds for it too.
void FanPaiLayer::setButtonsTouchable(bool touchable) {
    if (close_) {
        close_->setTouchEnabled(touchable);
    }
    // Once everything has been taken the open-all button stays off: the panel is closing.
    if (openAll_) {
        openAll_->setTouchEnabled(touchable && !allOpened_);
    }
    for (Widget* chest : chests_) {
        if (chest) {
            chest->setTouchEnabled(touchable);
        }
    }
}

// The sound belongs to the press and the action to the release. Any tag other than close and
// open-all is taken for a chest.
void FanPaiLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        return;
    }
    if (type != TouchEventType::Ended) {
        return;
    }
    auto* button = static_cast<Widget*>(sender);
    switch (button->getTag()) {
    case kCloseTag:
        setVisible(false);
        break;
    case kOpenAllTag:
        // The grant comes before the animation, so the rewards do not depend on the movement ever
        // completing.
        getAll();
        showAll();
        // Kept apart from the touch flag, because a chest still blinking or opened later ends with
        // setButtonsTouchable(true), which would otherwise switch open-all back on.
        allOpened_ = true;
        button->setTouchEnabled(false);
        break;
    default:
        chouJiang(button);
        break;
    }
}

void FanPaiLayer::chouJiang(Widget* chest) {
    // chou stays 1 once a draw has started, so the panel opens a single chest even though the
    // others take touches again after the blink.
    if (chou == 1 || !chest) {
        return;
    }
    chou = 1;
    setButtonsTouchable(false);
    // The prize is fixed here, before the animation, and does not depend on which chest was
    // picked. It waits in jiang through the 1.6 seconds of blink and fade.
    const int n = static_cast<int>(eng::Random::nextClosed() * 100);
    jiang = prizeFor(n);
    chest->runAction(
        eng::Sequence::create(eng::Blink::create(1.0f, 5), eng::FadeOut::create(0.6f),
                              eng::CallFuncN::create([this](eng::Node* n) { actionCallbackN(n); })));
}

void FanPaiLayer::actionCallbackN(eng::Node*) {
    setButtonsTouchable(true);
    lingJiang();
    // Posted last, when lingJiang has already made the grant.
    NetworkHelper::postGameData();
}

void FanPaiLayer::lingJiang() {
    playAni(jiang);
    MusicPlay::play(MUSIC_TONGYONG);
    grantPrize(jiang);
}

void FanPaiLayer::playAni(int movementNumber) {
    chestAnimation_->setVisible(true);
    chestAnimation_->getAnimation()->play("open" + std::to_string(movementNumber));
}

// Pays a bundle of its own without calling grantPrize, so changing a prize there does not change
// the amounts here.
void FanPaiLayer::getAll() {
    DataManager::addHeroXueping(5);
    DataManager::addHeroJinbi(28000);
    constexpr int kFragments[] = {5, 8, 11, 8};
    for (int kind = 0; kind < 4; ++kind) {
        DataManager::addSuiPianCount(kind, kFragments[kind]);
    }
    DataManager::setHeroUpSkinJihuo(1);
    DataManager::setHeroDownSkinJihuo(1);
    NetworkHelper::postGameData();
}

void FanPaiLayer::showAll() {
    playAni(kOpenAllMovement);
}

void FanPaiLayer::onMagicAnimationEvent(eng::Armature*, eng::MovementEventType type,
                                        const std::string& name) {
    if (type != eng::COMPLETE) {
        return;
    }
    // "close" brings the chests back and hides the animation. The end of "open1" to "open5"
    // changes nothing here.
    if (name == "close") {
        for (Widget* chest : chests_) {
            if (chest) {
                chest->setVisible(true);
                chest->setTouchEnabled(true);
            }
        }
        chestAnimation_->setVisible(false);
    } else if (name == "open" + std::to_string(kOpenAllMovement)) {
        setVisible(false);
    }
}

void FanPaiLayer::onKeyReleased(int code, eng::Event* event) {
    event->stopPropagation();
    if (code == RemoteKey::Back) {
        setVisible(false);
        return;
    }
    if (code == RemoteKey::DpadCenter || code == RemoteKey::Enter) {
        if (focus_ == kOpenAllFocus) {
            // As a touch would: only while the button takes touches, so it grants once.
            if (openAll_ && openAll_->isTouchEnabled()) {
                onButtonTouch(openAll_, TouchEventType::Ended);
            }
        } else if (Widget* c = chest(focus_)) {
            chouJiang(c);
        }
    } else {
        moveFocus(code);
    }
    requestFocusView();
}

void FanPaiLayer::moveFocus(int code) {
    if (focus_ == kNoFocus) {
        return;
    }
    const bool left = code == RemoteKey::Left || code == RemoteKey::DpadLeft;
    const bool right = code == RemoteKey::Right || code == RemoteKey::DpadRight;
    const bool up = code == RemoteKey::Up || code == RemoteKey::DpadUp;
    const bool down = code == RemoteKey::Down || code == RemoteKey::DpadDown;
    // Up returns to the last chest, place 5, whatever column the focus came down from.
    if (focus_ == kOpenAllFocus) {
        if (up) {
            focus_ = kChests - 1;
        }
        return;
    }
    // With three columns, place 4 is in the lower row, column 1. Left and Right stop at the ends
    // of a row, so Right on 2 stays put. Down goes from 1 to 4 and then to the open-all place 6;
    // Up goes from 4 to 1.
    const int column = focus_ % kColumns;
    const bool topRow = focus_ < kColumns;
    if (left && column > 0) {
        --focus_;
    } else if (right && column < kColumns - 1) {
        ++focus_;
    } else if (down) {
        focus_ = topRow ? focus_ + kColumns : kOpenAllFocus;
    } else if (up && !topRow) {
        focus_ -= kColumns;
    }
}

void FanPaiLayer::requestFocusView() {
    // chest() gives null for the open-all place and for no focus, so at most one of the two frames
    // is visible.
    Widget* focusedChest = chest(focus_);
    if (chestFrame_) {
        chestFrame_->setVisible(focusedChest != nullptr);
        if (focusedChest) {
            // The frame stays under its own parent, so the chest's position is converted into that
            // parent's space.
            chestFrame_->setPosition(positionIn(focusedChest, chestFrame_->getParent()));
            chestFrame_->setLocalZOrder(focusedChest->getLocalZOrder() + 1);
        }
    }
    if (openAllFrame_) {
        openAllFrame_->setVisible(focus_ == kOpenAllFocus);
    }
}
