#include "game/battle/units/Hero.h"

#include "engine/core/Log.h"

Hero* Hero::create() {
    auto* h = new Hero();
    h->init();
    h->autorelease();
    return h;
}

Hero::~Hero() {
    ENG_LOG_DEBUG("~Hero()");
}

void Hero::update(float) {}

void Hero::setSkinState(int) {}

void Hero::setTaoZhuangLiZi(int) {}
