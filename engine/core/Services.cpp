/*
 * Keeps one owned instance of the store, the audio and the HTTP client. A getter makes the
 * fallback on first use if nothing is installed, so it can always return a reference.
 */
#include "engine/core/Services.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/HttpClient.h"
#include "engine/io/KeyValueStore.h"

namespace eng {

namespace {

// Reached from the frame-loop thread only, like the services themselves.
std::unique_ptr<KeyValueStore> g_store;
std::unique_ptr<AudioEngine> g_audio;
std::unique_ptr<HttpClient> g_http;

} // namespace

KeyValueStore& Services::store() {
    if (!g_store) {
        g_store = makeMemoryStore();
    }
    return *g_store;
}

// The old store is destroyed here, so references got from store() earlier must not be used again.
// Passing null brings the fallback back on the next store().
void Services::setStore(std::unique_ptr<KeyValueStore> store) {
    g_store = std::move(store);
}

AudioEngine& Services::audio() {
    if (!g_audio) {
        g_audio = makeSilentAudio();
    }
    return *g_audio;
}

void Services::setAudio(std::unique_ptr<AudioEngine> audio) {
    g_audio = std::move(audio);
}

HttpClient& Services::http() {
    if (!g_http) {
        g_http = makeFailingHttpClient();
    }
    return *g_http;
}

void Services::setHttp(std::unique_ptr<HttpClient> http) {
    g_http = std::move(http);
}

void Services::reset() {
    g_store.reset();
    g_audio.reset();
    g_http.reset();
}

} // namespace eng
