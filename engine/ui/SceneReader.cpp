/*
 * Builds a node tree from a JSON layout. makeNode() makes plain nodes and may hang a widget tree
 * on one as its GUIComponent; below a widget, children are read as widgets too. Both builders
 * recurse through addChildren(), which carries the depth that bounds the nesting. The small
 * readers at the top answer a missing or wrongly typed field with a default, so one bad field does
 * not stop a load; an unreadable file, or text that is no JSON object, gives null.
 */
#include "engine/ui/SceneReader.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace eng::ui {

namespace {

using Json = nlohmann::json;

// Deeper trees than this are no layout we write; the cut keeps a hostile file from
// exhausting the stack.
constexpr int kMaxDepth = 64;

// A number written as a string, such as "12", is not converted and gives the fallback.
float number(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

int integer(const Json& j, const char* key, int fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) {
        return fallback;
    }
    // Read as a double so the range can be checked first, since casting an out-of-range value to
    // int is undefined. 3000000000 gives the fallback, and 2.9 gives 2.
    const double v = it->get<double>();
    return v >= -2147483648.0 && v <= 2147483647.0 ? static_cast<int>(v) : fallback;
}

bool flag(const Json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

uint8_t byte(double v) {
    // Clamping comes before the cast: 300 becomes 255, -5 becomes 0, and 127.9 is cut to 127.
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

Color3B colour(const Json& j, const char* key, Color3B fallback) {
    auto it = j.find(key);
    // One bad channel among the first three rejects the whole colour; entries after the third are
    // ignored.
    if (it == j.end() || !it->is_array() || it->size() < 3 || !(*it)[0].is_number() ||
        !(*it)[1].is_number() || !(*it)[2].is_number()) {
        return fallback;
    }
    return {byte((*it)[0].get<double>()), byte((*it)[1].get<double>()), byte((*it)[2].get<double>())};
}

Rect insets(const Json& j) {
    auto it = j.find("capInsets");
    if (it == j.end() || !it->is_array() || it->size() < 4) {
        return Rect();
    }
    float v[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 4; ++i) {
        // Unlike in colour(), a bad entry counts as 0 and the rest are kept: [4, "x", 8, 8] gives
        // (4, 0, 8, 8).
        v[i] = (*it)[i].is_number() ? (*it)[i].get<float>() : 0.0f;
    }
    return Rect(v[0], v[1], v[2], v[3]);
}

TextHAlignment hAlign(const std::string& s) {
    // A missing or unknown word falls through to left here, and to top in vAlign().
    return s == "center"  ? TextHAlignment::Center
           : s == "right" ? TextHAlignment::Right
                          : TextHAlignment::Left;
}

TextVAlignment vAlign(const std::string& s) {
    return s == "center"   ? TextVAlignment::Center
           : s == "bottom" ? TextVAlignment::Bottom
                           : TextVAlignment::Top;
}

// The fields every node has, but the size (which depends on the kind).
void applyCommon(Node* n, const Json& j, float defaultAnchor) {
    n->setName(text(j, "name"));
    n->setTag(integer(j, "tag", -1));
    n->setAnchorPoint({number(j, "anchorX", defaultAnchor), number(j, "anchorY", defaultAnchor)});
    n->setPosition(number(j, "x", 0), number(j, "y", 0));
    n->setScale(number(j, "scaleX", 1), number(j, "scaleY", 1));
    n->setRotation(number(j, "rotation", 0));
    n->setVisible(flag(j, "visible", true));
    n->setOpacity(byte(number(j, "opacity", 255)));
    n->setColor(colour(j, "color", Color3B::white()));
}

Size fileSize(const Json& j) {
    return Size(number(j, "width", 0), number(j, "height", 0));
}

void applyBackground(Layout* l, const Json& j) {
    l->setBackGroundColor(colour(j, "bgColor", Color3B::black()));
    l->setBackGroundColorOpacity(byte(number(j, "bgOpacity", 0)));
    l->setContentSize(fileSize(j));
    // Insets in the file count only with scale9 on; the empty rectangle asks the panel for a plain
    // stretch.
    l->setBackGroundImage(text(j, "bgFrame"), flag(j, "scale9", false) ? insets(j) : Rect());
}

// Named first, so that what the widget logs while it loads says which widget it is.
template <typename T>
T* make(const Json& j) {
    T* w = T::create();
    w->setName(text(j, "name"));
    return w;
}

// Declared ahead because makeWidget() and addChildren() call each other. The widgets flag picks
// the builder for the children: makeWidget() when set, makeNode() otherwise.
void addChildren(Node* parent, const Json& j, const std::string& file, int depth, bool widgets);

Widget* makeWidget(const Json& j, const std::string& file, int depth) {
    const std::string type = text(j, "type");
    Widget* w = nullptr;
    // The default anchor when the file gives none: the centre, except for panels and plain
    // containers, which set 0 below.
    float anchor = 0.5f;
    if (type == "Panel") {
        auto* l = make<Layout>(j);
        applyBackground(l, j);
        l->setClippingEnabled(flag(j, "clip", false));
        w = l;
        anchor = 0.0f;
    } else if (type == "ListView") {
        auto* l = make<ListView>(j);
        applyBackground(l, j);
        // Clipping defaults to on for a list and to off for a panel. The items arrive later
        // through addChildren(), and each one added lays the list out again.
        l->setClippingEnabled(flag(j, "clip", true));
        l->setDirection(text(j, "direction") == "horizontal" ? ListView::Direction::Horizontal
                                                             : ListView::Direction::Vertical);
        l->setItemsMargin(number(j, "itemsMargin", 0));
        w = l;
    } else if (type == "Button") {
        auto* b = make<Button>(j);
        const bool nine = flag(j, "scale9", false);
        // The mode goes in before the pictures, because without nine-slicing they set the button's
        // size.
        b->setScale9Enabled(nine);
        b->setCapInsets(insets(j));
        b->setContentSize(fileSize(j));
        b->loadTextures(text(j, "normal"), text(j, "pressed"), text(j, "disabled"));
        if (nine) {
            b->setContentSize(fileSize(j));
        }
        b->setTitleFontName(text(j, "font"));
        b->setTitleFontSize(number(j, "fontSize", 20));
        b->setTitleColor(colour(j, "textColor", Color3B::white()));
        b->setTitleText(text(j, "text"));
        w = b;
    } else if (type == "ImageView") {
        auto* v = make<ImageView>(j);
        const bool nine = flag(j, "scale9", false);
        v->setScale9Enabled(nine);
        v->setCapInsets(insets(j));
        // Without nine-slicing a loaded picture replaces this size, so the file's width and height
        // stand only when no picture loads.
        v->setContentSize(fileSize(j));
        const std::string frame = text(j, "frame");
        // A sprite frame takes precedence; "file" is looked at only when no frame is named.
        if (!frame.empty()) {
            v->loadTexture(frame, TextureResType::Plist);
        } else if (!text(j, "file").empty()) {
            v->loadTexture(text(j, "file"), TextureResType::Local);
        }
        if (nine) {
            v->setContentSize(fileSize(j));
        }
        w = v;
    } else if (type == "Text") {
        auto* t = make<Text>(j);
        t->setFontName(text(j, "font"));
        t->setFontSize(number(j, "fontSize", 20));
        t->setTextHorizontalAlignment(hAlign(text(j, "hAlign")));
        t->setTextVerticalAlignment(vAlign(text(j, "vAlign")));
        t->setTextAreaSize(Size(number(j, "boxWidth", 0), number(j, "boxHeight", 0)));
        t->setString(text(j, "text"));
        w = t;
    } else if (type == "TextBMFont") {
        auto* t = make<TextBMFont>(j);
        if (!text(j, "fnt").empty()) {
            t->setFntFile(text(j, "fnt"));
        }
        t->setString(text(j, "text"));
        w = t;
    } else if (type == "LoadingBar") {
        auto* b = make<LoadingBar>(j);
        // Stays in force only when no frame loads, since loadTexture() resizes the bar to its
        // frame.
        b->setContentSize(fileSize(j));
        b->loadTexture(text(j, "frame"));
        b->setPercent(number(j, "percent", 100));
        b->setDirection(text(j, "direction") == "right" ? LoadingBar::Direction::Right
                                                        : LoadingBar::Direction::Left);
        w = b;
    } else {
        if (type != "Node") {
            ENG_LOG_WARN("layout %s: unknown widget type \"%s\" read as a container", file.c_str(),
                         type.c_str());
        }
        // An unknown type still becomes a container, so its children are built and keep their
        // place in the tree.
        w = make<Widget>(j);
        w->setContentSize(fileSize(j));
        anchor = 0.0f;
    }
    applyCommon(w, j, anchor);
    // Buttons take touches unless the file says no; other kinds have to ask for them.
    w->setTouchEnabled(flag(j, "touchEnabled", type == "Button"));
    addChildren(w, j, file, depth + 1, true);
    return w;
}

Node* makeNode(const Json& j, const std::string& file, int depth) {
    Node* n = Node::create();
    applyCommon(n, j, 0.0f);
    n->setContentSize(fileSize(j));
    auto components = j.find("components");
    if (components != j.end() && components->is_object()) {
        auto gui = components->find("GUIComponent");
        if (gui != components->end() && gui->is_object()) {
            // The widget tree starts one level below its node, so a single depth limit covers
            // nodes and widgets together.
            Widget* root = makeWidget(*gui, file, depth + 1);
            // Registered under this name for getGUIComponent(), and added as a child as well so
            // that it belongs to the node's tree.
            n->setComponent("GUIComponent", root);
            n->addChild(root, integer(*gui, "zOrder", 0));
        }
    }
    addChildren(n, j, file, depth + 1, false);
    return n;
}

void addChildren(Node* parent, const Json& j, const std::string& file, int depth, bool widgets) {
    auto children = j.find("children");
    if (children == j.end() || !children->is_array()) {
        return;
    }
    // The root's children arrive with depth 1, so levels 1 to 64 are built and level 65 is
    // dropped. A node without children has already returned, so it logs nothing at the limit.
    if (depth > kMaxDepth) {
        ENG_LOG_ERROR("layout %s: nested deeper than %d; the rest is left out", file.c_str(), kMaxDepth);
        return;
    }
    for (const Json& c : *children) {
        if (!c.is_object()) {
            continue;
        }
        // The child is finished, its own subtree included, before it is attached. A list relies on
        // this, because it places items by their size and anchor as soon as they are added.
        Node* child = widgets ? makeWidget(c, file, depth) : makeNode(c, file, depth);
        parent->addChild(child, integer(c, "zOrder", 0));
    }
}

} // namespace

Node* SceneReader::createNodeWithSceneFile(const std::string& path) {
    std::string content;
    if (!FileUtils::readText(path, content)) {
        ENG_LOG_ERROR("layout: cannot read %s", path.c_str());
        return nullptr;
    }
    return createNodeWithJson(content, path);
}

Node* SceneReader::createNodeWithJson(const std::string& json, const std::string& nameForLog) {
    // The false turns exceptions off, so malformed text comes back as a discarded value to test
    // for.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        ENG_LOG_ERROR("layout: %s is not a JSON object", nameForLog.c_str());
        return nullptr;
    }
    return makeNode(root, nameForLog, 0);
}

Widget* SceneReader::getGUIComponent(Node* node) {
    // The cast also gives null when the component under that name is no widget.
    return node ? dynamic_cast<Widget*>(node->getComponent("GUIComponent")) : nullptr;
}

} // namespace eng::ui
