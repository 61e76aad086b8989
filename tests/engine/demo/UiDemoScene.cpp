/*
 * Generates its pictures in memory, describes its widgets as a JSON string and lets the scene
 * reader build them. The frames have to be registered first, because the layout refers to them by
 * name. init() then looks the widgets up by name and adds the focus frame and the sweep on top.
 * Keys and touches meet in onButtonTouch(), while focus_ is the one piece of state that says which
 * button the keys act on.
 */
#include "tests/engine/demo/UiDemoScene.h"

#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Log.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

using namespace eng;

namespace {

// The grid's shape is used by the titles, the generated layout and the focus arithmetic alike.
// Titles run row by row, so a title's index is also its button's number.
constexpr int kColumns = 3;
constexpr int kRows = 2;
const char* const kTitles[kColumns * kRows] = {"开始", "设置", "商店", "成就", "排行", "帮助"};
// The sweep loses 100 / 3 percent a second, about 0.56 in a step of 1/60 s.
constexpr float kSweepSeconds = 3.0f;

// The demo draws its own pictures, so it needs no sheet of the game's art.
Image makeImage(int w, int h, const auto& pixel) {
    Image img;
    img.width = w;
    img.height = h;
    // Four bytes a pixel, rows packed without padding. The sizes are widened before multiplying,
    // so the product is not computed in int.
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4B c = pixel(x, y);
            uint8_t* p = img.rgba.data() +
                         (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return img;
}

// Gives the picture a texture of its own and files it in the shared frame cache under the name
// that the layout and the sprites ask for.
void addFrame(const std::string& name, Image image) {
    SpriteFrameCache::instance().addSpriteFrame(
        SpriteFrame::create(Texture::createFromImage(std::move(image))), name);
}

void addDemoFrames() {
    auto panel = [](Color4B fill, Color4B edge) {
        // The inner lambda captures the colours by value because it is returned and outlives the
        // outer call's parameters. Its limits fit a 140×56 picture only: 137 and 53 leave a border
        // 3 pixels wide on the far sides.
        return [fill, edge](int x, int y) {
            const bool border = x < 3 || y < 3 || x >= 137 || y >= 53;
            return border ? edge : fill;
        };
    };
    addFrame("uidemo_btn.png", makeImage(140, 56, panel({36, 74, 160, 255}, {120, 170, 255, 255})));
    addFrame("uidemo_btn_down.png", makeImage(140, 56, panel({20, 40, 96, 255}, {80, 120, 200, 255})));
    addFrame("uidemo_focus.png", makeImage(48, 48, [](int x, int y) {
                 // A ring 6 pixels wide with a clear middle, so the button stays visible through
                 // the focus frame.
                 const bool ring = x < 6 || y < 6 || x >= 42 || y >= 42;
                 return ring ? Color4B{255, 210, 40, 255} : Color4B{0, 0, 0, 0};
             }));
    addFrame("uidemo_disc.png", makeImage(96, 96, [](int x, int y) {
                 // 47.5 is the middle of pixels 0 to 95, which keeps the disc symmetrical. The
                 // icon below uses the same circle, so the half-transparent disc covers it
                 // exactly.
                 const float dx = static_cast<float>(x) - 47.5f, dy = static_cast<float>(y) - 47.5f;
                 return std::sqrt(dx * dx + dy * dy) <= 46.0f ? Color4B{0, 0, 0, 170} : Color4B{0, 0, 0, 0};
             }));
    addFrame(
        "uidemo_icon.png", makeImage(96, 96, [](int x, int y) {
            const float dx = static_cast<float>(x) - 47.5f, dy = static_cast<float>(y) - 47.5f;
            return std::sqrt(dx * dx + dy * dy) <= 46.0f ? Color4B{230, 90, 40, 255} : Color4B{0, 0, 0, 0};
        }));
}

// Places the button in the grid, with y falling as the row grows because the origin is at the
// bottom. Index 4 is column 1, row 1, and lands at (340, 240). The name it writes, "btn_4", is
// what init() searches for.
std::string buttonJson(int index) {
    const int col = index % kColumns, row = index / kColumns;
    const int x = 170 + col * 170, y = 330 - row * 90;
    return R"({"type":"Button","name":"btn_)" + std::to_string(index) + R"(","tag":)" +
           std::to_string(index) + R"(,"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
           R"(,"width":140,"height":56,"normal":"uidemo_btn.png","pressed":"uidemo_btn_down.png",)" +
           R"("text":")" + kTitles[index] + R"(","fontSize":24,"textColor":[255,255,255]})";
}

std::string layoutJson() {
    std::string buttons;
    for (int i = 0; i < kColumns * kRows; ++i) {
        // The comma goes before each button except the first, as JSON allows none after the last.
        buttons += (i ? "," : "") + buttonJson(i);
    }
    // Tag 10003 and the names btn_*, Label_status and img_icon are looked up by init(), so a
    // change here needs the same change there. In a raw string the \n in the paragraph stays as
    // two characters, and it is the JSON parser that turns it into a line break.
    return R"({"type":"Node","name":"layer_uidemo","width":800,"height":480,"children":[
      {"type":"Node","name":"ui","tag":10003,"width":800,"height":480,"components":{"GUIComponent":
        {"type":"Panel","name":"Panel_Root","width":800,"height":480,"bgColor":[18,24,44],"bgOpacity":255,
         "children":[
          {"type":"Text","name":"Label_title","x":400,"y":440,"text":"界面演示：方向键移动焦点，确认键按下",
           "fontSize":26,"color":[255,230,140]},
          )" +
           buttons + R"(,
          {"type":"Text","name":"Label_intro","x":120,"y":170,"anchorX":0,"anchorY":1,"boxWidth":420,
           "boxHeight":120,"fontSize":20,"color":[220,230,255],
           "text":"这是一段较长的中文说明文字，用来展示文本框内的自动换行。\n第二段从新的一行开始，English words wrap at spaces."},
          {"type":"Text","name":"Label_status","x":120,"y":40,"anchorX":0,"anchorY":0.5,"text":"按下：无",
           "fontSize":20,"color":[160,255,160]},
          {"type":"ImageView","name":"img_icon","x":660,"y":110,"frame":"uidemo_icon.png"}
        ]}}}]})";
}

} // namespace

UiDemoScene* UiDemoScene::create() {
    auto* s = new UiDemoScene();
    s->init();
    s->autorelease();
    return s;
}

bool UiDemoScene::init() {
    Scene::init();
    addDemoFrames();
    Node* layout = ui::SceneReader::createNodeWithJson(layoutJson(), "ui demo");
    if (!layout) {
        return false;
    }
    addChild(layout);
    root_ = ui::SceneReader::getGUIComponent(layout->getChildByTag(10003));
    for (int i = 0; i < kColumns * kRows; ++i) {
        // The cast gives null both for a missing widget and for one of another type, so either
        // stops the setup with an error.
        auto* b = dynamic_cast<ui::Button*>(ui::Helper::seekWidgetByName(root_, "btn_" + std::to_string(i)));
        if (!b) {
            ENG_LOG_ERROR("ui demo: button %d missing", i);
            return false;
        }
        b->addTouchEventListener(
            [this](Ref* sender, ui::TouchEventType type) { onButtonTouch(sender, type); });
        // Pushed in index order, so buttons_[i] is "btn_i" and focus_ can be used as an index
        // directly.
        buttons_.push_back(b);
    }
    status_ = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(root_, "Label_status"));

    // The inner rectangle leaves 12-pixel corners. They hold the 6-pixel ring whole, so it keeps
    // its thickness when the frame is stretched to a button's size.
    focusFrame_ = Scale9Sprite::createWithSpriteFrameName("uidemo_focus.png", Rect(12, 12, 24, 24));
    root_->addChild(focusFrame_, 10);
    // Needs both buttons_ and focusFrame_ filled in, hence its place after them.
    placeFocusFrame();

    ui::Widget* icon = ui::Helper::seekWidgetByName(root_, "img_icon");
    sweep_ = ProgressTimer::create(Sprite::createWithSpriteFrameName("uidemo_disc.png"));
    // The icon's position can be copied as it is because both are placed under root_, and the
    // z-order one higher draws the disc over the icon.
    sweep_->setPosition(icon->getPosition());
    sweep_->setPercentage(100);
    sweep_->setName("uidemo_sweep");
    root_->addChild(sweep_, icon->getLocalZOrder() + 1);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, Event* e) {
        switch (code) {
        case KeyCode::Left:
        case KeyCode::DpadLeft:
            moveFocus(-1, 0);
            break;
        case KeyCode::Right:
        case KeyCode::DpadRight:
            moveFocus(1, 0);
            break;
        case KeyCode::Up:
        case KeyCode::DpadUp:
            // Rows are counted downwards from the top, so up is -1 here.
            moveFocus(0, -1);
            break;
        case KeyCode::Down:
        case KeyCode::DpadDown:
            moveFocus(0, 1);
            break;
        case KeyCode::Enter:
        case KeyCode::DpadCenter:
            // Confirm acts as a touch ended on the focused button, as the screens do.
            onButtonTouch(focusedButton(), ui::TouchEventType::Ended);
            break;
        default:
            // Keys the scene does not use skip stopPropagation() and remain available to other
            // listeners.
            return;
        }
        e->stopPropagation();
    };
    addEventListener(keys);
    scheduleUpdate();
    return true;
}

ui::Button* UiDemoScene::focusedButton() const {
    return buttons_.empty() ? nullptr : buttons_[static_cast<size_t>(focus_)];
}

void UiDemoScene::moveFocus(int dx, int dy) {
    // Adding the count before the remainder keeps it from going negative when moving left or up.
    // From button 3, left gives (0 - 1 + 3) % 3 = 2 in row 1, which is button 5. Each axis wraps
    // within its own row or column.
    const int col = (focus_ % kColumns + dx + kColumns) % kColumns;
    const int row = (focus_ / kColumns + dy + kRows) % kRows;
    focus_ = row * kColumns + col;
    placeFocusFrame();
}

// Called after each change of focus_ and once from init(). The size comes from the button, so a
// 140×56 button gets a 155×66 frame.
void UiDemoScene::placeFocusFrame() {
    ui::Button* b = focusedButton();
    if (!b || !focusFrame_) {
        return;
    }
    // The frame sits at the button's position, 15 wider and 10 taller than the button.
    focusFrame_->setPosition(b->getPosition());
    focusFrame_->setPreferredSize(Size(b->getSize().width + 15, b->getSize().height + 10));
}

void UiDemoScene::onButtonTouch(Ref* sender, ui::TouchEventType type) {
    // The static cast holds because the listeners are attached to buttons alone and the confirm
    // key passes the focused button.
    auto* b = static_cast<ui::Button*>(sender);
    if (type == ui::TouchEventType::Began) {
        b->setScale(1.1f);
    } else if (type == ui::TouchEventType::Ended || type == ui::TouchEventType::Cancelled) {
        // A cancelled touch restores the size as well, but only an ended one goes on to change the
        // status line. The confirm key arrives with no Began before it, so this is then a harmless
        // repeat.
        b->setScale(1.0f);
    }
    if (type == ui::TouchEventType::Ended && status_) {
        status_->setString(std::string("按下：") + b->getTitleText());
    }
}

void UiDemoScene::update(float dt) {
    // The sweep empties over a few seconds and starts again full, as a cooldown does.
    float p = sweep_->getPercentage() - 100.0f * dt / kSweepSeconds;
    // Any amount below zero is dropped, so each round starts at exactly 100.
    if (p <= 0.0f) {
        p = 100.0f;
    }
    sweep_->setPercentage(p);
}
