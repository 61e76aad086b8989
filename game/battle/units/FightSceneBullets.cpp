// Projectiles and explosions: the bullets and shells of both sides with their trails, their
// hits, and the explosion effects every hit of the battle shows.
#include "game/battle/FightScene.h"

#include "game/data/MusicPlay.h"

namespace {

constexpr const char* kBoomArmature = "ani_baozhafx";

struct BoomKind {
    int kind;
    BAState state;
    float scaleX, scaleY;
    bool blastSound;
};

// Kinds 2 to 4 are not used.
constexpr BoomKind kBoomKinds[] = {
    {0, 1, 1.0f, 1.0f, false},  {1, 1, 0.5f, 0.5f, false}, {5, 5, 1.0f, 1.0f, false},
    {6, 6, 1.0f, 1.0f, true},   {7, 7, 1.0f, 1.0f, false}, {8, 8, 1.0f, 1.0f, false},
    {9, 9, -1.0f, 1.0f, false},
};

const BoomKind* boomKind(int kind) {
    for (const BoomKind& k : kBoomKinds) {
        if (k.kind == kind) {
            return &k;
        }
    }
    return nullptr;
}

} // namespace

void FightScene::checkBullet() {}

void FightScene::checkBulletParticle() {}

void FightScene::createBoom(int kind, float x, float y) {
    const BoomKind* k = boomKind(kind);
    if (!k) {
        return;
    }
    BatchArmature* boom = booms.firstFree();
    if (boom) {
        boom->setType(kind);
        boom->setPosition(x, y);
    } else {
        boom = BatchArmature::create(kBoomArmature, kind);
        boom->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType type, const std::string& name) {
                onBoomAnimationEvent(a, type, name);
            });
        boom->setPosition(x, y);
        booms.add(boom);
    }
    if (k->blastSound) {
        MusicPlay::play(MUSIC_BAOZHA);
    }
    boom->setScale(k->scaleX, k->scaleY);
    boom->setState(k->state);
}

void FightScene::onBoomAnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                      const std::string&) {
    if (type == eng::COMPLETE) {
        static_cast<BatchArmature*>(armature)->setState(0);
    }
}

void FightScene::pauseBullet() {
    for (size_t i = 0; i < bullets.size(); ++i) {
        BatchSprite* bullet = bullets.at(i);
        bullet->pause();
        bullet->paused = true;
    }
}

void FightScene::resumeBullet() {
    for (size_t i = 0; i < bullets.size(); ++i) {
        BatchSprite* bullet = bullets.at(i);
        bullet->resume();
        bullet->paused = false;
    }
}

void FightScene::pauseBulletParticle() {
    for (size_t i = 0; i < bulletParticles.size(); ++i) {
        bulletParticles.at(i)->paused = true;
    }
}

void FightScene::resumeBulletParticle() {
    for (size_t i = 0; i < bulletParticles.size(); ++i) {
        bulletParticles.at(i)->paused = false;
    }
}

void FightScene::createBullet(int, eng::Node*, eng::Vec2, eng::Vec2) {}

void FightScene::addHeroBullet(float) {}

void FightScene::playHeroSkill3(int, float, float) {}
