/*
 * Builds the briefing panel for the task picked by the globals flashScene and currentLevel, and
 * reacts to its buttons. init() loads the layout, fills its widgets by name, then starts the slide
 * and, if a doubling item is held, the power count. Touches are told apart by widget tag: two of
 * them close the panel through hide(), the others grant packs and leave it open.
 */
#include "game/app/GuanInfoLayer.h"

#include "engine/core/EaseActions.h"
#include "engine/core/InitOrNull.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/AppGlobals.h"
#include "game/app/BriefingBonus.h"
#include "game/barracks/Grants.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"

#include <algorithm>
#include <array>
#include <string>

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

constexpr const char* kLayoutFile = "publish/layer_guan_xinxi.json";
constexpr const char* kGiftSparkle = "armature/particle_baoxiangfx_1.plist";
constexpr int kSparkleZ = 88;
constexpr float kSlideSeconds = 0.2f;
constexpr int kPortraits = 4;

// A label the layout does not have is skipped, so one missing name does not stop the rest of the
// briefing.
void setText(const eng::ui::ScreenLayout& layout, const std::string& name, const std::string& text) {
    if (auto* label = layout.bind<eng::ui::Text>(name)) {
        label->setString(text);
    }
}

} // namespace

GuanInfoLayer* GuanInfoLayer::create() {
    return eng::initOrNull(new GuanInfoLayer());
}

bool GuanInfoLayer::init() {
    eng::Layer::init();
    eng::ui::ScreenLayout layout;
    if (!layout.load(this, kLayoutFile, kLayoutTag)) {
        return false;
    }
    // The briefing leaves the map's task buttons around it to the touches.
    layout.widgets()->setTouchEnabled(false);
    panelRoot_ = layout.bind("Panel_Root");
    for (const char* name : {"btn_tuichu", "btn_jinru", "btn_libao1", "btn_libao2", "btn_tszl"}) {
        if (Widget* button = layout.bind(name)) {
            // One handler serves all five buttons; the tag tells it which was touched, so the tags
            // in the layout must match the constants of the class.
            button->addTouchEventListener([this](eng::Ref* s, TouchEventType t) { onButtonTouch(s, t); });
        }
    }

    // Guards the lookup in TaskData; for a pair outside the table the text labels keep what the
    // layout gave them.
    const bool taskExists =
        flashScene >= 0 && flashScene < kSceneCount && currentLevel >= 0 && currentLevel < kTasksPerScene;
    if (taskExists) {
        const TaskRecord& task = TaskData[flashScene][currentLevel];
        setText(layout, "Label_biaoti", task.BIAOTI);
        setText(layout, "Label_miaoshu", task.BIAOTISHUOMING);
        setText(layout, "Label_gqrw1", task.SHUOMING);
        setText(layout, "Label_gqrw2", task.SHUOMING1);
        setText(layout, "Label_gqrw3", task.SHUOMING2);
    }
    powerLabel_ = layout.bind<eng::ui::TextBMFont>("BitmapLabel_wofang");
    showPower(powerLabel_);
    if (auto* enemy = layout.bind<eng::ui::TextBMFont>("BitmapLabel_guizi")) {
        enemy->setString(std::to_string(DataManager::getEnemyPower(flashScene, currentLevel)));
    }
    const std::array<int, 4> kinds = DataManager::getEnemyTypeInTask(flashScene, currentLevel);
    for (int k = 0; k < kPortraits; ++k) {
        // Widget names count from 1 and the array from 0: kinds[0] goes to img_gz1 and kinds[3] to
        // img_gz4.
        if (auto* portrait = layout.bind<eng::ui::ImageView>("img_gz" + std::to_string(k + 1))) {
            portrait->loadTexture(enemyPNG(kinds[static_cast<size_t>(k)]), eng::ui::TextureResType::Plist);
        }
    }
    for (int k = 0; k < kStarsPerTask; ++k) {
        if (Widget* star = layout.bind("img_star" + std::to_string(k + 1))) {
            // Each star is set either way, so the result does not depend on how the layout left
            // it. Only the value 1 shows it.
            star->setVisible(DataManager::getGuanKaStar(flashScene, currentLevel, k) == 1);
        }
    }
    // The sparkles ride on the sliding panel, so they stay on their gift buttons.
    for (const char* gift : {"btn_libao1", "btn_libao2"}) {
        Widget* button = layout.bind(gift);
        eng::Node* holder = button ? button->getParent() : nullptr;
        if (eng::ParticleSystem* sparkle = holder ? eng::ParticleSystem::create(kGiftSparkle) : nullptr) {
            // Sparkle and button share a parent, so the button's position can be used without
            // conversion.
            sparkle->setPosition(button->getPosition());
            holder->addChild(sparkle, kSparkleZ);
        }
    }

    if (panelRoot_) {
        // The target is (0, 0) in the parent's space; the start is wherever the layout placed the
        // panel.
        panelRoot_->runAction(
            eng::EaseBackInOut::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, 0))));
    }
    // Has to follow the binding of powerLabel_ above, as magicShow() passes that label on.
    if (DataManager::getShuangBeiDaoJu() > 0) {
        magicShow();
    }
    return true;
}

// Several kinds share one portrait: 13, 15, 23 and 25 all give ui_gxxx_btn1.png. The default makes
// sure that every number yields a name, so init() can pass the result straight to loadTexture().
const char* GuanInfoLayer::enemyPNG(int npcType) {
    switch (npcType) {
    case 12:
    case 22:
        return "ui_gxxx_btn3.png";
    case 13:
    case 23:
    case 15:
    case 25:
        return "ui_gxxx_btn1.png";
    case 14:
    case 24:
        return "ui_gxxx_btn4.png";
    case 51:
        return "ui_gxxx_btn5.png";
    case 52:
        return "ui_gxxx_btn6.png";
    case 53:
        return "ui_gxxx_btn7.png";
    default: // 11, 21, an empty slot and any other kind
        return "ui_gxxx_btn2.png";
    }
}

void GuanInfoLayer::magicShow() {
    countToDoublePower(powerLabel_);
}

void GuanInfoLayer::hide(bool start) {
    // Set before the panel disappears, so whoever notices that it is hidden already reads the
    // right choice. The layer only hides and does not remove itself, which keeps the button alive
    // while its own touch is still being handled.
    startChosen_ = start;
    setVisible(false);
}

void GuanInfoLayer::onButtonTouch(eng::Ref* sender, TouchEventType type) {
    // The press only makes the sound; the action waits for the release, so a touch that ends as
    // cancelled does nothing.
    if (type == TouchEventType::Began) {
        MusicPlay::play(MUSIC_UI);
        return;
    }
    if (type != TouchEventType::Ended) {
        return;
    }
    // The cast relies on init() attaching this handler to widgets alone; another kind of sender
    // would be misread.
    switch (static_cast<Widget*>(sender)->getTag()) {
    case kEnterTag:
        hide(true);
        break;
    case kExitTag:
        hide(false);
        break;
    case kFirstGiftTag:
        grantPack(Pack::Troops);
        break;
    case kSecondGiftTag:
        grantPack(Pack::Skills);
        break;
    case kPowerUpTag:
        // Takes the label as well, unlike the two gift packs, because this grant concerns the
        // power shown there.
        grantPowerPack(powerLabel_);
        break;
    default:
        break;
    }
}
