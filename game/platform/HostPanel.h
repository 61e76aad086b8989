// A panel of the desktop host over the game (settings, agreement): the screen dimmed, a box in
// the middle with a heading that stays put, lines of text (one of them may be focused) and a
// hint line at the bottom. While one is open the host hands it every key and touch; Back, a
// click on the hint line or outside the box closes it (the host does that).
#pragma once

#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace eng {
class LabelTTF;
}

class HostPanel : public eng::Node {
public:
    /// How many lines the box has room for below its heading.
    static constexpr int kVisibleLines = 9;

    bool init() override;
    void onEnter() override;

    /// A key released while the panel is open (Back never arrives here); the lines follow.
    void keyReleased(int code);
    /// A touch ended on a design point; true when it asks for the panel to close.
    bool touchEnded(eng::Vec2 point);

    virtual std::string title() const = 0;
    /// The lines the box shows now, top first.
    virtual std::vector<std::string> lines() const = 0;
    virtual std::string hint() const { return "按返回键关闭"; }
    /// The focused line of lines(), or -1 for none.
    virtual int focusedLine() const { return -1; }

    /// Shows what the panel says now; every line that changed is logged.
    void refresh();

    void draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld, const eng::DrawState& state) override;

protected:
    virtual void onKeyReleased(int code) = 0;
    /// A touch ended on line `line` of lines().
    virtual void onLineTouched(int line) { (void)line; }

private:
    void show(eng::LabelTTF* label, std::string& shown, const std::string& text);

    eng::LabelTTF* title_ = nullptr;
    eng::LabelTTF* hint_ = nullptr;
    std::vector<eng::LabelTTF*> labels_;
    std::vector<std::string> shown_;
    std::string shownTitle_, shownHint_;
};
