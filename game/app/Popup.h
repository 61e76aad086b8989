// What the popups over the hub share: they keep every key from the screens below while they are
// shown, and some close by shrinking away before they hide.
#pragma once

#include <functional>

namespace eng {
class Action;
class Event;
class Node;
} // namespace eng

namespace popup {

/// Listens for keys on `popup`: while it is shown, presses go no further and releases go to
/// `onReleased` (which decides what to keep); once it is hidden, keys pass it by.
void keepKeys(eng::Node* popup, std::function<void(int keyCode, eng::Event* event)> onReleased);
/// Scale to 1.12 in 0.1 s, to 0 in 0.1 s and, eased, to 0 in 0.1 s; then `finished`.
eng::Action* shrinkAway(std::function<void()> finished);

} // namespace popup
