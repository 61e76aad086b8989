/*
 * Holds the state of one joint: which display it shows, its draw order and its transform into the
 * armature's space. The pose set by a movement is combined with the rest values in
 * updateTransform(), which reads the parent's finished transform, so parents must be updated
 * before their children.
 */
#include "engine/anim/Bone.h"

#include "engine/anim/Armature.h"
#include "engine/anim/BoneData.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
} // namespace

Bone::Bone(Armature* armature, const BoneData& data, Bone* parent, int order)
    : armature_(armature), parent_(parent), name_(data.name), restX_(data.x), restY_(data.y),
      restRotation_(data.rotation), restScaleX_(data.scaleX), restScaleY_(data.scaleY), restZ_(data.z),
      restDisplay_(data.display), order_(order), displayIndex_(data.display), z_(data.z) {
    // Each authored display gets an entry, even an empty one when its sprite frame is missing, so
    // the indices keep matching the data.
    for (const DisplayData& d : data.displays) {
        displays_.push_back(BoneDisplay::fromData(d));
    }
    updateTransform();
}

void Bone::addDisplay(const BoneDisplay& display, int index) {
    if (index < 0 || static_cast<size_t>(index) >= displays_.size()) {
        displays_.push_back(display);
    } else {
        displays_[static_cast<size_t>(index)] = display;
    }
}

void Bone::addDisplay(const SpriteFrame* frame, int index) {
    addDisplay(BoneDisplay::fromFrame(frame), index);
}

bool Bone::addDisplay(const std::string& frameName, int index) {
    const SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) {
        ENG_LOG_ERROR("bone %s: sprite frame %s is not loaded", name_.c_str(), frameName.c_str());
        return false;
    }
    addDisplay(frame, index);
    return true;
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    // Set on every call, so a call without force also releases an earlier forced choice.
    forced_ = force;
    displayIndex_ = index < 0 || static_cast<size_t>(index) >= displays_.size() ? -1 : index;
}

void Bone::keyframeDisplay(int index) {
    if (!forced_) {
        displayIndex_ = index < 0 || static_cast<size_t>(index) >= displays_.size() ? -1 : index;
    }
}

// The index needs no upper check here: switches validate it, and displays_ never shrinks.
const BoneDisplay* Bone::getCurrentDisplay() const {
    return displayIndex_ < 0 ? nullptr : &displays_[static_cast<size_t>(displayIndex_)];
}

void Bone::setZ(int z) {
    // Unchanged values are filtered out so that the draw order isn't marked for sorting
    // needlessly.
    if (z != z_) {
        z_ = z;
        armature_->markDrawOrderDirty();
    }
}

void Bone::updateTransform() {
    // parent × translate(x, y) × rotate(clockwise) × scale
    const float rotation = restRotation_ + pose_.rotation;
    const float sx = restScaleX_ * pose_.scaleX, sy = restScaleY_ * pose_.scaleY;
    // Angles are clockwise degrees with y up, hence the minus: 90 turns the x axis to point down.
    const float rad = -rotation * kDegToRad;
    const float c = rotation == 0.0f ? 1.0f : std::cos(rad), s = rotation == 0.0f ? 0.0f : std::sin(rad);
    const Affine local{c * sx, s * sx, -s * sy, c * sy, restX_ + pose_.x, restY_ + pose_.y};
    toArmature_ = parent_ ? parent_->toArmature_ * local : local;
}

} // namespace eng
