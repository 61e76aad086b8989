#include "engine/core/Ref.h"

#include "engine/core/Log.h"
#include <vector>

namespace eng {

namespace {
std::vector<Ref*> g_autoreleased;
std::vector<Ref*> g_doomed;
// The drain works on this one while the two above fill up again; the three trade buffers, so
// once they have grown a drain allocates nothing.
std::vector<Ref*> g_batch;
bool g_draining = false;
} // namespace

Ref::~Ref() = default;

void Ref::retain() {
    ++refs_;
}

void Ref::release() {
    if (refs_ == 0) {
        ENG_LOG_ERROR("Ref::release on an object without references");
        return;
    }
    if (--refs_ == 0) {
        AutoreleasePool::scheduleDeletion(this);
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) {
    g_autoreleased.push_back(object);
}

void AutoreleasePool::scheduleDeletion(Ref* object) {
    if (!object->doomed_) {
        object->doomed_ = true;
        g_doomed.push_back(object);
    }
}

void AutoreleasePool::drain() {
    if (g_draining) {
        return; // a destructor asked: the drain under way goes on until nothing is left
    }
    g_draining = true;
    std::vector<Ref*>& batch = g_batch;
    while (!g_autoreleased.empty() || !g_doomed.empty()) {
        batch.swap(g_autoreleased);
        for (Ref* r : batch) {
            r->release();
        }
        batch.clear();
        batch.swap(g_doomed);
        for (Ref* r : batch) {
            // A doomed object may have been retained again before the drain (a pool that took it back).
            if (r->refs_ == 0) {
                delete r;
            } else {
                r->doomed_ = false;
            }
        }
        batch.clear();
    }
    g_draining = false;
}

size_t AutoreleasePool::pendingCount() {
    return g_autoreleased.size() + g_doomed.size();
}

} // namespace eng
