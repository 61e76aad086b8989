// Reads our layout and scene files (publish/*.json): a plain node tree whose tagged child
// carries the screen's root widget as its component "GUIComponent" (and as a child, so it
// draws). Every node and widget field of the format is applied; missing ones take their
// defaults, and a missing frame is logged and draws nothing.
#pragma once

#include <string>

namespace eng {
class Node;
}

namespace eng::ui {

class Widget;

class SceneReader {
public:
    /// The scene root of an assets file; null (logged) when it is missing or not a layout.
    static Node* createNodeWithSceneFile(const std::string& path);
    /// The same from JSON text.
    static Node* createNodeWithJson(const std::string& json, const std::string& nameForLog = "<memory>");
    /// The root widget a node carries as "GUIComponent", or null.
    static Widget* getGUIComponent(Node* node);
};

} // namespace eng::ui
