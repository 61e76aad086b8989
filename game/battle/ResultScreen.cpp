/*
 * Stateless helpers that read the battle's outcome from DataManager and write it into widgets the
 * caller owns. Missing widgets are skipped. The experience bar keeps its progress in the widget
 * itself, so its function has to be called repeatedly to fill it.
 */
#include "game/battle/ResultScreen.h"

#include "engine/core/EaseActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScreenLayout.h"
#include "game/data/DataManager.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kTreasurePictures[] = {"ui_by_dj1.png",   "ui_by_dj2.png",    "ui_by_dj3.png",
                                             "ui_by_dj4.png",   "ui_by_tz_wh1.png", "ui_by_tz_tz1.png",
                                             "ui_by_tz_zs2.png"};
constexpr const char* kTreasureImages[] = {"img_huode1", "img_huode2", "img_huode3", "img_huode4"};
constexpr float kSlideSeconds = 0.2f;

} // namespace

namespace ResultScreen {

// Kinds count from 1, the array from 0: kind 5 takes index 4, "ui_by_tz_wh1.png", while 0 or 8
// falls back to index 0.
const char* baowuPNG(int kind) {
    if (kind < 1 || kind > static_cast<int>(std::size(kTreasurePictures))) {
        return kTreasurePictures[0];
    }
    return kTreasurePictures[kind - 1];
}

void showTreasureRow(const eng::ui::ScreenLayout& layout, const char* background, const char* caption) {
    const std::array<int, 4> kinds = DataManager::getBaoWuTypeInTask();
    size_t found = 0;
    // The same index serves the names and the kinds, so both must keep four entries. A kind of 0
    // leaves its own slot hidden.
    for (size_t i = 0; i < std::size(kTreasureImages); ++i) {
        auto* image = layout.bind<eng::ui::ImageView>(kTreasureImages[i]);
        if (!image) {
            continue;
        }
        image->setVisible(false);
        if (kinds[i] != 0) {
            image->loadTexture(baowuPNG(kinds[i]), eng::ui::TextureResType::Plist);
            image->setVisible(true);
            found += 1;
        }
    }
    if (found == 0) {
        for (const char* name : {background, caption}) {
            if (eng::ui::Widget* w = layout.bind(name)) {
                w->setVisible(false);
            }
        }
    }
}

void updateJinyanBar(eng::ui::LoadingBar* bar) {
    if (!bar) {
        return;
    }
    // A level without a threshold (a broken table) shows no share rather than dividing by it.
    const int64_t next = DataManager::getNextHeroLvExp();
    // Widened to 64 bits before the multiplication, which could overflow an int. With 30 of 80
    // points the share is 3000 / 80 = 37, and the bar gains one per call until it reaches 37; it
    // is never moved back.
    const int64_t share = next > 0 ? int64_t{DataManager::getHeroExp()} * 100 / next : 0;
    if (bar->getPercent() < static_cast<float>(share)) {
        bar->setPercent(bar->getPercent() + 1);
    }
}

void slideIn(eng::ui::Widget* root) {
    if (root) {
        root->runAction(eng::EaseBackInOut::create(eng::MoveTo::create(kSlideSeconds, {0, 0})));
    }
}

} // namespace ResultScreen
