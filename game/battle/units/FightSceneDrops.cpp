// Drops of killed units, their pick-up with its gains, the read-outs that rise from the hero,
// the experience of kills with the level-up, and the success marks.
#include "game/battle/FightScene.h"

#include "engine/anim/Armature.h"
#include "engine/core/Random.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/data/MusicPlay.h"
#include "game/data/SaturatingAdd.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Drop kinds: 0 gold, 1 bun, 2..4 suit pieces (upper suit 1, upper suit 2, lower suit 3), 5..8
// the fragments of SuiPianType 0..3. Each is chosen below its own bound of the unit's chances,
// tested in this order.
struct DropKind {
    // Pointer to the unit's bound for this kind. A kind's real share is its bound minus the
    // highest bound before it: with bounds 40 for gold and 55 for buns, a draw of 47 passes gold
    // and gives a bun.
    int DropChances::*bound;
    int ground;       // BSType of the sprite on the ground
    const char* icon; // the read-out's icon, BSType 16 + kind
};
// The row's place is the kind number, which drops carry in their value and the kFirst constants
// below rely on. Moving or inserting a row means changing those constants and the index sums in
// checkDaoJu.
constexpr DropKind kDropKinds[] = {
    {&DropChances::GAILV_JINTIAO, 12, "ani_diaoluo2_1.png"},
    {&DropChances::GAILV_MANTOU, 13, "ani_diaoluo1_1.png"},
    {&DropChances::GAILV_SKIN_WEIHU_SHANG, 14, "ani_diaoluo4_2.png"},
    {&DropChances::GAILV_SKIN_TEZHAN_SHANG, 14, "ani_diaoluo4_1.png"},
    {&DropChances::GAILV_SKIN_ZHANSHEN_XIA, 14, "ani_diaoluo4_3.png"},
    {&DropChances::GAILV_SUIPIAN_WANGYUANJING, 15, "ani_diaoluo3_1.png"},
    {&DropChances::GAILV_SUIPIAN_DUN, 15, "ani_diaoluo3_2.png"},
    {&DropChances::GAILV_SUIPIAN_BISHOU, 15, "ani_diaoluo3_3.png"},
    {&DropChances::GAILV_SUIPIAN_CHUI, 15, "ani_diaoluo3_4.png"},
};
constexpr int kDropKindCount = static_cast<int>(std::size(kDropKinds));
// Ground sprites 12 gold, 13 bun, 14 suit piece, 15 fragment.
constexpr int kFirstGround = 12;
// Indexed by ground type minus 12, so type 14 takes the third name.
constexpr const char* kGroundFrames[] = {"ani_diaoluo2.png", "ani_diaoluo1.png", "ani_diaoluo4.png",
                                         "ani_diaoluo3.png"};
constexpr int kFirstIcon = 16;
constexpr int kGold = 0;
constexpr int kBun = 1;
constexpr int kFirstSuitPiece = 2;
constexpr int kFirstFragment = 5;

// Pool states of drops and icons.
constexpr int kDropFalling = 15;
// checkDaoJu handles nothing but falling drops, so a drop in this state can't pay a second time.
constexpr int kDropTaken = 16;
constexpr int kIconDone = 17;
constexpr int kIconShown = 18;

constexpr const char* kReadOutFont = "publish/ui/zi_jianxue.fnt";
constexpr int kReadOutZ = 10;
constexpr float kReadOutScale = 0.8f;
constexpr float kReadOutRaise = 50.0f;
constexpr float kReadOutSeconds = 0.6f;

// Success marks: type -> the pool state that plays its movement.
constexpr int kSuccessFree = 16;
constexpr int kLevelUpMark = 13;
constexpr int kSuitPieceMark = 15;

// Finds the unit's chances by its number range, as a pointer into the global tables: 23 gives
// BigEnemyData[2]. A number in the gaps between the ranges gives null, which the caller must test.
const DropChances* chancesOf(int npcType) {
    if (npcType >= 11 && npcType <= 15) {
        return &EnemyData[npcType - 11].drops;
    }
    if (npcType >= 21 && npcType <= 25) {
        return &BigEnemyData[npcType - 21].drops;
    }
    if (npcType >= 51 && npcType <= 53) {
        return &BossData[npcType - 51].drops;
    }
    return nullptr;
}

// Multiplies in 64 bits and clamps, since two ints can overflow an int: 2000000000 times 4 ends at
// 2147483647 instead of wrapping to a negative gain.
int clampedProduct(int a, int b) {
    const int64_t p = int64_t{a} * b;
    return static_cast<int>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
}

} // namespace

// The two doublings multiply, so the factor is 1, 2 or 4.
int FightScene::gainFactor() {
    const int vip = DataManager::getIsVip() ? 2 : 1;
    const int hunt = DataManager::getIsXunBao() ? 2 : 1;
    return vip * hunt;
}

// The drop ------------------------------------------------------------------------------

int FightScene::getDiaoLuoTypeWhenNpcDead(int npcType) {
    // The first tutorial always drops gold, and draws nothing for it.
    if (gameMode == 0) {
        return kGold;
    }
    // The draw is cut to a whole number, so 0.479 becomes 47. It is made before the unit is looked
    // up, so a unit without chances still uses up one number of the random stream.
    const int r = static_cast<int>(100 * eng::Random::nextClosed());
    const DropChances* chances = chancesOf(npcType);
    if (!chances) {
        return kGold;
    }
    for (int kind = 0; kind < kDropKindCount; ++kind) {
        // The test is strict, so a draw equal to the bound goes on to the next kind.
        if (r < chances->*kDropKinds[kind].bound) {
            return kind;
        }
    }
    // A draw above all bounds is gold too: with 90 as the highest bound, 95 ends here. Gold's
    // share is thus its own bound plus whatever the table leaves over.
    return kGold;
}

int FightScene::getSpriteFromDiaoLuoType(int kind) {
    return kind >= 0 && kind < kDropKindCount ? kDropKinds[kind].ground : kFirstGround;
}

// Looks each frame up by name once, so that later drops and icons take theirs by index. Both users
// test the flag first.
void FightScene::lookUpDropFrames() {
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    for (int i = 0; i < 4; ++i) {
        groundFrames_[i] = cache.getSpriteFrameByName(kGroundFrames[i]);
    }
    for (int kind = 0; kind < kDropKindCount; ++kind) {
        iconFrames_[kind] = cache.getSpriteFrameByName(kDropKinds[kind].icon);
    }
    dropFramesLookedUp_ = true;
}

// Both numbers are needed: spriteType sets the look and the branch taken at pick-up, kind tells
// apart the pieces that share types 14 and 15.
void FightScene::createDaoJu(int spriteType, float x, float y, int kind) {
    if (!dropFramesLookedUp_) {
        lookUpDropFrames();
    }
    // The clamp guards just the frame index. The type is stored as given, and checkDaoJu pays
    // nothing for one outside 12..15.
    const int ground = std::clamp(spriteType - kFirstGround, 0, 3);
    BatchSprite* drop = daoJus.firstFree();
    if (!drop) {
        drop = BatchSprite::create(0, spriteType, kGroundFrames[ground]);
        drop->screenSize = visibleSize;
        daoJus.add(drop);
    }
    // From here on new and reused sprites are treated alike, because a reused one still has the
    // look, place and value of its last drop.
    drop->setSpriteFrame(groundFrames_[ground]);
    drop->setType(spriteType);
    drop->setPosition(x, y);
    drop->setState(kDropFalling);
    drop->setVisible(true);
    drop->value = kind;
}

// The pick-up ---------------------------------------------------------------------------

void FightScene::checkDaoJu() {
    const int g = gainFactor();
    // The hero's reach and the factor are read once and hold for all drops of this pass.
    const eng::Rect reach = hero->getRealRectDaoJu();
    for (size_t i = 0; i < daoJus.size(); ++i) {
        BatchSprite* drop = daoJus.at(i);
        if (drop->state != kDropFalling) {
            continue;
        }
        // The drop moves before the overlap test, so the test sees its position of this pass.
        drop->updatePosition();
        if (!drop->getRealRect().intersects(reach)) {
            continue;
        }
        drop->setState(kDropTaken);
        const int kind = drop->value;
        switch (drop->type) {
        case 12: {
            MusicPlay::play(MUSIC_SHIQUJINTIAO);
            // With a base of 50 and factor 4 this is 200. The same n goes to the task's tally, the
            // hero's gold and the read-out, which keeps the three in step.
            const int n = clampedProduct(g, diaoLuoDaoJuData[2]);
            jinbiInTask = saturatingAdd(jinbiInTask, n);
            DataManager::addHeroJinbi(n);
            showJinDai();
            displayDaoJuFly(kGold, n);
            break;
        }
        case 13: {
            MusicPlay::play(MUSIC_SHIQUMANTOU);
            // The factor multiplies the healed share, not the current health. With a maximum of
            // 200, a scale of 0.1 and factor 2, a bun adds 40, so 170 would reach 210 and is cut
            // to 200 below.
            const float healed =
                static_cast<float>(hero->hp) + HeroData.HP_UP_SCALE * static_cast<float>(hero->maxHp) * g;
            hero->hp = static_cast<int>(std::min(static_cast<float>(hero->maxHp), healed));
            if (heroHpBar) {
                heroHpBar->setPercent(hero->maxHp > 0 ? hero->hp * 100.0f / hero->maxHp : 0.0f);
            }
            showJinDai();
            // The read-out counts the bun, not the health gained.
            displayDaoJuFly(kBun, 1);
            break;
        }
        case 14:
        case 15:
            MusicPlay::play(MUSIC_SHIQUJINTIAO);
            if (kind >= kFirstSuitPiece && kind < kFirstFragment) {
                createSuccess(kSuitPieceMark, visibleSize.width / 2, visibleSize.height / 2);
                // getBaoWuData holds fragments at 0..3 and suit pieces at 4..6, so kind 2 lands at
                // 4. It counts pick-ups by one, while the stock below grows by the gain factor.
                getBaoWuData[kind + 2] += 1;
                // Upper suits 1 and 2, then lower suit 3.
                if (kind == 4) {
                    DataManager::setHeroDownSkinCount(3,
                                                      saturatingAdd(DataManager::getHeroDownSkinCount(3), g));
                } else {
                    // Kind 2 is upper suit 1 and kind 3 upper suit 2.
                    const int suit = kind - 1;
                    DataManager::setHeroUpSkinCount(suit,
                                                    saturatingAdd(DataManager::getHeroUpSkinCount(suit), g));
                }
            } else if (kind >= kFirstFragment && kind < kDropKindCount) {
                getBaoWuData[kind - kFirstFragment] += 1;
                DataManager::addSuiPianCount(kind - kFirstFragment, g);
            }
            displayDaoJuFly(kind, g);
            break;
        default:
            break;
        }
    }
}

void FightScene::showJinDai() {
    showHeroJinbi();
}

// The read-out --------------------------------------------------------------------------

void FightScene::displayDaoJuFly(int kind, int amount) {
    // The read-outs form a ring: once all have been used, the one shown longest ago is taken
    // again, even if it is still rising.
    ReadOut& out = readOuts_[nextReadOut_];
    nextReadOut_ = (nextReadOut_ + 1) % kReadOuts;
    if (!out.label) {
        out.label = eng::LabelBMFont::create("", kReadOutFont);
        out.label->setAnchorPoint({0, 0.5f});
        out.label->setScale(kReadOutScale);
        out.label->setVisible(false);
        addChild(out.label, kReadOutZ);
        eng::LabelBMFont* label = out.label;
        // The flight is made once per label and armed anew for each rise. Its end calls back to
        // hide this label.
        out.rise = BatchFlight::create([this, label] { daoJuCountFlyFinish(label, nullptr); });
    }
    char text[16];
    std::snprintf(text, sizeof text, " %d", amount);
    out.label->setString(text);
    const float headY = hero->bodySkeleton ? hero->bodySkeleton->getContentSize().height / 2 : 0;
    out.label->setPosition(hero->getPositionX(), hero->getPositionY() + headY + kReadOutRaise);
    // Where the read-out drifts is only for the eye: the cosmetic stream draws it.
    const float dx = 100.0f * static_cast<float>(eng::Random::cosmetic().nextMinus1To1());
    // The rise runs from 50 for a draw of 0 to 90 for a draw of 1, so the read-out goes upwards
    // whatever the sideways drift.
    const float dy = 50.0f + 40.0f * static_cast<float>(eng::Random::cosmetic().nextClosed());
    // A label taken again may still be in its last rise, so that run is stopped before the flight
    // gets its new path.
    out.label->stopAction(out.rise.get());
    out.rise->arm(kReadOutSeconds, {dx, dy});
    out.label->setVisible(true);
    out.label->runAction(out.rise.get());
    // The icon gets the same drift as the number, so the two rise as a pair. The call comes last
    // because the icon starts from the label's position set above.
    createDaoJuFly(kind, dx, dy);
}

void FightScene::createDaoJuFly(int kind, float dx, float dy) {
    if (kind < 0 || kind >= kDropKindCount) {
        return;
    }
    if (!dropFramesLookedUp_) {
        lookUpDropFrames();
    }
    BatchSprite* icon = daoJuFlies.firstFree();
    size_t index = 0;
    if (icon) {
        // iconRises_ runs parallel to the pool, so the icon's place in the pool is also the index
        // of its flight.
        index =
            static_cast<size_t>(std::find(daoJuFlies.objects().begin(), daoJuFlies.objects().end(), icon) -
                                daoJuFlies.objects().begin());
    } else {
        icon = BatchSprite::create(0, kFirstIcon + kind, kDropKinds[kind].icon);
        // The icon hangs by its right edge and the label by its left, so at one shared point the
        // icon stands left of the number.
        icon->setAnchorPoint({1.0f, 0.5f});
        daoJuFlies.add(icon);
        // If the pool is still empty after the add, this wraps to the largest size_t, which the
        // range test below catches.
        index = daoJuFlies.size() - 1;
        iconRises_.push_back(BatchFlight::create([this, icon] { daoJuFlyFinish(icon, nullptr); }));
    }
    if (index >= iconRises_.size()) {
        return; // the pool refused it (no container)
    }
    // displayDaoJuFly has already moved the ring on, so the label just filled is one step back.
    // Adding kReadOuts first keeps the sum from going below zero: with a ring of 4 and next at 0,
    // this is 3.
    const ReadOut& out = readOuts_[(nextReadOut_ + kReadOuts - 1) % kReadOuts];
    icon->setSpriteFrame(iconFrames_[kind]);
    icon->setType(kFirstIcon + kind);
    icon->setPosition(out.label ? out.label->getPosition() : hero->getPosition());
    icon->setState(kIconShown);
    BatchFlight* rise = iconRises_[index].get();
    icon->stopAction(rise);
    rise->arm(kReadOutSeconds, {dx, dy});
    icon->runAction(rise);
}

// The icon stays in the pool after its rise, which keeps its index into iconRises_ valid.
void FightScene::daoJuFlyFinish(eng::Node* node, void*) {
    static_cast<BatchSprite*>(node)->setState(kIconDone);
}

void FightScene::daoJuCountFlyFinish(eng::Node* node, void*) {
    // The label stays on the battle layer for the next read-out.
    node->setVisible(false);
}

// Experience ----------------------------------------------------------------------------

void FightScene::heroExpUp(int exp) {
    // Kills pay by the same factor as drops, and the product feeds both the hero's experience and
    // the stage's.
    const int n = clampedProduct(exp, gainFactor());
    heroExp = saturatingAdd(heroExp, n);
    guankaExp = saturatingAdd(guankaExp, n);
    const int threshold = DataManager::getNextHeroLvExp();
    if (heroExp < threshold) {
        return;
    }
    // One level at most: the rest waits for the next kill.
    MusicPlay::play(MUSIC_TONGYONG);
    // The surplus is kept: 130 against a threshold of 100 leaves 30. The threshold was read before
    // levelUp, so the cost is that of the level just completed.
    heroExp -= threshold;
    hero->levelUp();
    createSuccess(kLevelUpMark, visibleSize.width / 2, visibleSize.height / 2);
    enemyAllDaoDi();
    if (heroHpBar) {
        heroHpBar->setPercent(100);
    }
    if (levelLabel) {
        // The label and the saved level both take heroLv as it stands after levelUp, so they must
        // follow that call.
        levelLabel->setString(std::to_string(heroLv));
    }
    DataManager::setHeroLv(heroLv);
}

// Knocks down the enemies that canDaoDi allows at this moment and leaves the others in their
// state.
void FightScene::enemyAllDaoDi() {
    for (size_t i = 0; i < enemies.size(); ++i) {
        if (enemies[i]->canDaoDi()) {
            enemies[i]->setState(EnemyState::DaoDi);
        }
    }
}

// Success marks -------------------------------------------------------------------------

void FightScene::createSuccess(int type, float x, float y) {
    BatchArmature* mark = successes.firstFree();
    if (!mark) {
        mark = BatchArmature::create("ani_chenggong", type);
        // The callback is set once, when the mark is made, and serves all later uses of it.
        mark->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* a, eng::MovementEventType t, const std::string& name) {
                onSuccessAnimationEvent(a, t, name);
            });
        successes.add(mark);
    }
    mark->setType(type);
    // At the screen point whatever the camera's scroll.
    mark->setPosition(std::abs(getPositionX()) + x, y);
    // Any type other than the two named ones plays through state 18.
    mark->setState(type == kLevelUpMark ? 17 : type == kSuitPieceMark ? 19 : 18);
}

void FightScene::onSuccessAnimationEvent(eng::Armature* armature, eng::MovementEventType type,
                                         const std::string&) {
    // Only the end of the movement frees the mark; other events leave it playing.
    if (type == eng::COMPLETE) {
        static_cast<BatchArmature*>(armature)->setState(kSuccessFree);
    }
}
