/*
 * Creates both kinds of listener and numbers them from one shared counter, so a larger serial
 * means made later; create() returns an autoreleased object that must be retained to be kept.
 */
#include "engine/core/EventListener.h"

namespace eng {

namespace {
unsigned long g_nextSerial = 1;
}

EventListener::EventListener(Kind kind) : kind_(kind), serial_(g_nextSerial++) {}

unsigned long EventListener::nextSerial() {
    return g_nextSerial;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

} // namespace eng
