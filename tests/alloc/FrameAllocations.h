// Counts the heap allocations a frame makes, for tests that hold the frame loop to making none
// once a scene has warmed up.
//
// To check a scene of your own: build it, run it with the director, then
//     const FrameAllocations counted = countFrameAllocations(warmUp, frames, beforeFrame);
//     EXPECT_EQ(counted.total, 0) << counted.report();
// warmUp frames run first and are not counted (pools, buffers and caches reach their size
// there); each of the next `frames` frames is counted. A frame is beforeFrame(i) (where a
// scenario queues its input; i counts every frame from 0, the warm-up's too, so the warm-up
// plays the same input), the director's step and the draw-list build. Set STONEWAKE_ALLOC_TRACE=1 to print a
// stack for every allocation counted.
//
// Under the sanitizers every allocation is counted, malloc and operator new alike (through
// the allocator's hooks). In a build without them only operator new is counted, since
// replacing malloc itself is not ours to do.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Renderer;
}

struct FrameAllocations {
    long total = 0;
    int firstFrame = 0;         // the number of the first counted frame
    std::vector<long> perFrame; // one count for each counted frame
    /// The frames that allocated, "frame 3: 2 allocations, ..."; empty when none did.
    std::string report() const;
};

FrameAllocations countFrameAllocations(int warmUpFrames, int countedFrames,
                                       const std::function<void(int frame)>& beforeFrame,
                                       eng::Renderer& renderer);

/// Counts the allocations made on this thread while it runs (for a single call under test).
long countAllocations(const std::function<void()>& work);
