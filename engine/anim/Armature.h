// A skeletal-animation node: the bones of a registered armature, drawn by z from their
// displays, posed by its animation. Its content size is the box of the displays shown in the
// rest pose when it was created, and its default anchor is the skeleton origin's place in that
// box, so the position is where the origin (a unit's feet) stands and a negative scale
// mirrors about it. Opacity reaches every bone's display; colour tints them.
#pragma once

#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/Bone.h"
#include "engine/core/Node.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ArmatureData;

class Armature : public Node {
public:
    /// An armature of registered data. An unknown name is logged and gives an empty armature
    /// (no bones, nothing to play), so callers never hold null.
    static Armature* create(const std::string& name);

    ArmatureAnimation* getAnimation() { return &animation_; }
    /// The bone of that name, or null.
    Bone* getBone(std::string_view name) const;
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return bones_; }
    /// Null for an armature made of an unknown name.
    const ArmatureData* getArmatureData() const { return data_.get(); }

    /// The box of the displays shown now, in the parent's space (the content size and
    /// getBoundingBox keep the creation-time box).
    Rect getCurrentBoundingBox() const;
    /// From the skeleton's space (origin at the position) to the parent's; times a bone's
    /// getArmatureTransform() it places that bone in the parent.
    Affine getSkeletonToParentTransform() const { return getNodeToParentTransform() * skeletonToNode(); }

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;
    /// The box of the displays shown now, in node space.
    bool getDrawBounds(Rect& bounds) const override;
    void onEnter() override;
    void onExit() override;

    void markDrawOrderDirty() { orderDirty_ = true; }

protected:
    Armature();
    ~Armature() override;
    bool initWithName(const std::string& name);

private:
    void sortDrawOrder();
    /// Skeleton space to node space: the content box starts at the box's lower-left corner.
    Affine skeletonToNode() const { return {1, 0, 0, 1, -boxOrigin_.x, -boxOrigin_.y}; }

    std::shared_ptr<const ArmatureData> data_;
    std::vector<std::unique_ptr<Bone>> bones_;
    std::vector<Bone*> drawOrder_;
    bool orderDirty_ = true;
    Vec2 boxOrigin_;
    ArmatureAnimation animation_;
    std::vector<Vertex> scratch_;
};

} // namespace eng
