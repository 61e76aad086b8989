// Stands in for the barracks' tab bar until it is built: the top layer that takes the hub's
// place while a barracks screen runs. The background stays; Back leaves to a fresh level map at
// the page and task the player left, as the tab bar's back button does. It keeps every other key.
#pragma once

#include "engine/core/Layer.h"

namespace eng {
class Event;
class Scene;
} // namespace eng

class StandInBarracks : public eng::Layer {
public:
    /// Installs a new tab bar as the top layer (from the next frame).
    static void showTopLayer();
    /// Tears the tab bar that is the top layer down and clears the top layer.
    static void hideTopLayer();
    /// Leaves the barracks for the level map.
    static void toMapScene();

    bool init() override;
    void onKeyReleased(int keyCode, eng::Event* event);

protected:
    StandInBarracks() = default;
};
