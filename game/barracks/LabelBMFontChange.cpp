/*
 * Creates autoreleased actions that run a bitmap-font text between two whole numbers, and sets
 * that text on the target.
 */
#include "game/barracks/LabelBMFontChange.h"

#include "engine/render/LabelBMFont.h"
#include "engine/ui/TextBMFont.h"

LabelBMFontChange* LabelBMFontChange::create(float duration, int from, int to) {
    auto* action = new LabelBMFontChange();
    action->initWithValues(duration, from, to);
    action->autorelease();
    return action;
}

LabelBMFontChange* LabelBMFontChange::clone() const {
    return create(getDuration(), getFrom(), getTo());
}

// Swaps the ends and keeps the duration: 0 to 100 becomes 100 to 0.
LabelBMFontChange* LabelBMFontChange::reverse() const {
    return create(getDuration(), getTo(), getFrom());
}

// A null target, or one of neither type, fails both casts and is left alone.
void LabelBMFontChange::showText(eng::Node* target, const std::string& text) {
    if (auto* widget = dynamic_cast<eng::ui::TextBMFont*>(target)) {
        widget->setString(text);
    } else if (auto* label = dynamic_cast<eng::LabelBMFont*>(target)) {
        label->setString(text);
    }
}
