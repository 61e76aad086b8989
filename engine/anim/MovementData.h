// One authored movement: its length in frames, whether it loops, the blend-in, each bone's
// keyframes (relative to the bone's rest transform) and the frame events.
#pragma once

#include <string>
#include <vector>

namespace eng {

struct MovementData {
    enum class Ease { Linear, In, Out, InOut };

    struct Keyframe {
        int frame = 0;
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        float opacity = 255;
        int display = 0; // the bone's rest display when the file gives none
        bool tween = true;
        Ease ease = Ease::Linear;
        bool hasZ = false;
        int z = 0;
    };

    struct FrameEvent {
        int frame = 0;
        int id = 0;    // the event's name, interned in the armature data (eventName())
        int bone = -1; // the bone it names, -1 when it names none
    };

    std::string name;
    int duration = 1;
    bool loop = false;
    int blendFrames = 0;
    /// Indexed like the armature's bones; an empty list leaves the bone at rest.
    std::vector<std::vector<Keyframe>> boneFrames;
    /// Sorted by frame, each within 0 … duration − 1.
    std::vector<FrameEvent> events;
};

} // namespace eng
