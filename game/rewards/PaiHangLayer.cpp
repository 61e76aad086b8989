/*
 * Builds a ranking page from the stored rivals and the player's own score. getInfo does the whole
 * calculation on rows_: it loads, grows and saves the rivals, sorts, finds the player, works out
 * the rank and copies the visible rows to shown_. showUI then writes those results to the labels.
 * Opening the page changes stored data, since the rival scores and the player's last score and
 * rank are saved each time.
 */
#include "game/rewards/PaiHangLayer.h"

#include "engine/core/EventListener.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/SplashScene.h"
#include "game/data/ChengJiuType.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/SaturatingAdd.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

using eng::ui::Widget;

namespace {

constexpr const char* kSheet = "publish/ui/phall.plist";
constexpr const char* kLayoutFile = "publish/layer_paihang.json";
constexpr const char* kMyRowTexture = "ui_paihang_bg_my.png";
constexpr eng::Size kScrollBodySize(200, 560);
constexpr int kPlayerRow = PaiHangLayer::kRivals;
constexpr int kSameDayGrowthDraw = 9; // on a day already seen, only draws up to this grow
constexpr int kGrowthPerPoint = 5;
constexpr int kDriftDivisor = 5;     // unchanged power: the rank worsens by a fifth of a draw
constexpr int kPowerPerPlace = 1000; // score gained per place won
constexpr int kPlacesAboveTen = 60;  // a gain never lifts the rank past this distance from it

int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

eng::Scene* PaiHangLayer::scene(int n) {
    ENG_LOG_INFO("-----------%d", n);
    PaiHangLayer* page = create();
    if (!page) {
        return nullptr;
    }
    eng::Scene* s = eng::Scene::create();
    s->addChild(page);
    return s;
}

PaiHangLayer* PaiHangLayer::create() {
    return eng::initOrNull(new PaiHangLayer());
}

int PaiHangLayer::playerScore() {
    // Multiplies in 64 bits and then limits the result: a power of 30000000 gives 3000000000,
    // which becomes INT_MAX.
    return clampToInt(int64_t{DataManager::getHeroPower()} * 100);
}

int PaiHangLayer::getRandom() {
    // The cast truncates, so 100 needs a draw of exactly 1.
    return static_cast<int>(eng::Random::nextClosed() * 100);
}

std::string PaiHangLayer::getToday() {
    return SplashScene::getToday();
}

bool PaiHangLayer::init() {
    eng::Layer::init();
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheet);
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    list_ = layout.bind<eng::ui::ListView>("ListView_112");
    if (Widget* body = layout.bind("Panel_61")) {
        body->setContentSize(kScrollBodySize);
        if (list_) {
            list_->refreshView();
        }
    }
    for (int i = 0; i < kShown; ++i) {
        const std::string n = std::to_string(i + 1);
        scoreLabels_[i] = layout.bind<eng::ui::TextBMFont>("BitmapLabel_" + n);
        rankLabels_[i] = layout.bind<eng::ui::TextBMFont>("BitmapLabel_pm" + n);
        nameLabels_[i] = layout.bind<eng::ui::Text>("lab_" + n);
        backgrounds_[i] = layout.bind("img_bg_" + n + "_a");
    }
    focus_.bind(list_, layout.bind("Panel_113"), backgrounds_, kShown);
    getInfo();
    showUI();
    // Row 0 is first place only after the sort, so this test has to follow getInfo.
    if (myIndex_ == 0) {
        DataManager::setChengJiu_Complete(CHENGJIU_PAIHANG);
    }
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    return true;
}

void PaiHangLayer::getInfo() {
    for (int row = 0; row < kRivals; ++row) {
        rows_[row] = {DataManager::getPhScore(row + 1), DataManager::getPhName(row + 1)};
    }
    // Kept as a copy because the sort moves the row: its score finds the player again, and the
    // whole row may be needed for the last visible place.
    const PaiHangStruct player{playerScore(), phName[0]};
    rows_[kPlayerRow] = player;
    // Runs before the sort, while each row still matches its stored rival number. Saving sorted
    // rows would put scores under other rivals' names.
    updateScore();
    bubbleSort();
    myIndex_ = 0;
    while (myIndex_ < kRows - 1 && rows_[myIndex_].score != player.score) {
        ++myIndex_;
    }
    // Must see the true position, before a player below the page is moved into its last row.
    getRanking();
    if (myIndex_ > kShown - 1) {
        rows_[kShown - 1] = player;
        myIndex_ = kShown - 1;
    }
    std::copy(rows_, rows_ + kShown, shown_);
}

void PaiHangLayer::updateScore() {
    const std::string lastLogin = DataManager::getLoginDate();
    const std::string today = getToday();
    const int r = getRandom();
    ENG_LOG_INFO("-----------random=%d", r);
    if (today != lastLogin || r <= kSameDayGrowthDraw) {
        // Every second rival, from row 0 on, gains five times the draw: r = 8 adds 40 even on a
        // day already seen, while r = 60 adds 300 only when the date differs.
        for (int row = 0; row < kRivals; row += 2) {
            rows_[row].score = saturatingAdd(rows_[row].score, kGrowthPerPoint * r);
        }
    }
    for (int row = 0; row < kRivals; ++row) {
        DataManager::setPhScore(row + 1, rows_[row].score);
    }
}

void PaiHangLayer::bubbleSort() {
    bubbleSort(rows_, kRows);
}

// Each pass lifts the highest remaining score to position `pass`. The strict comparison keeps
// equal scores in their order, and a count of 0 or 1 does nothing.
void PaiHangLayer::bubbleSort(PaiHangStruct* rows, int count) {
    for (int pass = 0; pass < count - 1; ++pass) {
        for (int lower = count - 1; lower > pass; --lower) {
            if (rows[lower].score > rows[lower - 1].score) {
                std::swap(rows[lower], rows[lower - 1]);
            }
        }
    }
}

void PaiHangLayer::getRanking() {
    const int r = getRandom();
    const int score = playerScore();
    const int lastPower = DataManager::getMyPower();
    int64_t rank = DataManager::getMyRanking();
    // On the page the rank is the real position. Below it the rank is estimated from the stored
    // one: with an unchanged score, a draw of 43 costs 43 / 5 = 8 places.
    if (myIndex_ < kShown) {
        rank = myIndex_ + 1;
    } else if (score == lastPower) {
        rank += r / kDriftDivisor;
    } else {
        // getMyPower holds the score saved below, not the raw hero power. A rise of 12000 is worth
        // 12 places: rank 100 becomes 88 because 72 < 100, while rank 70 stays. A fall makes the
        // gain negative, which can worsen the rank.
        const int64_t gain = (int64_t{score} - lastPower) / kPowerPerPlace;
        if (gain + kPlacesAboveTen < rank) {
            rank -= gain;
        }
    }
    myRank_ = clampToInt(rank);
    for (int row = 0; row < kShown; ++row) {
        shownRank_[row] = row + 1;
    }
    // For a player below the page, the last visible row carries the estimated rank instead of its
    // row number.
    if (myIndex_ > kShown - 1) {
        shownRank_[kShown - 1] = myRank_;
    }
    DataManager::setMyPower(score);
    DataManager::setMyRanking(myRank_);
}

void PaiHangLayer::showUI() {
    if (auto* mine = dynamic_cast<eng::ui::ImageView*>(rowBackground(myIndex_))) {
        mine->loadTexture(kMyRowTexture, eng::ui::TextureResType::Plist);
    }
    for (int row = 0; row < kShown; ++row) {
        if (scoreLabels_[row]) {
            scoreLabels_[row]->setString(std::to_string(shown_[row].score));
        }
        if (rankLabels_[row]) {
            rankLabels_[row]->setString(std::to_string(shownRank_[row]));
        }
        if (nameLabels_[row]) {
            nameLabels_[row]->setString(shown_[row].name);
        }
    }
}

Widget* PaiHangLayer::rowBackground(int row) const {
    // A row outside the page gives null, which the dynamic_cast in showUI turns into no highlight.
    return row >= 0 && row < kShown ? backgrounds_[row] : nullptr;
}

void PaiHangLayer::changeItemFocus() {
    focus_.show();
}

void PaiHangLayer::onKeyReleased(int code, eng::Event* event) {
    event->stopPropagation();
    focus_.onKey(code);
}
