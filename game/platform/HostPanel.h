// A panel of the desktop host over the game (settings, agreement): the screen dimmed, a box
// in the middle with lines of text and an optional focused line. While one is open the host
// hands it every key; Back closes it (the host does that).
#pragma once

#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace eng {
class LabelTTF;
}

class HostPanel : public eng::Node {
public:
    /// How many lines the box has room for.
    static constexpr int kVisibleLines = 11;

    bool init() override;
    void onEnter() override;

    /// A key released while the panel is open (Back never arrives here); the lines follow.
    void keyReleased(int code);
    /// The lines the box shows now, top first.
    virtual std::vector<std::string> lines() const = 0;
    /// The focused line of lines(), or -1 for none.
    virtual int focusedLine() const { return -1; }

    void draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld, const eng::DrawState& state) override;

protected:
    virtual void onKeyReleased(int code) = 0;

private:
    void refresh();

    std::vector<eng::LabelTTF*> labels_;
};
