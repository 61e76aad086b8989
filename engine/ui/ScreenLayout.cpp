/*
 * Loads a layout file, hangs its root under the given parent, then picks the widget tree that find
 * searches by name.
 */
#include "engine/ui/ScreenLayout.h"

#include "engine/core/Log.h"
#include "engine/ui/SceneReader.h"

namespace eng::ui {

bool ScreenLayout::load(Node* parent, const std::string& file, int tag) {
    file_ = file;
    root_ = SceneReader::createNodeWithSceneFile(file);
    widgets_ = nullptr;
    if (!root_) {
        return false; // the reader said why
    }
    parent->addChild(root_);
    // The root is already attached here, so a false for want of a widget tree leaves it under the
    // parent and root() still returns it.
    widgets_ = SceneReader::getGUIComponent(root_->getChildByTag(tag));
    if (!widgets_) {
        ENG_LOG_ERROR("%s: no GUIComponent under tag %d", file.c_str(), tag);
        return false;
    }
    return true;
}

Widget* ScreenLayout::find(const std::string& name) const {
    return widgets_ ? widgets_->findWidgetByName(name) : nullptr;
}

void ScreenLayout::logMissing(const std::string& name) const {
    if (widgets_) {
        ENG_LOG_ERROR("%s: no widget %s of the kind the screen needs", file_.c_str(), name.c_str());
    }
}

} // namespace eng::ui
