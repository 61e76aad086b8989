// The counting action behind the label tickers (gold, experience, power): over its duration a
// label shows the whole numbers on the way from one value to another and ends exactly on the
// last one. The two tickers differ only in the kind of label they write to.
#pragma once

#include "engine/core/Action.h"

#include <string>

class NumberTicker : public eng::ActionInterval {
public:
    int getFrom() const { return from_; }
    int getTo() const { return to_; }

    /// The number shown at progress t: the integer part of from + (to - from) * t, worked out
    /// in double so that counts above 2^24 stay exact, and exactly `to` once t reaches 1.
    static int valueAt(int from, int to, float t);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

protected:
    NumberTicker() = default;
    bool initWithValues(float duration, int from, int to);
    /// Writes the text onto the target when it is this ticker's kind of label; any other
    /// target is left alone.
    virtual void showText(eng::Node* target, const std::string& text) = 0;

private:
    void show(int value);

    int from_ = 0;
    int to_ = 0;
    // The last number written, so a frame that lands on the same number writes nothing. The
    // longest count, "-2147483648", fits the string's own buffer, so writing one never allocates.
    int shown_ = 0;
    bool hasShown_ = false;
    std::string text_;
};
