/*
 * Gives popups a key listener that works only while they are visible, and a closing animation with
 * a callback at its end.
 */
#include "game/app/Popup.h"

#include "engine/core/EaseActions.h"
#include "engine/core/EventListener.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Node.h"
#include "engine/core/Sequence.h"

namespace popup {

void keepKeys(eng::Node* popup, std::function<void(int keyCode, eng::Event* event)> onReleased) {
    auto* keys = eng::EventListenerKeyboard::create();
    // The popup is captured as a bare pointer, which holds because the listener is attached to
    // that same node.
    keys->onKeyPressed = [popup](int, eng::Event* e) {
        if (popup->isVisible()) {
            e->stopPropagation();
        }
    };
    keys->onKeyReleased = [popup, onReleased = std::move(onReleased)](int code, eng::Event* e) {
        if (popup->isVisible()) {
            onReleased(code, e);
        }
    };
    popup->addEventListener(keys);
}

// Scaling to zero leaves the popup visible, so keepKeys still holds the keys until `finished`,
// after 0.3 s, hides it.
eng::Action* shrinkAway(std::function<void()> finished) {
    return eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.12f), eng::ScaleTo::create(0.1f, 0.0f),
                                 eng::EaseSineOut::create(eng::ScaleTo::create(0.1f, 0.0f)),
                                 eng::CallFunc::create(std::move(finished)));
}

} // namespace popup
