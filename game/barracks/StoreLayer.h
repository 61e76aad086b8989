// The store: page 1 of the hub, six free packs in a grid of two columns and three rows. Five
// unlock a whole barracks category (weapons, troops, skills, suits, items) with a bonus, the
// sixth is the supply pack; a category pack whose category is already complete gives the
// supply pack instead. The page shares the remote's focus with the hub above it: it takes the
// focus when the hub hands it over and gives it back with Up from the top row.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/app/FocusFrame.h"

namespace eng {
class Event;
class Scene;
} // namespace eng

class StoreLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10007;
    static constexpr int kPacks = 6;
    static constexpr int kColumns = 2;
    static constexpr int kNoFocus = -1;

    /// A scene holding a new store; null (logged) when the page cannot be built.
    static eng::Scene* scene(int n);
    static StoreLayer* create();
    bool init() override;

    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    /// Grants pack n − 1 (n = 1 to 6) and uploads the save document.
    void doBuy(int n);
    void onKeyReleased(int keyCode, eng::Event* event);
    void onFocusGet(int index);
    void onFocusLoss(int index);

    int focus() const { return focus_; }
    eng::ui::Widget* packButton(int index) const;
    const FocusFrame& focusFrame(int index) const;

protected:
    StoreLayer() = default;
    ~StoreLayer() override;

private:
    void moveFocus(int to);

    eng::ui::Widget* buttons_[kPacks] = {};
    FocusFrame frames_[kPacks];
    int focus_ = kNoFocus;
};
