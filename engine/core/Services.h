// The engine's outside-world services, reached through one locator so that tests replace
// them. Each falls back to its null form (an in-memory store, a silent audio device, an HTTP
// client that fails every request) until the application installs the real one.
#pragma once

#include <memory>

namespace eng {

class KeyValueStore;
class AudioEngine;
class HttpClient;

class Services {
public:
    static KeyValueStore& store();
    static void setStore(std::unique_ptr<KeyValueStore> store);
    static AudioEngine& audio();
    static void setAudio(std::unique_ptr<AudioEngine> audio);
    static HttpClient& http();
    static void setHttp(std::unique_ptr<HttpClient> http);
    /// Back to the null forms (tests call this between cases).
    static void reset();
};

} // namespace eng
