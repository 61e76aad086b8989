/*
 * Matches each event name of the armature to the handler's table once, leaving -1 for names
 * without a match.
 */
#include "engine/anim/FrameEventMap.h"

#include "engine/anim/ArmatureData.h"

namespace eng {

FrameEventMap::FrameEventMap(const ArmatureData* data, std::span<const std::string_view> names) {
    if (!data) {
        return;
    }
    toTable_.assign(data->eventNames.size(), -1);
    for (size_t id = 0; id < data->eventNames.size(); ++id) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == data->eventNames[id]) {
                toTable_[id] = static_cast<int>(i);
                // The first of two equal names wins.
                break;
            }
        }
    }
}

} // namespace eng
