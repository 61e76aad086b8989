/*
 * Builds a bone hierarchy from registered data, measures it in its rest pose, and then draws
 * whatever pose the animation has left in the bones. While the node is entered, the scheduler's
 * update is passed on to the animation, which writes poses and transforms; drawing and the bounds
 * queries only read them. The draw order is a second list of plain pointers to the bones owned by
 * bones_, so bones must not be removed from one list alone. It is sorted again just before a draw,
 * and only when marked dirty.
 */
#include "engine/anim/Armature.h"

#include "engine/anim/ArmatureData.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

namespace eng {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The four values are min x, min y, max x, max y. Callers start from an inverted infinite box, so
// one that no display extended still has min > max and becomes an empty rect. {10, 20, 40, 25}
// gives origin (10, 20) and size 30 by 5.
Rect boxOf(const float box[4]) {
    if (box[0] > box[2]) {
        return {};
    }
    return {box[0], box[1], box[2] - box[0], box[3] - box[1]};
}

} // namespace

Armature::Armature() : animation_(*this) {}

Armature::~Armature() = default;

Armature* Armature::create(const std::string& name) {
    auto* a = new Armature();
    a->initWithName(name);
    a->autorelease();
    return a;
}

bool Armature::initWithName(const std::string& name) {
    Node::init();
    setName(name);
    // The shared pointer is kept for the armature's lifetime because the animation holds a plain
    // pointer to a movement inside this data.
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data_) {
        ENG_LOG_ERROR("armature: %s is not registered", name.c_str());
        return false;
    }
    // A parent is looked up among the bones made so far, so the data must list parents before
    // their children. The bone's index is also its tie-break in the draw order.
    for (const BoneData& bd : data_->bones) {
        Bone* parent = bd.parent >= 0 ? bones_[static_cast<size_t>(bd.parent)].get() : nullptr;
        bones_.push_back(std::make_unique<Bone>(this, bd, parent, static_cast<int>(bones_.size())));
        drawOrder_.push_back(bones_.back().get());
    }
    // The draw's scratch fits the largest display from the start, so that the first draw of an
    // armature made well before it shows (off screen, or kept for later) allocates nothing.
    size_t most = 0;
    for (const auto& bone : bones_) {
        for (const BoneDisplay& d : bone->displays_) {
            most = std::max(most, d.vertexCount());
        }
    }
    scratch_.reserve(most);
    float box[4] = {kInf, kInf, -kInf, -kInf};
    for (const auto& bone : bones_) {
        if (const BoneDisplay* d = bone->getCurrentDisplay()) {
            d->extendBounds(bone->getArmatureTransform(), box);
        }
    }
    const Rect rest = boxOf(box);
    // Along an axis without extent the origin is the box's only point.
    boxOrigin_ = {rest.size.width > 0 ? rest.origin.x : 0.0f, rest.size.height > 0 ? rest.origin.y : 0.0f};
    setContentSize(rest.size);
    // Puts the anchor on the skeleton origin. A box from x = -30 to 50 is 80 wide, so the anchor
    // is 30 / 80 = 0.375, which is 30 units from the left edge, where x = 0 lies. A zero extent
    // would divide by zero and takes 0 instead.
    setAnchorPoint({rest.size.width > 0 ? -boxOrigin_.x / rest.size.width : 0.0f,
                    rest.size.height > 0 ? -boxOrigin_.y / rest.size.height : 0.0f});
    return true;
}

Bone* Armature::getBone(std::string_view name) const {
    for (const auto& bone : bones_) {
        if (bone->getName() == name) {
            return bone.get();
        }
    }
    return nullptr;
}

Rect Armature::getCurrentBoundingBox() const {
    const Affine toParent = getSkeletonToParentTransform();
    float box[4] = {kInf, kInf, -kInf, -kInf};
    for (const auto& bone : bones_) {
        if (const BoneDisplay* d = bone->getCurrentDisplay()) {
            d->extendBounds(toParent * bone->getArmatureTransform(), box);
        }
    }
    // With no display shown there is still a place to report: an empty box at the node's position.
    if (box[0] > box[2]) {
        return {position_.x, position_.y, 0, 0};
    }
    return boxOf(box);
}

// Returns true even when no display is shown; the bounds are then empty.
bool Armature::getDrawBounds(Rect& bounds) const {
    const Affine toNode = skeletonToNode();
    float box[4] = {kInf, kInf, -kInf, -kInf};
    for (const auto& bone : bones_) {
        if (const BoneDisplay* d = bone->getCurrentDisplay()) {
            d->extendBounds(toNode * bone->getArmatureTransform(), box);
        }
    }
    bounds = boxOf(box);
    return true;
}

void Armature::update(float) {
    animation_.update();
}

// Lower z comes first, and equal z keeps the bones' creation order. Bones 0, 1, 2 with z 2, 1, 1
// are drawn as 1, 2, 0.
void Armature::sortDrawOrder() {
    // Insertion sort: stable, allocation-free, and the order rarely changes much.
    for (size_t i = 1; i < drawOrder_.size(); ++i) {
        Bone* b = drawOrder_[i];
        size_t j = i;
        while (j > 0 && (drawOrder_[j - 1]->z_ > b->z_ ||
                         (drawOrder_[j - 1]->z_ == b->z_ && drawOrder_[j - 1]->order_ > b->order_))) {
            drawOrder_[j] = drawOrder_[j - 1];
            --j;
        }
        drawOrder_[j] = b;
    }
    orderDirty_ = false;
}

void Armature::draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) {
    if (orderDirty_) {
        sortDrawOrder();
    }
    const Affine toWorld = nodeToWorld * skeletonToNode();
    for (const Bone* bone : drawOrder_) {
        const BoneDisplay* d = bone->getCurrentDisplay();
        if (!d) {
            continue;
        }
        // A bone's opacity runs to 255 and is scaled to a factor here: 127.5 halves the node's
        // opacity.
        const float opacity = state.opacity * bone->getPose().opacity / 255.0f;
        d->draw(renderer, toWorld * bone->getArmatureTransform(), state.red, state.green, state.blue, opacity,
                scratch_);
    }
}

void Armature::onEnter() {
    Node::onEnter();
    Scheduler::instance().scheduleUpdate(this, UpdatePhase::Animation);
}

// Mirrors onEnter() in reverse, so the scheduler lets go of the node before the base class leaves.
void Armature::onExit() {
    Scheduler::instance().unscheduleUpdate(this);
    Node::onExit();
}

} // namespace eng
