// One pool of a battle effect kind (bullets, explosions, drops, smoke ...): the container node
// the objects draw in, every object ever made for the kind in creation order, and the state
// value that marks an object free. A creator takes firstFree(), or makes a new object and add()s
// it, then sets its state; the object goes back to the free state when its flight or animation
// ends. Nothing is destroyed while the battle runs but what a burst made beyond the pool's
// usual size (releaseFreeBeyond); removeAll() is for the teardown.
#pragma once

#include "engine/core/Node.h"

#include <cstddef>
#include <vector>

template <class T>
class EffectPool {
public:
    EffectPool() = default;
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;
    ~EffectPool() { removeAll(); }

    /// Adds the container to the battle layer at local z and reserves room for `reserve` objects.
    /// A null container (its texture failed to load) leaves the pool unusable but harmless.
    void init(eng::Node* battleLayer, eng::Node* container, int localZ, int freeState, size_t reserve) {
        removeAll();
        freeState_ = freeState;
        container_ = container;
        objects_.reserve(reserve);
        scratch_.reserve(reserve);
        if (container_) {
            container_->retain();
            battleLayer->addChild(container_, localZ);
        }
    }

    /// States that end an object's use without handing it back (a drop taken, an icon done
    /// flying): nothing reads them afterwards, so those objects are reused like free ones and
    /// the pool does not grow by one for every pick-up.
    void treatAsFree(int stateA, int stateB) {
        spentStates_[0] = stateA;
        spentStates_[1] = stateB;
    }

    eng::Node* container() const { return container_; }
    int freeState() const { return freeState_; }
    bool isReady() const { return container_ != nullptr; }

    /// The first object, in creation order, that is free; null when all are busy.
    T* firstFree() const {
        for (T* object : objects_) {
            if (isFree(object->state)) {
                return object;
            }
        }
        return nullptr;
    }

    bool isFree(int state) const {
        return state == freeState_ || state == spentStates_[0] || state == spentStates_[1];
    }

    /// Adopts a newly made object: it joins the container at local z 0 and the end of the list.
    void add(T* object) {
        if (!object || !container_) {
            return;
        }
        object->retain();
        container_->addChild(object, 0);
        objects_.push_back(object);
    }

    /// Walk by index: freeing an object while walking keeps every index valid.
    size_t size() const { return objects_.size(); }
    T* at(size_t i) const { return objects_[i]; }
    const std::vector<T*>& objects() const { return objects_; }

    size_t freeCount() const {
        size_t n = 0;
        for (T* object : objects_) {
            n += isFree(object->state) ? 1 : 0;
        }
        return n;
    }

    /// Lets go of the last free object past the first `keep`, if any: a pool that a burst made
    /// bigger than its usual size shrinks back one object a call. True when one went.
    bool releaseFreeBeyond(size_t keep) {
        for (size_t i = objects_.size(); i > keep; --i) {
            T* object = objects_[i - 1];
            if (isFree(object->state)) {
                objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i - 1));
                if (container_) {
                    container_->removeChild(object, true);
                }
                object->release();
                return true;
            }
        }
        return false;
    }

    /// Teardown: every object leaves its container and is let go, then the container leaves the
    /// battle layer. The list is emptied before the objects go, so that anything reaching back
    /// into the pool meanwhile finds it empty rather than half torn down.
    void removeAll() {
        scratch_.swap(objects_);
        objects_.clear();
        for (T* object : scratch_) {
            if (container_) {
                container_->removeChild(object, true);
            }
            object->release();
        }
        scratch_.clear();
        if (container_) {
            container_->removeFromParent();
            container_->release();
            container_ = nullptr;
        }
    }

private:
    eng::Node* container_ = nullptr;
    std::vector<T*> objects_;
    std::vector<T*> scratch_;
    int freeState_ = 0;
    int spentStates_[2] = {-1, -1};
};
