/*
 * Turns an action's progress into whole numbers and passes their text to the subclass only when
 * the number has changed; each start forgets the last number, so the first value is written again.
 */
#include "game/barracks/NumberTicker.h"

#include <charconv>
#include <cmath>

int NumberTicker::valueAt(int from, int to, float t) {
    if (t >= 1.0f) {
        return to;
    }
    // Written as a negation so that a NaN progress also gives from.
    if (!(t > 0.0f)) {
        return from;
    }
    // Both ends are ints, so the double sum lies between them and the cast cannot overflow.
    const double value = from + (static_cast<double>(to) - from) * static_cast<double>(t);
    // Truncation goes towards zero: 0 to -5 at t 0.5 gives -2.5 and shows -2.
    return static_cast<int>(std::trunc(value));
}

bool NumberTicker::initWithValues(float duration, int from, int to) {
    initWithDuration(duration);
    from_ = from;
    to_ = to;
    return true;
}

void NumberTicker::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    hasShown_ = false;
    show(from_);
}

void NumberTicker::update(float t) {
    show(valueAt(from_, to_, t));
}

void NumberTicker::show(int value) {
    if (!target_ || (hasShown_ && value == shown_)) {
        return;
    }
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.assign(digits, end);
    shown_ = value;
    hasShown_ = true;
    showText(target_, text_);
}
