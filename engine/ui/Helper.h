// Widget lookups the screens use after reading a layout.
#pragma once

#include <string>

namespace eng::ui {

class Widget;

class Helper {
public:
    /// The first widget of that name at or below root (depth first, file order), or null.
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
};

} // namespace eng::ui
