/*
 * Plays back queued responses first in, first out, one for each send(). A request without a
 * handler is still recorded and still uses up its response, so the queue stays in step with the
 * requests.
 */
#include "engine/io/ScriptedHttpClient.h"

#include "engine/core/FrameTasks.h"

namespace eng {

void ScriptedHttpClient::send(Request request, Handler onDone) {
    requests_.push_back(std::move(request));
    Response response;
    if (scripted_.empty()) {
        response.error = "no scripted response";
    } else {
        response = std::move(scripted_.front());
        scripted_.pop_front();
    }
    if (!onDone) {
        return;
    }
    FrameTasks::post([onDone = std::move(onDone), response = std::move(response)] { onDone(response); });
}

void ScriptedHttpClient::script(Response response) {
    scripted_.push_back(std::move(response));
}

void ScriptedHttpClient::scriptOk(std::string body) {
    Response response;
    response.ok = true;
    response.status = 200;
    response.body = std::move(body);
    scripted_.push_back(std::move(response));
}

} // namespace eng
