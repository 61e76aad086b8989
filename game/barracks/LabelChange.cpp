/*
 * Makes the count actions for system-font labels and writes the text that the base class hands
 * over, choosing the label type at run time.
 */
#include "game/barracks/LabelChange.h"

#include "engine/render/LabelTTF.h"
#include "engine/ui/Text.h"

LabelChange* LabelChange::create(float duration, int from, int to) {
    auto* action = new LabelChange();
    action->initWithValues(duration, from, to);
    action->autorelease();
    return action;
}

LabelChange* LabelChange::clone() const {
    return create(getDuration(), getFrom(), getTo());
}

LabelChange* LabelChange::reverse() const {
    return create(getDuration(), getTo(), getFrom());
}

// The target's kind is found by trial casts, so a null target also ends without a write.
void LabelChange::showText(eng::Node* target, const std::string& text) {
    if (auto* widget = dynamic_cast<eng::ui::Text*>(target)) {
        widget->setString(text);
    } else if (auto* label = dynamic_cast<eng::LabelTTF*>(target)) {
        label->setString(text);
    }
}
