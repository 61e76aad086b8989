/*
 * Plays a run for a tool by deciding before each frame whether that frame may run. configure()
 * hooks beforeFrame() and takeShot() into the run; beforeFrame() first spends the frames still
 * owed to the last command, then answers it, and only then reads lines until command() accepts one
 * that needs a frame. framesLeft_, releaseNext_ and bot_ carry a command over its later frames,
 * while shot_ and shotTaken_ carry a screenshot from request to answer. ui() stands apart from
 * that state: it walks the live node tree through a Collector and returns a JSON picture of it.
 */
#include "game/app/ControlDriver.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/app/AppGlobals.h"
#include "game/app/Bot.h"
#include "game/app/MapScene.h"
#include "game/app/StateSections.h"
#include "game/app/StateWriter.h"
#include "game/barracks/BaseButton.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/FightScene.h"
#include "game/platform/HostPanel.h"
#include "game/rewards/UIGuideLayer.h"

#include <algorithm>
#include <filesystem>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <vector>

using nlohmann::json;

namespace {

// The pictures that mark the remote's focus on the screens.
constexpr const char* kFocusFrames[] = {
    "ui_tv_focus1.png",     "ui_tv_focus2.png",
    "ui_tv_focus3.png",     "ui_tv_focus4.png",
    "ui_tv_focus5.png",     "ui_tv_focus7.png",
    "ui_tv_focus9.png",     "ui_tv_focus21.png",
    "ui_hub_tab_focus.png", "ui_supply_yongbing_select.png",
};

// Gives the upright world-space rectangle around a node. All four corners are converted because a
// flipped, scaled or rotated node may not keep its lower-left corner lowest: if (0, 0) lands at x
// = 300 and (100, 0) at x = 200, the box has x = 200 and w = 100.
json box(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const eng::Vec2 corner :
         {eng::Vec2(0, 0), eng::Vec2(s.width, 0), eng::Vec2(0, s.height), eng::Vec2(s.width, s.height)}) {
        const eng::Vec2 w = node->convertToWorldSpace(corner);
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {{"x", minX}, {"y", minY}, {"w", maxX - minX}, {"h", maxY - minY}};
}

// Finds the picture a node shows, or null for a node of none of these four kinds. A button is
// asked for its normal picture, so its pressed look does not count.
const eng::SpriteFrame* frameDrawnBy(const eng::Node* node) {
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
        return sprite->getSpriteFrame();
    }
    if (auto* nine = dynamic_cast<const eng::Scale9Sprite*>(node)) {
        return nine->getSpriteFrame();
    }
    if (auto* image = dynamic_cast<const eng::ui::ImageView*>(node)) {
        return image->getSpriteFrame();
    }
    if (auto* button = dynamic_cast<const eng::ui::Button*>(node)) {
        return button->getNormalSpriteFrame();
    }
    return nullptr;
}

// Gathers the lists of one ui() answer. It is built anew for each answer, so the focus pictures
// are looked up in the frame cache as it stands at that moment; names the cache does not give are
// skipped.
struct Collector {
    std::vector<const eng::SpriteFrame*> focusFrames;
    json buttons = json::array();
    json images = json::array();
    json focus = json::array();
    json panels = json::array();

    Collector() {
        for (const char* name : kFocusFrames) {
            if (const eng::SpriteFrame* f = eng::SpriteFrameCache::instance().getSpriteFrameByName(name)) {
                focusFrames.push_back(f);
            }
        }
    }

    // Visits a node and then its children, depth first. `layer` is the label put on everything
    // found below, and `opacity` is what the ancestors leave of 255.
    void walk(const eng::Node* node, const std::string& layer, int opacity) {
        // Returning here skips the whole subtree, since children of a hidden node are not drawn
        // even when their own flag says visible.
        if (!node->isVisible()) {
            return;
        }
        // Opacity multiplies down the tree in whole numbers: 128 under 128 gives 128 * 128 / 255 =
        // 64. Once the product falls to 0 nothing below can show, so the subtree is dropped.
        opacity = opacity * node->getOpacity() / 255;
        if (opacity == 0) {
            return;
        }
        const auto* button = dynamic_cast<const eng::ui::Button*>(node);
        const auto* baseButton = dynamic_cast<const BaseButton*>(node);
        const eng::SpriteFrame* drawn = frameDrawnBy(node);
        // Compares pointers, not names: a node counts as a focus frame only when it draws the very
        // SpriteFrame object the cache returned.
        const bool frame =
            drawn && std::find(focusFrames.begin(), focusFrames.end(), drawn) != focusFrames.end();
        // Tested before the button case, so that a focus frame built as a button is reported as
        // focus and not as something to press.
        if (frame) {
            // Some screens draw their focus frame as a button of the layout.
            json b = box(node);
            b["layer"] = layer;
            focus.push_back(b);
        } else if (button || baseButton) {
            json b = box(node);
            b["name"] = node->getName();
            b["tag"] = node->getTag();
            b["layer"] = layer;
            b["touchable"] = button ? button->isTouchEnabled() : baseButton->isTouchEnabled();
            // Which picture it shows, so that a tool sees an entry of a list change as it is
            // selected: where the picture lies in its texture.
            if (drawn) {
                // The texture position in whole units as "x,y", for example "512,64". Two states
                // of an entry that use different parts of a sheet thus give different strings.
                b["picture"] = std::to_string(static_cast<int>(drawn->getRect().origin.x)) + "," +
                               std::to_string(static_cast<int>(drawn->getRect().origin.y));
            }
            buttons.push_back(b);
        }
        // Not an else branch: a named image that draws a focus picture appears in both lists.
        // Images without a name are left out.
        if (dynamic_cast<const eng::ui::ImageView*>(node) && !node->getName().empty()) {
            json b = box(node);
            b["name"] = node->getName();
            b["layer"] = layer;
            images.push_back(b);
        }
        for (const eng::Node* child : node->getChildren()) {
            walk(child, layer, opacity);
        }
    }
};

} // namespace

ControlDriver::ControlDriver(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

ControlDriver::~ControlDriver() = default;

void ControlDriver::configure(eng::RunOptions& run) {
    // Both hooks capture this driver by pointer, so it must stay alive for as long as the run may
    // call them.
    run.beforeFrame = [this] { return beforeFrame(); };
    run.screenshotRequest = [this] { return takeShot(); };
}

json ControlDriver::ui() {
    Collector c;
    const std::vector<eng::Node*> popupNodes = openPopups();
    // The battle opens its popups and its HUD beside itself in its scene rather than inside it.
    eng::Node* screen = runningScreen();
    // Without a running screen, or with one that has no parent, there are no siblings to look at
    // and this step is skipped.
    if (eng::Node* scene = screen ? screen->getParent() : nullptr) {
        scene->sortAllChildren();
        for (eng::Node* sibling : scene->getChildren()) {
            // The screen itself is left to the loop below, which labels its widgets and its popups
            // apart.
            if (sibling != screen && sibling->isVisible() && dynamic_cast<eng::Layer*>(sibling)) {
                c.walk(sibling, classNameOf(sibling), 255);
            }
        }
    }
    for (eng::Node* owner : {runningScreen(), topScreen()}) {
        if (!owner) {
            continue;
        }
        const std::string name = classNameOf(owner);
        owner->sortAllChildren();
        // The walk starts at the children, so the owner's own visibility has to be checked here
        // and its own opacity passed on as the starting value; walk() would never see either.
        if (!owner->isVisible()) {
            continue;
        }
        for (const eng::Node* child : owner->getChildren()) {
            // A layer above the screen's own widgets is a popup: its buttons are its own.
            const bool popup = dynamic_cast<const eng::Layer*>(child) != nullptr;
            c.walk(child, popup ? classNameOf(child) : name, owner->getOpacity());
        }
    }
    // The tutorial overlay points at the one button it takes with a hand whose fingertip is its
    // origin.
    for (const eng::Node* popup : popupNodes) {
        if (const auto* guide = dynamic_cast<const UIGuideLayer*>(popup);
            guide && guide->hand() && guide->hand()->isVisibleInTree()) {
            // The armature's own space starts at its box's corner; its position is the skeleton's origin.
            const eng::Vec2 tip = guide->convertToWorldSpace(guide->hand()->getPosition());
            // The zero width and height make this a point rather than a box; "marker" tells a tool
            // to look for the button at that point.
            c.focus.push_back({{"x", tip.x},
                               {"y", tip.y},
                               {"w", 0},
                               {"h", 0},
                               {"layer", classNameOf(guide)},
                               {"marker", "hand"}});
        }
    }
    // On the map the task buttons hold the focus while the task marker plays.
    if (pMapScene && pMapScene->taskMarker() && pMapScene->taskMarker()->isVisibleInTree() &&
        !pMapScene->taskMarker()->getAnimation()->isPause()) {
        json b = box(pMapScene->taskMarker());
        b["layer"] = classNameOf(pMapScene);
        b["marker"] = "task";
        c.focus.push_back(b);
    }
    // Host panels (settings, agreement) are drawn over the game, outside its screens.
    if (const eng::Node* overlay = eng::Director::getInstance()->getOverlay()) {
        for (const eng::Node* child : overlay->getChildren()) {
            if (const auto* panel = dynamic_cast<const HostPanel*>(child); panel && panel->isVisible()) {
                c.panels.push_back({{"class", classNameOf(panel)}, {"focusedLine", panel->focusedLine()}});
            }
        }
    }
    // What tells apart screens of one class: the battle's mode (the treasure hunt has its own
    // result panel).
    json variant;
    // Stays null outside a battle. The treasure hunt is tested first, so it wins whatever
    // fightMode() returns.
    if (pFightScene) {
        variant = isXunBao ? "xunbao" : pFightScene->fightMode() == 1 ? "battle" : "tutorial";
    }
    json popups = json::array();
    for (const eng::Node* popup : popupNodes) {
        popups.push_back(classNameOf(popup));
    }
    const eng::Node* top = topScreen();
    // Every key is present in each answer; with no running or top screen its value is null, so a
    // tool need not test for missing keys.
    return {{"frame", eng::Director::getInstance()->getTotalFrames()},
            {"scene", screen ? json(classNameOf(screen)) : json()},
            {"variant", variant},
            {"topLayer", top ? json(classNameOf(top)) : json()},
            {"popups", popups},
            {"buttons", c.buttons},
            {"images", c.images},
            {"focus", c.focus},
            {"panels", c.panels}};
}

bool ControlDriver::beforeFrame() {
    eng::Director* director = eng::Director::getInstance();
    // The release is queued before the tap's second frame is let through, so the game sees the key
    // down for one whole frame. -1 means no key is waiting.
    if (releaseNext_ >= 0) {
        director->queueKey(releaseNext_, false);
        releaseNext_ = -1;
    }
    if (bot_) {
        // The count is checked first, so the bot is not asked for a frame beyond its allowance.
        // When it returns false the remaining frames are given up and the command is answered
        // early.
        if (framesLeft_ > 0 && bot_->beforeFrame()) {
            --framesLeft_;
            return true;
        }
        bot_.reset(); // lets go of the keys it holds
        framesLeft_ = 0;
    }
    if (framesLeft_ > 0) {
        --framesLeft_;
        return true;
    }
    // Reached only once no frames are owed, so the answer follows the last frame of the command
    // and the frame number includes it.
    if (answerDue_) {
        // The file's presence is the test of success, which works because command() deleted any
        // older file at that path.
        if (!shotTaken_.empty() && !std::filesystem::exists(shotTaken_)) {
            out_ << "@error shot " << shotTaken_ << " could not be saved" << std::endl;
        } else {
            out_ << "@ok " << director->getTotalFrames() << std::endl;
        }
        shotTaken_.clear();
        answerDue_ = false;
    }
    std::string line;
    // Blocks until the tool sends a line, which is what holds the game still between commands.
    // Lines that need no frame are handled here one after another.
    while (std::getline(in_, line)) {
        if (command(line)) {
            answerDue_ = true;
            return true;
        }
    }
    // The stream has ended: stop the run and refuse the frame.
    director->end();
    return false;
}

// Reports its own errors and returns false for them, so a bad line costs no frame and gets no
// "@ok". Arguments are checked before any member changes, leaving the driver as it was after a
// refused line.
bool ControlDriver::command(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    eng::Director* director = eng::Director::getInstance();
    int n = 0;
    if (verb.empty() || verb[0] == '#') {
        return false;
    }
    if (verb == "ui") {
        out_ << "@ui " << ui().dump() << std::endl;
        return false;
    }
    if (verb == "state") {
        out_ << "@state " << StateWriter::state().dump() << std::endl;
        return false;
    }
    if (verb == "quit") {
        director->end();
        return true;
    }
    if (verb == "shot") {
        std::string path;
        int shrink = 1;
        words >> path;
        if (path.empty()) {
            out_ << "@error shot needs a file" << std::endl;
            return false;
        }
        // Reading a path that ends the line sets eof, so the shrink stays 1; anything further must
        // be a number from 1 to 8.
        if (!words.eof() && (!(words >> shrink) || shrink < 1 || shrink > 8)) {
            out_ << "@error shot shrinks by 1 to 8: " << line << std::endl;
            return false;
        }
        // A file left from before must not pass for this frame's picture.
        std::error_code ignored;
        // The error code keeps this from throwing, for instance when the file cannot be deleted.
        std::filesystem::remove(path, ignored);
        shot_ = {path, shrink};
        return true;
    }
    if (verb == "bot") {
        std::string policy;
        words >> policy;
        std::unique_ptr<Bot> bot = Bot::create(policy);
        if (!bot) {
            out_ << "@error no bot " << policy << ": " << line << std::endl;
            return false;
        }
        if (!(words >> n) || n < 1) {
            out_ << "@error bot needs 1 frame or more: " << line << std::endl;
            return false;
        }
        bot_ = std::move(bot);
        // beforeFrame() lets the first frame through by returning true for this command, so only n
        // - 1 remain to be counted.
        framesLeft_ = n - 1;
        // The bot must choose its keys for the first frame here, as beforeFrame() is already past
        // the place where it asks. A bot that stops at once still gets this one frame, and the
        // next call answers.
        if (!bot_->beforeFrame()) {
            bot_.reset();
            framesLeft_ = 0;
        }
        return true;
    }
    if (verb != "key" && verb != "press" && verb != "release" && verb != "step") {
        out_ << "@error unknown command: " << line << std::endl;
        return false;
    }
    if (!(words >> n)) {
        out_ << "@error " << verb << " needs a number: " << line << std::endl;
        return false;
    }
    if (verb == "key") {
        // The tap spans two frames: press now and run one, then beforeFrame() queues the release,
        // takes framesLeft_ from 1 to 0 and runs the second.
        director->queueKey(n, true);
        releaseNext_ = n;
        framesLeft_ = 1;
        return true;
    }
    if (verb == "press" || verb == "release") {
        director->queueKey(n, verb == "press");
        return true;
    }
    if (n < 1) {
        out_ << "@error step needs 1 frame or more: " << line << std::endl;
        return false;
    }
    // For "step 3" this leaves 2: one frame runs on returning true, two more are counted down, and
    // the fourth call of beforeFrame() answers.
    framesLeft_ = n - 1;
    return true;
}

// Swapping empties shot_, so a request is handed over once and later frames save nothing. The path
// moves to shotTaken_ for the answer; a frame without a request leaves shotTaken_ alone.
eng::RunOptions::ScreenshotRequest ControlDriver::takeShot() {
    eng::RunOptions::ScreenshotRequest shot;
    std::swap(shot, shot_);
    if (!shot.path.empty()) {
        shotTaken_ = shot.path;
    }
    return shot;
}
