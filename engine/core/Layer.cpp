/*
 * Builds an autoreleased layer as large as the director's visible area, with its pivot in the
 * centre and its position placing the origin.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"

namespace eng {

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
}

Layer* Layer::create() {
    auto* l = new Layer();
    l->init();
    l->autorelease();
    return l;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace eng
