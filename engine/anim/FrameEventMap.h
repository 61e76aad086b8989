// Turns the frame-event ids of one armature's data into a handler's own numbers: the place of
// each event name in the handler's table (the order of its enum). Made once where the handler
// is set up; an event then costs an index, so a handler switches on its enum every frame and
// never compares a string.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace eng {

struct ArmatureData;

class FrameEventMap {
public:
    FrameEventMap() = default;
    /// names: the handler's table; data may be null (an armature of an unknown name).
    FrameEventMap(const ArmatureData* data, std::span<const std::string_view> names);

    /// The place in the table of the event's name; -1 for one the table does not hold.
    int operator()(int eventId) const {
        return eventId >= 0 && static_cast<size_t>(eventId) < toTable_.size()
                   ? toTable_[static_cast<size_t>(eventId)]
                   : -1;
    }

private:
    std::vector<int> toTable_;
};

} // namespace eng
