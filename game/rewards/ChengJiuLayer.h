// The achievements: page 2 of the hub, a scrolling list of the ten achievements with their
// progress and a claim button each. A completed achievement pays its gold once. On opening the
// page completes what the player has reached by roads that complete nothing on their own,
// then the achievement for all the others. The page shares the remote's focus with the hub:
// it takes the focus when the hub hands it over and gives it back with Up from the first entry.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/app/PageFocus.h"

#include <string>

namespace eng {
class Event;
class Scene;
namespace ui {
class ListView;
class Text;
} // namespace ui
} // namespace eng

class ChengJiuLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10003;
    static constexpr int kEntries = 10;

    /// A scene holding a new achievements page; null (logged) when the page cannot be built.
    static eng::Scene* scene(int n);
    static ChengJiuLayer* create();
    bool init() override;

    /// Claims entry `index` (0 to 9) while its claim button takes touches.
    void doGet(int index);
    /// Puts the focus frame on the focused entry, or hides it when there is none.
    void changeItemFocus();
    void onButtonTouch(eng::Ref* sender, eng::ui::TouchEventType type);
    void onKeyReleased(int keyCode, eng::Event* event);

    /// The gold entry `index` pays.
    static int rewardOf(int index);
    /// The progress text of entry `index`, as the page shows it now.
    static std::string progressText(int index);

    int focus() const { return focus_.index(); }
    eng::ui::Widget* claimButton(int index) const;
    eng::ui::Widget* entryBackground(int index) const;
    eng::ui::Text* progressLabel(int index) const;
    eng::ui::ListView* list() const { return list_; }
    const FocusFrame& focusFrame() const { return focus_.frame(); }

protected:
    ChengJiuLayer() = default;

private:
    void showEntry(int index);

    eng::ui::ListView* list_ = nullptr;
    eng::ui::Widget* backgrounds_[kEntries] = {};
    eng::ui::Widget* claimButtons_[kEntries] = {};
    eng::ui::Text* progressLabels_[kEntries] = {};
    ListFocus focus_;
};
