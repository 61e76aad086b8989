/*
 * Builds the store page from its layout and grants a pack on a touch or on the remote's confirm.
 * Both inputs end in onButtonTouch, which turns the button's tag into the pack number that doBuy
 * grants before it uploads the save data. Keys act only while page_focus says this page holds the
 * focus and focus_ names a pack. The global inStore is set during init and cleared by the
 * destructor.
 */
#include "game/barracks/StoreLayer.h"

#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ScreenLayout.h"
#include "game/app/PageFocus.h"
#include "game/barracks/BarracksGlobals.h"
#include "game/barracks/Grants.h"
#include "game/data/MusicPlay.h"
#include "game/data/NetworkHelper.h"

#include <string>

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kSheet = "publish/ui/ui_shop.plist";
constexpr const char* kLayoutFile = "publish/layer_shop.json";
constexpr int kSuitPack = 3;
constexpr int kFrameZ = 10; // above the pack's card
// Button n − 1 grants pack n − 1.
constexpr Pack kPackOf[StoreLayer::kPacks] = {Pack::Weapons, Pack::Troops, Pack::Skills,
                                              Pack::Suits,   Pack::Items,  Pack::Supply};

} // namespace

eng::Scene* StoreLayer::scene(int n) {
    ENG_LOG_INFO("-----------%d", n);
    StoreLayer* store = create();
    if (!store) {
        return nullptr;
    }
    eng::Scene* s = eng::Scene::create();
    s->addChild(store);
    return s;
}

StoreLayer* StoreLayer::create() {
    return eng::initOrNull(new StoreLayer());
}

StoreLayer::~StoreLayer() {
    inStore = 0;
}

bool StoreLayer::init() {
    eng::Layer::init();
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    inStore = 1;
    for (int i = 0; i < kPacks; ++i) {
        // Layout names count from 1, arrays and tags from 0: i = 2 binds btn_3_lingqu and gives it
        // tag 2.
        const std::string n = std::to_string(i + 1);
        buttons_[i] = layout.bind("btn_" + n + "_lingqu");
        if (buttons_[i]) {
            buttons_[i]->setTag(i);
            buttons_[i]->addTouchEventListener(
                [this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
        Widget* background = layout.bind("img_bg_" + n);
        if (Widget* panel = layout.bind("Panel_" + n)) {
            // The frame is made from the panel but placed on the background; without a panel the
            // slot keeps its default frame.
            frames_[i] = FocusFrame::stretchable(panel, kFrameZ);
            frames_[i].placeOn(background);
        }
    }
    focus_ = kNoFocus;
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

Widget* StoreLayer::packButton(int index) const {
    return index >= 0 && index < kPacks ? buttons_[index] : nullptr;
}

const FocusFrame& StoreLayer::focusFrame(int index) const {
    // The function returns a reference, so an index such as kNoFocus needs an object that outlives
    // the call.
    static const FocusFrame none;
    return index >= 0 && index < kPacks ? frames_[index] : none;
}

void StoreLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
    } else if (type == TouchEventType::Ended) {
        // Tag 3 becomes pack 4, which doBuy looks up as kPackOf[3], the suits.
        doBuy(static_cast<Widget*>(sender)->getTag() + 1);
    }
}

void StoreLayer::doBuy(int n) {
    if (n < 1 || n > kPacks) {
        return;
    }
    grantPack(kPackOf[n - 1]);
    NetworkHelper::postGameData();
}

void StoreLayer::onFocusGet(int index) {
    focusFrame(index).setVisible(true);
}

void StoreLayer::onFocusLoss(int index) {
    focusFrame(index).setVisible(false);
}

void StoreLayer::moveFocus(int to) {
    // The old frame is hidden while focus_ still names it. Either index may be kNoFocus, which
    // reaches the default frame instead of the array.
    onFocusLoss(focus_);
    focus_ = to;
    onFocusGet(focus_);
}

void StoreLayer::onKeyReleased(int code, eng::Event* event) {
    event->stopPropagation();
    if (page_focus::take()) {
        moveFocus(0); // the key that handed the focus over does nothing more
        return;
    }
    if (!page_focus::held() || focus_ == kNoFocus) {
        return;
    }
    // Focus 3 is the right-hand pack of the second row: Left goes to 2, Down to 5, Up to 1, and
    // Right is stopped by the column check.
    const int column = focus_ % kColumns;
    if (eng::KeyCode::isLeft(code) && column > 0) {
        moveFocus(focus_ - 1);
    } else if (eng::KeyCode::isRight(code) && column < kColumns - 1) {
        moveFocus(focus_ + 1);
    } else if (eng::KeyCode::isDown(code) && focus_ + kColumns < kPacks) {
        moveFocus(focus_ + kColumns);
    } else if (eng::KeyCode::isUp(code)) {
        if (focus_ >= kColumns) {
            moveFocus(focus_ - kColumns);
        } else {
            moveFocus(kNoFocus);
            page_focus::giveBack();
        }
    } else if (eng::KeyCode::isConfirm(code)) {
        if (focus_ == kSuitPack) {
            ENG_LOG_INFO("Store taozhuang click");
        }
        if (Widget* button = packButton(focus_)) {
            // Only the Ended half of a touch is sent, so a confirm grants the pack without the
            // sound that Began plays.
            onButtonTouch(button, TouchEventType::Ended);
        }
    }
}
