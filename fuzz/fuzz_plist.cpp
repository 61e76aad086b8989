// Feeds arbitrary bytes to the property-list reader and reads every value it yields in every
// kind: no input may crash, hang or leak.
#include "engine/core/Log.h"
#include "engine/io/Plist.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

size_t touch(const eng::Value& v) {
    size_t n = v.asString().size() + static_cast<size_t>(v.asInt() & 1) + (v.asBool() ? 1u : 0u);
    n += v.asDouble() > 0.0 ? 1u : 0u;
    for (const auto& [key, member] : v.asDict()) {
        n += key.size() + touch(member);
        n += v[key].isNone() ? 1u : 0u;
    }
    const eng::ValueVector& items = v.asArray();
    for (size_t i = 0; i < items.size(); ++i) {
        n += touch(v[i]);
    }
    n += v[items.size()].isNone() ? 0u : 1u;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogLevel(eng::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    volatile size_t sink = touch(eng::Value(eng::parsePlist(xml, "fuzz")));
    (void)sink;
    return 0;
}
