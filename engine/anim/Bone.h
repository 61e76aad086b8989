// A bone of an armature: a joint in the skeleton with its list of displays, of which it shows
// one (or none). Movements animate its transform, opacity, display index and draw order.
#pragma once

#include "engine/anim/BoneDisplay.h"
#include "engine/core/Geometry.h"

#include <string>
#include <vector>

namespace eng {

class Armature;
struct BoneData;
class SpriteFrame;

class Bone {
public:
    /// The values a movement sets, relative to the rest transform (added, scales multiplied).
    struct Pose {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
    };

    Bone(Armature* armature, const BoneData& data, Bone* parent, int order);

    const std::string& getName() const { return name_; }
    Armature* getArmature() const { return armature_; }
    Bone* getParentBone() const { return parent_; }

    /// Puts a display at an index: replaces the one there, or appends when the index is past
    /// the end. The bone keeps showing the index it shows.
    void addDisplay(const BoneDisplay& display, int index);
    /// A sprite-frame display (anchored at its centre) at an index.
    void addDisplay(const SpriteFrame* frame, int index);
    /// The same, by frame name; false (logged) when the frame cache has no such frame.
    bool addDisplay(const std::string& frameName, int index);
    /// Shows the display at index (-1 hides the bone). With force, movements no longer switch
    /// this bone's display until it is changed again without force.
    void changeDisplayWithIndex(int index, bool force);
    int getDisplayIndex() const { return displayIndex_; }
    size_t getDisplayCount() const { return displays_.size(); }
    /// The display shown, or null when hidden.
    const BoneDisplay* getCurrentDisplay() const;

    int getZOrder() const { return z_; }
    /// Transform from the bone's space into the armature's (skeleton origin, y up).
    const Affine& getArmatureTransform() const { return toArmature_; }
    const Pose& getPose() const { return pose_; }

private:
    friend class Armature;
    friend class ArmatureAnimation;

    void setZ(int z);
    /// Display switch from a keyframe: ignored while the game has forced a display.
    void keyframeDisplay(int index);
    void updateTransform();

    Armature* armature_;
    Bone* parent_;
    std::string name_;
    float restX_, restY_, restRotation_, restScaleX_, restScaleY_;
    int restZ_;
    int restDisplay_;
    int order_; // position in the file, the tie-break of equal z
    std::vector<BoneDisplay> displays_;
    int displayIndex_;
    bool forced_ = false;
    int z_;
    Pose pose_;
    Pose blendFrom_;
    int keyIndex_ = -1; // the keyframe whose display and z apply now
    Affine toArmature_;
};

} // namespace eng
