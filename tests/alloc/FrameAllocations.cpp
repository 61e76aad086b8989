/*
 * Counts heap allocations by catching them at the allocator: sanitizer hooks or a replaced
 * operator new, chosen when building, both call one counting function. That function adds to a
 * per-thread count only while countAllocations has switched counting on around the work it was
 * given. countFrameAllocations runs the warm-up frames with counting off, then wraps each later
 * frame in its own countAllocations call and keeps the results by frame.
 */
#include "tests/alloc/FrameAllocations.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_print_stack_trace();
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace {

// Only the thread under test counts, and only while it is counting.
thread_local bool t_counting = false;
thread_local long t_count = 0;
bool g_trace = false;

// Counting goes off first, so an allocation made while printing cannot count itself and print
// again. It is switched back on without a check because the caller gets here only while counting.
void printStack() {
    // Neither way allocates through the counted allocator, and counting is off meanwhile.
    t_counting = false;
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_print_stack_trace();
#else
    void* frames[48];
    const int n = backtrace(frames, 48);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
#endif
    t_counting = true;
}

void counted() {
    if (!t_counting) {
        return;
    }
    ++t_count;
    if (g_trace) {
        std::fprintf(stderr, "== allocation %ld of the counted frames:\n", t_count);
        printStack();
    }
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)

namespace {
void onMalloc(const volatile void*, size_t) {
    counted();
}
void onFree(const volatile void*) {}

// Installs the hooks as the program's globals are initialised, so no test has to do it.
const bool g_hooked = [] {
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    return true;
}();
} // namespace

#else

// Out of line, so the compiler does not pair an inlined malloc with a plain delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
    counted();
    // malloc may answer a request for 0 bytes with null, which would be taken for a failure here;
    // operator new must return a real pointer even then.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    // Counted once, inside the single-object form.
    return operator new(size);
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

#endif

// With firstFrame 200 and counts 0, 2, 1 the text is "frame 201: 2 allocations, frame 202: 1
// allocation".
std::string FrameAllocations::report() const {
    std::string out;
    for (size_t i = 0; i < perFrame.size(); ++i) {
        if (perFrame[i] != 0) {
            out += (out.empty() ? "" : ", ") + std::string("frame ") + std::to_string(firstFrame + i) + ": " +
                   std::to_string(perFrame[i]) + (perFrame[i] == 1 ? " allocation" : " allocations");
        }
    }
    return out;
}

// Calls must not nest: an inner one resets the count and leaves counting off for the rest of the
// outer work. Tracing stays off when the variable is unset, empty or begins with 0.
long countAllocations(const std::function<void()>& work) {
    const char* trace = std::getenv("STONEWAKE_ALLOC_TRACE");
    g_trace = trace && *trace && *trace != '0';
    t_count = 0;
    t_counting = true;
    work();
    t_counting = false;
    return t_count;
}

FrameAllocations countFrameAllocations(int warmUpFrames, int countedFrames,
                                       const std::function<void(int frame)>& beforeFrame,
                                       eng::Renderer& renderer) {
    eng::Director* director = eng::Director::getInstance();
    for (int i = 0; i < warmUpFrames; ++i) {
        beforeFrame(i);
        director->stepFrame();
        director->buildDrawList(renderer);
    }
    FrameAllocations out;
    out.firstFrame = warmUpFrames;
    out.perFrame.resize(static_cast<size_t>(countedFrames));
    for (int i = 0; i < countedFrames; ++i) {
        // The lambda becomes a std::function before counting starts, so storage it needs is not
        // charged to the frame. The result vector was sized beforehand for the same reason.
        out.perFrame[static_cast<size_t>(i)] = countAllocations([&] {
            beforeFrame(warmUpFrames + i);
            director->stepFrame();
            director->buildDrawList(renderer);
        });
        out.total += out.perFrame[static_cast<size_t>(i)];
    }
    return out;
}
