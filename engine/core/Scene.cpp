/*
 * Sizes a scene to the director's visible area; create() returns it autoreleased, so whoever keeps
 * it must retain it.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
}

Scene* Scene::create() {
    auto* s = new Scene();
    s->init();
    s->autorelease();
    return s;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace eng
