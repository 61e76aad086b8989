/*
 * Shows a panel with a title and two lines of guidance, and plays the page's part in a focus
 * handover held in the global baseSceneFocusType. A key release moves the value from 1 to 2, Up
 * moves it from 2 to 0, and update polls it to show or hide the focus frame. Because the state is
 * global, code outside the page can change it, and the frame follows at the next update.
 */
#include "game/app/StandInPage.h"

#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Scale9Sprite.h"
#include "game/app/AppGlobals.h"

namespace {

constexpr eng::Vec2 kCentre(400, 236);
constexpr eng::Size kPanelSize(460, 230);
constexpr eng::Color3B kParchment{243, 230, 196};

eng::LabelTTF* addLine(eng::Node* parent, const std::string& text, float size, float y) {
    eng::LabelTTF* label =
        eng::LabelTTF::create(text, "Arial", size, eng::Size(440, 0), eng::TextHAlignment::Center);
    label->setPosition(kCentre.x, y);
    label->setColor(kParchment);
    parent->addChild(label, 2);
    return label;
}

} // namespace

eng::Scene* StandInPage::scene(const std::string& title, const std::string& screenName) {
    eng::Scene* s = eng::Scene::create();
    // A page that fails to initialise leaves an empty scene, not a null one.
    if (StandInPage* page = create(title, screenName)) {
        s->addChild(page);
    }
    return s;
}

StandInPage* StandInPage::create(const std::string& title, const std::string& screenName) {
    auto* page = new StandInPage();
    if (!page->init(title, screenName)) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool StandInPage::init(const std::string& title, const std::string& screenName) {
    eng::Layer::init();
    screenName_ = screenName;
    if (auto* panel =
            eng::Scale9Sprite::createWithSpriteFrameName("ui_all_panel.png", eng::Rect(20, 20, 80, 80))) {
        panel->setContentSize(kPanelSize);
        panel->setPosition(kCentre);
        addChild(panel, 1);
    }
    focusFrame_ =
        eng::Scale9Sprite::createWithSpriteFrameName("ui_tv_focus7.png", eng::Rect(28, 28, 123, 25));
    if (focusFrame_) {
        // Slightly larger than the panel, 475 by 240 around 460 by 230, so it reaches 7.5 units
        // past the sides and 5 past the top and bottom.
        focusFrame_->setContentSize(eng::Size(kPanelSize.width + 15, kPanelSize.height + 10));
        focusFrame_->setPosition(kCentre);
        focusFrame_->setVisible(false);
        addChild(focusFrame_, 3);
    }
    addLine(this, title, 40, kCentre.y + 56);
    addLine(this, "这个页面还在制作中", 24, kCentre.y);
    addLine(this, "下键：进入页面　　上键：回到标签栏", 20, kCentre.y - 60);
    ENG_LOG_INFO("stand-in for %s", screenName.c_str());

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, eng::Event* e) { onKeyReleased(code, e); };
    addEventListener(keys);
    scheduleUpdate();
    return true;
}

void StandInPage::update(float) {
    if (focusFrame_) {
        focusFrame_->setVisible(showsFocus());
    }
}

bool StandInPage::showsFocus() const {
    return baseSceneFocusType == 2;
}

void StandInPage::onKeyReleased(int code, eng::Event* event) {
    // Stopped before any test, so a key the page has no use for is held back as well.
    event->stopPropagation();
    if (baseSceneFocusType == 1) {
        baseSceneFocusType = 2; // the key that handed the focus over
        // Returning here keeps one release from doing two steps: an Up arriving at 1 would
        // otherwise take the focus and give it straight back.
        return;
    }
    if (baseSceneFocusType == 2 && (code == eng::KeyCode::Up || code == eng::KeyCode::DpadUp)) {
        baseSceneFocusType = 0;
    }
}
