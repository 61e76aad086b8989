/*
 * Null-tolerant entry points to a widget's own searches: a null root gives null instead of a
 * member call.
 */
#include "engine/ui/Helper.h"

#include "engine/ui/Widget.h"

namespace eng::ui {

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return root ? root->findWidgetByName(name) : nullptr;
}

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return root ? root->findWidgetByTag(tag) : nullptr;
}

} // namespace eng::ui
