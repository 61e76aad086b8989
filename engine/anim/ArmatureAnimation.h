// The playback of an armature's movements: which movement plays, how far it has come, its
// speed, pausing, and the movement and frame events it reports.
//
// One step (the armature's update in the animation phase of the frame) does, in this order:
//   1. time advances by speed scale × frame rate / 60 frames;
//   2. the bones take the pose of the new time (so callbacks see this step's pose);
//   3. every frame event whose frame was reached or passed fires once, in frame order, even
//      when the step skipped frames; a frame held over several slow steps fires once;
//   4. a non-looping movement that reached its end holds its end pose and reports COMPLETE
//      once; a looping one reports LOOP_COMPLETE and goes on from frame 0, so the events of
//      the new pass that this step reached fire after LOOP_COMPLETE, still in the same step.
// START is reported inside play(), once the movement is set up (frame 0's pose is already
// shown), before its first step. Events at frame 0 fire on that first step.
// A callback may play, pause, stop, hide or remove the armature (or its parent): the step
// then reports nothing more of the movement it was running, and objects removed or released
// from a callback stay valid until the frame ends. A movement interrupted by play() or
// stop() reports no COMPLETE. The blend-in mixes the previous pose into the new movement's
// over its first blend frames; events and the frame index run from frame 0 meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Armature;
class Bone;
struct MovementData;

enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

class ArmatureAnimation {
public:
    using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    /// (bone, event id, the event's frame, the current frame index). The bone is the one the
    /// event names, else the root bone.
    using FrameEventCallback = std::function<void(Bone*, int, int, int)>;

    explicit ArmatureAnimation(Armature& armature);

    /// durationTo: blend-in frames, -1 the movement's own. loop: -1 as authored, 0 once,
    /// above 0 repeat. An unknown name is logged and changes nothing.
    void play(std::string_view movementName, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void pause();
    void resume();
    /// Ends the movement where it is, reporting nothing; the pose holds.
    void stop();
    bool isPause() const { return paused_; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isComplete() const { return complete_; }

    /// Speeds below 0 count as 0.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speed_; }
    /// Whole frames played of the current movement: 0 … duration − 1, restarting each loop.
    int getCurrentFrameIndex() const;
    /// The name of the movement playing (or last played), empty before any.
    const std::string& getCurrentMovementID() const;
    int getMovementCount() const;

    void setMovementEventCallFunc(MovementEventCallback callback);
    void setFrameEventCallFunc(FrameEventCallback callback);

    /// One step of the frame loop (called by the armature).
    void update();

private:
    void applyPose();
    void dispatch();
    bool interrupted(unsigned generation) const;
    void fireMovement(MovementEventType type);
    void fireFrame(const MovementData& movement, size_t index);

    Armature& armature_;
    const MovementData* movement_ = nullptr;
    double elapsed_ = 0; // frames
    size_t nextEvent_ = 0;
    int blendFrames_ = 0;
    float speed_ = 1.0f;
    unsigned generation_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    // Held by shared pointers so a callback replaced from inside itself finishes its run.
    std::shared_ptr<MovementEventCallback> onMovement_;
    std::shared_ptr<FrameEventCallback> onFrame_;
};

} // namespace eng
