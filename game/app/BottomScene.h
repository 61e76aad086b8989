// The picture behind every page between battles: the bottom layer, drawn below the running
// scene. The level map installs it with the hub; it stays while the pages and the barracks
// screens change and goes when a battle starts or the title is shown. It has no behaviour.
#pragma once

#include "engine/core/Layer.h"

namespace eng {
class Scene;
}

class BottomScene : public eng::Layer {
public:
    static constexpr int kLayoutTag = 10004;

    /// The scene that carries the background, built on first use.
    static eng::Scene* getInstace();
    /// Installs the background as the bottom layer (from the next frame).
    static void showBottomLayer();
    /// Tears the background down, clears the bottom layer and drops its sheet's frames.
    static void hideBottomLayer();

    bool init() override;

protected:
    BottomScene() = default;
    ~BottomScene() override;
};
