/*
 * Builds the achievements page and pays out its rewards. init() loads the layout, completes what
 * the player has reached and then binds each entry's background, claim button and progress label,
 * which share one index with ChengJiuData; DataManager takes that index plus one. A touch brings
 * the index in the button's tag, the confirm key takes it from the focus, and both pass through
 * onButtonTouch() to doGet(), where the reward is paid. A claim button accepts touches only while
 * its reward can be claimed, and doGet() relies on that.
 */
#include "game/rewards/ChengJiuLayer.h"

#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Text.h"
#include "game/barracks/FeedbackAni.h"
#include "game/data/ChengJiuType.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/data/NetworkHelper.h"
#include "game/rewards/ChengJiuCheck.h"

#include <algorithm>

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kSheet = "publish/ui/cjall.plist";
constexpr const char* kLayoutFile = "publish/layer_chengjiu.json";
constexpr const char* kEntryTexture = "ui_cj_bg1.png";
constexpr const char* kLockedTexture = "ui_supply_lingqu_unselect.png";
constexpr const char* kClaimableTexture = "ui_supply_btn_lingqu.png";
constexpr const char* kClaimedTexture = "ui_cj_lingqu3.png";
constexpr eng::Size kScrollBodySize(200, 640);
constexpr int kFeedbackZ = 8;
constexpr int kFeedbackReceived = 10;
constexpr int kSmallReward = 10000;
constexpr int kBigReward = 100000;
constexpr int kFirstBigReward = 8; // the ranking and all-achievements entries pay more

void setButtonTexture(Widget* widget, const char* frame) {
    // A null widget, or one that is not a button, is passed over, so callers need not check what
    // the layout gave them.
    if (auto* button = dynamic_cast<eng::ui::Button*>(widget)) {
        button->loadTextureNormal(frame);
    }
}

bool completed(int index) {
    return ChengJiuData[index].complete == 1;
}

} // namespace

eng::Scene* ChengJiuLayer::scene(int n) {
    ENG_LOG_INFO("-----------%d", n);
    ChengJiuLayer* page = create();
    // A page that failed to load gets no scene, so the caller has to expect null.
    if (!page) {
        return nullptr;
    }
    eng::Scene* s = eng::Scene::create();
    s->addChild(page);
    return s;
}

ChengJiuLayer* ChengJiuLayer::create() {
    return eng::initOrNull(new ChengJiuLayer());
}

int ChengJiuLayer::rewardOf(int index) {
    // Index 7 still pays 10000; index 8 is the first to pay 100000.
    return index >= kFirstBigReward ? kBigReward : kSmallReward;
}

std::string ChengJiuLayer::progressText(int index) {
    const int kind = index + 1;
    // Completion is all there is to show here, so it reads as 0 or 1 out of 1.
    if (kind == CHENGJIU_PAIHANG) {
        return completed(index) ? "1/1" : "0/1";
    }
    // Once completed, the text no longer follows the stored count. The 150 is written out here, so
    // a different target in the configuration has to be changed here too.
    if (kind == CHENGJIU_KILL && completed(index)) {
        return "150/150";
    }
    return std::to_string(DataManager::getChengJiu_Progress(kind)) + "/" +
           std::to_string(DataManager::getChengJiu_Target(kind));
}

bool ChengJiuLayer::init() {
    eng::Layer::init();
    // Loaded ahead of the layout, because the entries below are given their textures by frame
    // name.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    list_ = layout.bind<eng::ui::ListView>("ListView_8");
    if (Widget* body = layout.bind("Panel_2")) {
        body->setContentSize(kScrollBodySize);
        if (list_) {
            // The body has just been given another size, so the list has to be laid out again.
            list_->refreshView();
        }
    }
    // Before the entries are shown, so each shows what the player has reached by now.
    checkChengJiuReached();
    for (int i = 0; i < kEntries; ++i) {
        const std::string d = std::to_string(i + 1);
        backgrounds_[i] = layout.bind("btn_bg" + d);
        if (backgrounds_[i]) {
            // Touches are meant for the claim button alone; the background serves to show the
            // entry and its focus.
            backgrounds_[i]->setTouchEnabled(false);
            setButtonTexture(backgrounds_[i], kEntryTexture);
        }
        claimButtons_[i] = layout.bind("btn" + d);
        if (claimButtons_[i]) {
            claimButtons_[i]->addTouchEventListener(
                [this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
            // Carries the index back to doGet() when the button is touched.
            claimButtons_[i]->setTag(i);
            // Each entry starts out locked. showEntry() changes the button only for completed
            // achievements, so the others keep this state.
            claimButtons_[i]->setTouchEnabled(false);
            setButtonTexture(claimButtons_[i], kLockedTexture);
        }
        progressLabels_[i] = layout.bind<eng::ui::Text>("Label_jindu" + d);
        showEntry(i);
    }
    focus_.bind(list_, layout.bind("Panel_1"), backgrounds_, kEntries);
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

void ChengJiuLayer::showEntry(int index) {
    if (progressLabels_[index]) {
        progressLabels_[index]->setString(progressText(index));
    }
    Widget* button = claimButtons_[index];
    // Comes after the label is set, so an entry not yet completed still shows its progress.
    if (!button || !completed(index)) {
        return;
    }
    const bool claimed = ChengJiuData[index].giftTaken == 1;
    setButtonTexture(button, claimed ? kClaimedTexture : kClaimableTexture);
    button->setTouchEnabled(!claimed);
}

Widget* ChengJiuLayer::claimButton(int index) const {
    return index >= 0 && index < kEntries ? claimButtons_[index] : nullptr;
}

Widget* ChengJiuLayer::entryBackground(int index) const {
    return index >= 0 && index < kEntries ? backgrounds_[index] : nullptr;
}

eng::ui::Text* ChengJiuLayer::progressLabel(int index) const {
    return index >= 0 && index < kEntries ? progressLabels_[index] : nullptr;
}

void ChengJiuLayer::doGet(int index) {
    // This is the range check too: an index outside 0 to kEntries - 1 gives null, and the test
    // below returns before ChengJiuData is read with it.
    Widget* button = claimButton(index);
    // The flag is checked as well as the button, so no road can pay an achievement twice.
    if (!button || !button->isTouchEnabled() || ChengJiuData[index].giftTaken == 1) {
        return;
    }
    FeedbackAni* feedback = FeedbackAni::create();
    feedback->play(kFeedbackReceived);
    addChild(feedback, kFeedbackZ);
    MusicPlay::play(MUSIC_TONGYONG);
    // The gold before the flag: a crash between the two writes leaves the reward claimable
    // again rather than taken and unpaid.
    DataManager::addHeroJinbi(rewardOf(index));
    DataManager::setChengJiu_GetGift(index + 1);
    // Closes the entry at once, so a second touch or confirm stops at the test above.
    setButtonTexture(button, kClaimedTexture);
    button->setTouchEnabled(false);
    setButtonTexture(backgrounds_[index], kEntryTexture);
    // Comes last, when both the gold and the flag have been set.
    NetworkHelper::postGameData();
}

void ChengJiuLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    // The sound belongs to the press and the claim to the release. The confirm key sends only
    // Ended, so it claims without this sound.
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
    } else if (type == TouchEventType::Ended) {
        // The cast is unchecked, so the sender must be a Widget with an entry's index as its tag.
        doGet(static_cast<Widget*>(sender)->getTag());
    }
}

void ChengJiuLayer::changeItemFocus() {
    focus_.show();
}

void ChengJiuLayer::onKeyReleased(int code, eng::Event* event) {
    // Keeps the key from listeners further on, even when the page makes no use of it.
    event->stopPropagation();
    // The focus gets the key first, and only one it does not use can go on to claim. A locked or
    // claimed entry is then refused in doGet() by the button's touch flag.
    if (!focus_.onKey(code) && page_focus::held() && eng::KeyCode::isConfirm(code)) {
        if (Widget* button = claimButton(focus_.index())) {
            onButtonTouch(button, TouchEventType::Ended);
        }
    }
}
