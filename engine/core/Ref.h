// Reference counting for engine objects. An object starts with one reference; autorelease()
// hands that reference to the pool, which lets go of it at the end of the frame. When the
// last reference goes, deletion is deferred to the pool's next drain, never done on the spot:
// an object released from inside its own callback stays valid until that callback returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    /// Gives up the creation reference at the end of the frame.
    Ref* autorelease();
    unsigned referenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    friend class AutoreleasePool;
    unsigned refs_ = 1;
    bool doomed_ = false;
};

/// The frame's pool: pending autoreleases and deferred deletions.
class AutoreleasePool {
public:
    static void add(Ref* object);
    /// Lets go of every pending autorelease and deletes every object whose count reached 0.
    /// Runs until nothing is left, as destructors may release more objects.
    static void drain();
    static size_t pendingCount();
    /// Queues an object whose count reached 0; it is deleted at the next drain.
    static void scheduleDeletion(Ref* object);
};

/// A retaining pointer.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) {
            p_->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    void reset() {
        if (p_) {
            std::exchange(p_, nullptr)->release();
        }
    }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

} // namespace eng
