// The ranking: page 3 of the hub, a top-ten list of combat-power scores in which the player
// (power × 100) meets fourteen computer rivals whose scores grow from day to day. Outside the
// top ten the last row shows the player with an overall rank that drifts with time and
// improves with power gained. First place completes the ranking achievement. The page shares
// the remote's focus with the hub: it takes the focus when the hub hands it over and gives it
// back with Up from the first row. Its draws come from the game's random generator.
#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "game/app/PageFocus.h"
#include "game/rewards/PaiHangStruct.h"

#include <string>

namespace eng {
class Event;
class Scene;
namespace ui {
class ListView;
class Text;
class TextBMFont;
} // namespace ui
} // namespace eng

class PaiHangLayer : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10004;
    static constexpr int kRivals = 14;
    static constexpr int kRows = kRivals + 1;
    static constexpr int kShown = 10;

    /// A scene holding a new ranking page; null (logged) when the page cannot be built.
    static eng::Scene* scene(int n);
    static PaiHangLayer* create();
    bool init() override;

    /// Reads the rivals and the player, lets the rivals grow, sorts, and works out the rows shown.
    void getInfo();
    /// The rivals' growth: on a new day, or on a draw of 9 or less on the same day, every rival
    /// in an even row gains five times the draw; all fourteen scores are stored either way.
    void updateScore();
    /// Highest score first; rows with equal scores keep their order.
    void bubbleSort();
    /// The player's rank, shown in the last row when outside the top ten, and stored.
    void getRanking();
    /// A draw from 0 to 100 (int(100 × u) with u uniform on [0, 1]).
    static int getRandom();
    static std::string getToday();
    void showUI();
    void changeItemFocus();
    void onKeyReleased(int keyCode, eng::Event* event);

    /// The player's score: the combat power × 100.
    static int playerScore();
    /// Sorts rows by score, highest first, keeping the order of equal scores.
    static void bubbleSort(PaiHangStruct* rows, int count);

    int myIndex() const { return myIndex_; }
    int myRank() const { return myRank_; }
    int focus() const { return focus_.index(); }
    const PaiHangStruct& shownRow(int row) const { return shown_[row]; }
    int shownRank(int row) const { return shownRank_[row]; }
    eng::ui::ListView* list() const { return list_; }
    eng::ui::Widget* rowBackground(int row) const;
    const FocusFrame& focusFrame() const { return focus_.frame(); }

protected:
    PaiHangLayer() = default;

private:
    PaiHangStruct rows_[kRows];
    PaiHangStruct shown_[kShown];
    int shownRank_[kShown] = {};
    int myIndex_ = 0;
    int myRank_ = 0;

    eng::ui::ListView* list_ = nullptr;
    eng::ui::Widget* backgrounds_[kShown] = {};
    eng::ui::TextBMFont* scoreLabels_[kShown] = {};
    eng::ui::TextBMFont* rankLabels_[kShown] = {};
    eng::ui::Text* nameLabels_[kShown] = {};
    ListFocus focus_;
};
