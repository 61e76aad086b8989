// A screen's layout file as every screen reads it: the file's root added under the screen, the
// widget tree from the "GUIComponent" of the root's child with the screen's tag, widgets by name.
#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace eng::ui {

class ScreenLayout {
public:
    /// Reads `file` and adds its root to `parent`; false (logged) without the file or the tree.
    bool load(Node* parent, const std::string& file, int tag);
    /// The named widget as a W; null, logged with the file's name, when absent or another kind.
    template <class W = Widget>
    W* bind(const std::string& name) const {
        auto* w = dynamic_cast<W*>(find(name));
        if (!w) {
            logMissing(name);
        }
        return w;
    }

    Node* root() const { return root_; }
    Widget* widgets() const { return widgets_; }

private:
    Widget* find(const std::string& name) const;
    void logMissing(const std::string& name) const;

    std::string file_;
    Node* root_ = nullptr;
    Widget* widgets_ = nullptr;
};

} // namespace eng::ui
