// The number ticker on a system-font label: a layout's Text widget or a bare LabelTTF counts
// from one value to another, as LabelBMFontChange does for bitmap-font labels.
#pragma once

#include "game/barracks/NumberTicker.h"

class LabelChange : public NumberTicker {
public:
    static LabelChange* create(float duration, int from, int to);
    /// The same count, new and unstarted.
    LabelChange* clone() const;
    /// Counts from `to` back to `from` over the same time.
    LabelChange* reverse() const;

protected:
    LabelChange() = default;
    void showText(eng::Node* target, const std::string& text) override;
};
