// The number ticker on a bitmap-font label: the gold and blood-bottle counters of the barracks,
// the experience and gold of the victory screen, the power of the briefing count up with it.
// It writes to a layout's TextBMFont widget or to a bare LabelBMFont.
#pragma once

#include "game/barracks/NumberTicker.h"

class LabelBMFontChange : public NumberTicker {
public:
    static LabelBMFontChange* create(float duration, int from, int to);
    /// The same count, new and unstarted.
    LabelBMFontChange* clone() const;
    /// Counts from `to` back to `from` over the same time.
    LabelBMFontChange* reverse() const;

protected:
    LabelBMFontChange() = default;
    void showText(eng::Node* target, const std::string& text) override;
};
