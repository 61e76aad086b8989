/*
 * Shows coloured blocks and one player block that is moved in two separate ways. Key listeners
 * only record a direction in dx_ and dy_, and update() turns it into movement each frame, while a
 * touch runs a timed action on the same block. Confirm builds a fresh scene with the other colour
 * pair and fades to it.
 */
#include "tests/engine/demo/DemoScene.h"

#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/EventListener.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Sequence.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {
// Each row is one scheme, with the background colour first and the player block's colour second.
const Color3B kSchemes[][2] = {
    {{24, 32, 64}, {255, 196, 0}},
    {{64, 24, 32}, {0, 220, 255}},
};
constexpr float kSpeed = 240.0f; // points per second
} // namespace

DemoScene* DemoScene::create(int variant) {
    auto* s = new DemoScene();
    // Set before init(), which picks its colours with it. The remainder keeps the index inside the
    // two rows: scheme 1 asks for variant 2, which becomes 0 again.
    s->variant_ = variant % 2;
    s->init();
    s->autorelease();
    return s;
}

Sprite* DemoScene::makeBlock(float w, float h, Color3B color) {
    // A white 1×1 texture makes the scale equal to the size in points and lets the tint show as
    // the exact colour.
    Sprite* s = Sprite::createWithTexture(Texture::createSolid(1, 1, 255, 255, 255, 255));
    s->setScale(w, h);
    s->setColor(color);
    return s;
}

bool DemoScene::init() {
    Scene::init();
    const Size size = getContentSize();
    Sprite* bg = makeBlock(size.width, size.height, kSchemes[variant_][0]);
    bg->setPosition(size.width / 2, size.height / 2);
    addChild(bg, -10);

    // The channel values stay within a byte: the last block, i = 4, gets red 240 and blue 100. Its
    // way down takes 1.8 s against 1.0 s for the first, so the blocks drift out of step, and each
    // ends at the height it started from.
    for (int i = 0; i < 5; ++i) {
        Sprite* b =
            makeBlock(48, 48, {static_cast<uint8_t>(80 + i * 40), 120, static_cast<uint8_t>(220 - i * 30)});
        b->setPosition(100.0f + static_cast<float>(i) * 150.0f, 380);
        b->setRotation(static_cast<float>(i) * 15.0f);
        addChild(b, 1);
        b->runAction(Sequence::create(
            EaseSineInOut::create(MoveBy::create(1.0f + static_cast<float>(i) * 0.2f, {0, -200})),
            EaseBounceOut::create(MoveBy::create(1.0f, {0, 200}))));
    }

    player_ = makeBlock(64, 64, kSchemes[variant_][1]);
    player_->setPosition(size.width / 2, 120);
    addChild(player_, 5);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int code, Event* e) {
        if (code == KeyCode::Left || code == KeyCode::DpadLeft) {
            dx_ = -1;
        } else if (code == KeyCode::Right || code == KeyCode::DpadRight) {
            dx_ = 1;
        } else if (code == KeyCode::Up || code == KeyCode::DpadUp) {
            dy_ = 1;
        } else if (code == KeyCode::Down || code == KeyCode::DpadDown) {
            dy_ = -1;
        }
        e->stopPropagation();
    };
    keys->onKeyReleased = [this](int code, Event* e) {
        // Releasing either key of an axis stops that axis. Confirm and Back act here, on release,
        // so holding them down does not repeat them.
        if (code == KeyCode::Left || code == KeyCode::DpadLeft || code == KeyCode::Right ||
            code == KeyCode::DpadRight) {
            dx_ = 0;
        } else if (code == KeyCode::Up || code == KeyCode::DpadUp || code == KeyCode::Down ||
                   code == KeyCode::DpadDown) {
            dy_ = 0;
        } else if (code == KeyCode::Enter || code == KeyCode::DpadCenter) {
            Director::getInstance()->replaceScene(
                TransitionFade::create(1.0f, DemoScene::create(variant_ + 1)));
        } else if (code == KeyCode::Back) {
            Director::getInstance()->end();
        }
        e->stopPropagation();
    };
    addEventListener(keys);

    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event*) {
        // Drops a move still running from an earlier touch, so that two actions do not pull the
        // block to different points.
        player_->stopAllActions();
        player_->runAction(EaseSineOut::create(MoveTo::create(0.3f, t->getLocation())));
        return true;
    };
    addEventListener(touch);
    scheduleUpdate();
    return true;
}

void DemoScene::update(float dt) {
    // With no direction held the position is left alone, which lets a touch's MoveTo run
    // undisturbed.
    if (dx_ == 0 && dy_ == 0) {
        return;
    }
    const Size size = getContentSize();
    // Scaling by dt keeps the speed independent of the frame rate: at 1/60 s a step is 4 points on
    // each held axis.
    Vec2 p = player_->getPosition() + Vec2(static_cast<float>(dx_), static_cast<float>(dy_)) * (kSpeed * dt);
    // The block's centre is what is clamped, so up to half of its 64 points can pass the edge.
    p.x = std::clamp(p.x, 0.0f, size.width);
    p.y = std::clamp(p.y, 0.0f, size.height);
    player_->setPosition(p);
}
