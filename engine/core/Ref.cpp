#include "engine/core/Ref.h"

#include "engine/core/Log.h"
#include <vector>

namespace eng {

namespace {
std::vector<Ref*> g_autoreleased;
std::vector<Ref*> g_doomed;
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
    std::vector<Ref*> batch;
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
}

size_t AutoreleasePool::pendingCount() {
    return g_autoreleased.size() + g_doomed.size();
}

} // namespace eng
