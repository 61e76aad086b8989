/*
 * Plays an armature's movements by writing poses into its bones and reporting progress through
 * callbacks. Starting a movement resets the playback state, poses the bones and fires START; each
 * update then advances the time, poses the bones and only afterwards dispatches events, so
 * handlers see the bones at the new time. Time is counted in the data's frames, not seconds.
 * Handlers may start, pause or stop playback from inside a callback, so the dispatch checks after
 * a callback whether it may go on.
 */
#include "engine/anim/ArmatureAnimation.h"

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/Bone.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Sums of fractional steps may fall a rounding error short of a whole frame.
constexpr double kEpsilon = 1e-6;

// Maps 0 to 0 and 1 to 1 for each curve. InOut joins two parabolas at 0.5: 0.25 gives 0.125 and
// 0.75 gives 0.875.
float eased(MovementData::Ease ease, float f) {
    switch (ease) {
    case MovementData::Ease::In:
        return f * f;
    case MovementData::Ease::Out:
        return 1.0f - (1.0f - f) * (1.0f - f);
    case MovementData::Ease::InOut:
        return f < 0.5f ? 2.0f * f * f : 1.0f - 2.0f * (1.0f - f) * (1.0f - f);
    case MovementData::Ease::Linear:
        break;
    }
    return f;
}

// Rotation is mixed as a plain number, with no wrap to the shorter way round.
Bone::Pose lerp(const Bone::Pose& a, const Bone::Pose& b, float f) {
    auto mix = [f](float x, float y) { return x + (y - x) * f; };
    return {mix(a.x, b.x),           mix(a.y, b.y),           mix(a.rotation, b.rotation),
            mix(a.scaleX, b.scaleX), mix(a.scaleY, b.scaleY), mix(a.opacity, b.opacity)};
}

Bone::Pose poseOf(const MovementData::Keyframe& k) {
    return {k.x, k.y, k.rotation, k.scaleX, k.scaleY, k.opacity};
}

} // namespace

ArmatureAnimation::ArmatureAnimation(Armature& armature) : armature_(armature) {}

// An unknown name is logged and leaves the current movement playing. The length is passed to the
// log because a string_view need not end in a null character.
void ArmatureAnimation::play(std::string_view name, int durationTo, int loop) {
    const ArmatureData* data = armature_.getArmatureData();
    const int index = data ? data->movementIndex(name) : -1;
    if (index < 0) {
        ENG_LOG_ERROR("armature %s: no movement %.*s", armature_.getName().c_str(),
                      static_cast<int>(name.size()), name.data());
        return;
    }
    playWithIndex(index, durationTo, loop);
}

// A negative durationTo or loop takes the movement's own setting. A durationTo of 0 switches
// without blending; a loop of 0 plays once and a positive one repeats.
void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const ArmatureData* data = armature_.getArmatureData();
    if (!data || index < 0 || static_cast<size_t>(index) >= data->movements.size()) {
        ENG_LOG_ERROR("armature %s: no movement at index %d", armature_.getName().c_str(), index);
        return;
    }
    movement_ = &data->movements[static_cast<size_t>(index)];
    blendFrames_ = durationTo < 0 ? movement_->blendFrames : durationTo;
    loop_ = loop < 0 ? movement_->loop : loop > 0;
    elapsed_ = 0;
    nextEvent_ = 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    ++generation_;
    for (const auto& bone : armature_.getBones()) {
        // Blending starts from the pose the bone has now, even in the middle of another movement.
        // The index -1 makes applyPose() set display and z again, although the new movement may
        // start at the same key number.
        bone->blendFrom_ = bone->pose_;
        bone->keyIndex_ = -1;
    }
    // Posed before START so that its handler finds the new movement's displays in place. With
    // blending, the weight is 0 at this point and the bones have not moved yet.
    applyPose();
    fireMovement(START);
}

void ArmatureAnimation::pause() {
    paused_ = true;
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

// The movement and pose stay as they are. resume() does not undo this, since it clears only the
// pause; a new play call is needed.
void ArmatureAnimation::stop() {
    playing_ = false;
    ++generation_;
}

// Negative and non-finite scales become 0, so time can stand still but not run backwards, which
// the forward search for keys and events relies on.
void ArmatureAnimation::setSpeedScale(float scale) {
    speed_ = std::isfinite(scale) ? std::max(0.0f, scale) : 0.0f;
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    if (!movement_) {
        return 0;
    }
    const int frame = static_cast<int>(std::floor(elapsed_ + kEpsilon));
    // The last frame is duration - 1, so a finished movement of 20 frames reports 19. The clamp
    // needs a duration of at least 1.
    return std::clamp(frame, 0, movement_->duration - 1);
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return movement_ ? movement_->name : none;
}

int ArmatureAnimation::getMovementCount() const {
    const ArmatureData* data = armature_.getArmatureData();
    return data ? static_cast<int>(data->movements.size()) : 0;
}

void ArmatureAnimation::setMovementEventCallFunc(MovementEventCallback callback) {
    onMovement_ = callback ? std::make_shared<MovementEventCallback>(std::move(callback)) : nullptr;
}

void ArmatureAnimation::setFrameEventCallFunc(FrameEventCallback callback) {
    onFrame_ = callback ? std::make_shared<FrameEventCallback>(std::move(callback)) : nullptr;
}

void ArmatureAnimation::update() {
    if (!movement_ || !playing_ || paused_) {
        return;
    }
    const ArmatureData* data = armature_.getArmatureData();
    // A fixed step, whatever time has really passed. With a frameRate of 30 and an interval of
    // 1/60 second, normal speed would advance half a frame per update.
    elapsed_ += static_cast<double>(speed_) * data->frameRate * Director::kFrameInterval;
    applyPose();
    dispatch();
}

void ArmatureAnimation::applyPose() {
    const double duration = movement_->duration;
    double t = elapsed_;
    if (t >= duration) {
        t = loop_ ? std::fmod(t, duration) : duration;
    }
    const float blend =
        blendFrames_ > 0 && elapsed_ < blendFrames_ ? static_cast<float>(elapsed_ / blendFrames_) : 1.0f;
    const auto& bones = armature_.getBones();
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& bone = *bones[i];
        const auto& frames = movement_->boneFrames[i];
        Bone::Pose target;
        // A bone without keys in this movement returns to its rest display and z, once per pass,
        // and its target is the default pose.
        if (frames.empty()) {
            if (bone.keyIndex_ < 0) {
                bone.keyIndex_ = 0;
                bone.keyframeDisplay(bone.restDisplay_);
                bone.setZ(bone.restZ_);
            }
        } else {
            // Time only runs forward inside a pass, so the search goes on from the key shown;
            // it starts over when the time went back (a loop wrapping before its restart).
            size_t k = bone.keyIndex_ >= 0 && static_cast<size_t>(bone.keyIndex_) < frames.size() &&
                               frames[static_cast<size_t>(bone.keyIndex_)].frame <= t + kEpsilon
                           ? static_cast<size_t>(bone.keyIndex_)
                           : 0;
            // Ends on the last key at or before t, which needs keys in ascending frame order. With
            // keys at 0, 5 and 12, t = 7 selects the one at 5.
            while (k + 1 < frames.size() && frames[k + 1].frame <= t + kEpsilon) {
                ++k;
            }
            const MovementData::Keyframe& key = frames[k];
            // Display and z are set only when the key changes, so between keys the animation
            // leaves them alone.
            if (bone.keyIndex_ != static_cast<int>(k)) {
                bone.keyIndex_ = static_cast<int>(k);
                bone.keyframeDisplay(key.display);
                bone.setZ(key.hasZ ? key.z : bone.restZ_);
            }
            target = poseOf(key);
            // From a key at 5 to one at 10, t = 7 gives f = 0.4, which ease In turns into 0.16.
            // The search stopped because the next key lies beyond t, and t is past this key, so
            // the divisor is positive. The last key has no successor and is held.
            if (key.tween && k + 1 < frames.size() && t > key.frame) {
                const MovementData::Keyframe& next = frames[k + 1];
                const float f = static_cast<float>((t - key.frame) / (next.frame - key.frame));
                target = lerp(target, poseOf(next), eased(key.ease, std::clamp(f, 0.0f, 1.0f)));
            }
        }
        bone.pose_ = blend < 1.0f ? lerp(bone.blendFrom_, target, blend) : target;
        // Parents stand before their children in the list, so a parent's transform is already up
        // to date when the child's turn comes.
        bone.updateTransform();
    }
}

// The generation catches a handler that started another movement: playback then looks normal, but
// the caller's pass is no longer the current one.
bool ArmatureAnimation::interrupted(unsigned generation) const {
    return generation != generation_ || !playing_ || paused_;
}

// Loops because one step may cover several passes. With duration 10, looping and 23 frames
// elapsed, it fires the events up to frame 9, wraps to 13, does the same again, wraps to 3 and
// fires those up to frame 3, with LOOP_COMPLETE at both wraps.
void ArmatureAnimation::dispatch() {
    const unsigned generation = generation_;
    const int duration = movement_->duration;
    for (;;) {
        const int reached = elapsed_ + kEpsilon >= duration
                                ? duration - 1
                                : static_cast<int>(std::floor(elapsed_ + kEpsilon));
        const auto& events = movement_->events;
        while (nextEvent_ < events.size() && events[nextEvent_].frame <= reached) {
            // The index moves on before the handler runs. A handler that plays another movement
            // thus has its reset to 0 kept, and one that pauses doesn't get the same event again
            // after resuming.
            fireFrame(*movement_, nextEvent_++);
            if (interrupted(generation)) {
                return;
            }
        }
        if (elapsed_ + kEpsilon < duration) {
            return;
        }
        if (!loop_) {
            // The finished state is stored before COMPLETE fires, so a handler can start the next
            // movement without having it overwritten here.
            elapsed_ = duration;
            playing_ = false;
            complete_ = true;
            fireMovement(COMPLETE);
            return;
        }
        // The overshoot carries into the next pass: 10.4 of 10 frames leaves 0.4. The epsilon lets
        // a pass end slightly early, where the difference would be just below zero.
        elapsed_ = std::max(0.0, elapsed_ - duration);
        nextEvent_ = 0;
        for (const auto& bone : armature_.getBones()) {
            bone->keyIndex_ = -1;
        }
        fireMovement(LOOP_COMPLETE);
        if (interrupted(generation)) {
            return;
        }
    }
}

void ArmatureAnimation::fireMovement(MovementEventType type) {
    // The local copy keeps the function alive while it runs, even if the handler replaces or
    // clears the callback.
    if (const std::shared_ptr<MovementEventCallback> callback = onMovement_) {
        (*callback)(&armature_, type, movement_->name);
    }
}

void ArmatureAnimation::fireFrame(const MovementData& movement, size_t index) {
    const std::shared_ptr<FrameEventCallback> callback = onFrame_;
    if (!callback) {
        return;
    }
    const MovementData::FrameEvent& e = movement.events[index];
    const auto& bones = armature_.getBones();
    Bone* bone = nullptr;
    if (e.bone >= 0 && static_cast<size_t>(e.bone) < bones.size()) {
        bone = bones[static_cast<size_t>(e.bone)].get();
    } else if (!bones.empty()) {
        // Events that name no bone report the root bone, so handlers always have an armature.
        bone = bones.front().get();
    }
    (*callback)(bone, e.id, e.frame, getCurrentFrameIndex());
}

} // namespace eng
