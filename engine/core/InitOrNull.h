// The body of every create(): init the new object with the arguments given; autoreleased when
// init succeeds, let go and null when it fails, so no caller ever holds a half-built screen.
#pragma once

#include <utility>

namespace eng {

template <class T, class... Args>
T* initOrNull(T* object, Args&&... initArgs) {
    if (!object->init(std::forward<Args>(initArgs)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace eng
