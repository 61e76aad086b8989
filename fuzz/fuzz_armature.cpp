// Feeds arbitrary bytes to the skeletal-animation reader and walks what it accepted: no input
// may crash, hang or leak, and whatever it accepts must index consistently.
#include "engine/anim/ArmatureData.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogLevel(eng::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json(reinterpret_cast<const char*>(data), size);
    const std::shared_ptr<eng::ArmatureData> armature = eng::ArmatureData::parse(json, "fuzz");
    if (!armature) {
        return 0;
    }
    for (size_t i = 0; i < armature->bones.size(); ++i) {
        if (armature->boneIndex(armature->bones[i].name) < 0) {
            std::abort(); // a bone the reader kept must be found by its own name
        }
    }
    for (const eng::MovementData& m : armature->movements) {
        if (armature->movementIndex(m.name) < 0) {
            std::abort();
        }
    }
    return 0;
}
