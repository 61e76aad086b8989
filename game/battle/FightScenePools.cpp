// The battle's effect pools: made once when the battle is built, reused for the whole battle,
// emptied at the teardown. Each pool draws in its own container on the battle layer; the
// batched ones share one texture per pool.
#include "game/battle/FightScene.h"

#include "engine/fx/ParticleBatchNode.h"
#include "engine/render/SpriteBatchNode.h"

namespace {

constexpr const char* kBulletTexture = "publish/ui/all_zidan.pvr.ccz";
constexpr const char* kDropTexture = "publish/ui/ui_diaoluo.pvr.ccz";
constexpr const char* kTrailTexture = "armature/particle_paodan1.pvr.ccz";
constexpr const char* kSmokeTexture = "armature/particle_smoke2.png";

} // namespace

void FightScene::initBullet() {
    bullets.init(this, eng::SpriteBatchNode::create(kBulletTexture, 50), 998, 0, 50);
}

void FightScene::initBulletParticle() {
    bulletParticles.init(this, eng::ParticleBatchNode::create(kTrailTexture, 50), 999, 3, 50);
}

void FightScene::initBoom() {
    booms.init(this, eng::Node::create(), 1480, 0, 100);
}

void FightScene::initDaoJu() {
    daoJus.init(this, eng::SpriteBatchNode::create(kDropTexture, 100), 480, 14, 100);
    daoJus.treatAsFree(16, 17);
}

void FightScene::initDaoJuFly() {
    daoJuFlies.init(this, eng::SpriteBatchNode::create(kDropTexture, 100), 480, 14, 100);
    daoJuFlies.treatAsFree(16, 17);
}

void FightScene::initZhaoHuanParticle() {
    summonEffects.init(this, eng::ParticleBatchNode::create(kSmokeTexture, 4), 500, 1, 4);
}

void FightScene::initHeroSkill3() {
    heroSkill3s.init(this, eng::Node::create(), 999, 14, 10);
}

void FightScene::initSuccess() {
    successes.init(this, eng::Node::create(), 999, 16, 10);
}

void FightScene::removeAllSuccess() {
    successes.removeAll();
}

void FightScene::removeAllNpcBullet() {
    bullets.removeAll();
}

void FightScene::removeAllBoom() {
    booms.removeAll();
}

void FightScene::removeAllDaoJu() {
    daoJus.removeAll();
}

void FightScene::removeAllZhaoHuanParticle() {
    summonEffects.removeAll();
}

void FightScene::removeAllHeroSkill3() {
    heroSkill3s.removeAll();
}

void FightScene::removeAllBulletParticle() {
    bulletParticles.removeAll();
}

void FightScene::removeAllDaoJuFly() {
    daoJuFlies.removeAll();
}
