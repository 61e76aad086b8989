#include "engine/io/RecordingHttpClient.h"

#include "engine/core/RunRecorder.h"

#include <utility>

namespace eng {

RecordingHttpClient::RecordingHttpClient(std::unique_ptr<HttpClient> inner) : inner_(std::move(inner)) {}

void RecordingHttpClient::send(Request request, Handler onDone) {
    const unsigned long number = next_++;
    inner_->send(std::move(request), [number, onDone = std::move(onDone)](const Response& r) {
        // Completions run at the frame's task point: the stamp is the frame a replay delivers on.
        RunRecorder::httpReply({number, r.ok, r.status, r.body, r.error});
        if (onDone) {
            onDone(r);
        }
    });
}

void RecordingHttpClient::shutdown() {
    inner_->shutdown();
}

} // namespace eng
