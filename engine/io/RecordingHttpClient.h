// The game's HTTP client while a run is recorded: it numbers the requests the game sends, from
// 0, and writes each completion into the recording (RunRecorder) before handing it on, so that
// a replay can answer request N as the recorded run saw it answered (ReplayHttpClient).
#pragma once

#include "engine/io/HttpClient.h"

#include <memory>

namespace eng {

class RecordingHttpClient : public HttpClient {
public:
    explicit RecordingHttpClient(std::unique_ptr<HttpClient> inner);

    void send(Request request, Handler onDone) override;
    void shutdown() override;

private:
    std::unique_ptr<HttpClient> inner_;
    unsigned long next_ = 0;
};

} // namespace eng
