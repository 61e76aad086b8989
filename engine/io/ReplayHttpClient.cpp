/*
 * Pairs requests with recorded replies by number, whichever of the two comes first. send() parks a
 * handler in waiting or, when the reply already lies in early, posts its completion. deliver()
 * does its matching inside a posted task and files the reply under early when no request of that
 * number waits.
 */
#include "engine/io/ReplayHttpClient.h"

#include "engine/core/FrameTasks.h"
#include "engine/core/Log.h"

#include <utility>

namespace eng {

namespace {

HttpClient::Response responseOf(const HttpReply& reply) {
    HttpClient::Response r;
    r.ok = reply.ok;
    r.status = reply.status;
    r.body = reply.body;
    r.error = reply.error;
    return r;
}

} // namespace

ReplayHttpClient::ReplayHttpClient() : state_(std::make_shared<State>()) {}

void ReplayHttpClient::send(Request request, Handler onDone) {
    // The number is taken before the shutdown test, so a request sent after shutdown still uses
    // one up.
    const unsigned long number = state_->next++;
    if (state_->shut) {
        return;
    }
    const auto early = state_->early.find(number);
    if (early == state_->early.end()) {
        state_->waiting.emplace(number, std::move(onDone));
        return;
    }
    const HttpReply reply = std::move(early->second);
    state_->early.erase(early);
    ENG_LOG_WARN("replay: request %lu (%s) sent after its recorded reply", number, request.url.c_str());
    FrameTasks::post([reply, onDone = std::move(onDone)] {
        if (onDone) {
            onDone(responseOf(reply));
        }
    });
}

void ReplayHttpClient::shutdown() {
    state_->shut = true;
    state_->waiting.clear();
    state_->early.clear();
}

void ReplayHttpClient::deliver(const HttpReply& reply) {
    FrameTasks::post([state = state_, reply] {
        if (state->shut) {
            return;
        }
        const auto it = state->waiting.find(reply.request);
        if (it == state->waiting.end()) {
            ENG_LOG_WARN("replay: the recorded reply to request %lu comes before the request", reply.request);
            state->early[reply.request] = reply;
            return;
        }
        // The handler leaves the map before it runs, since it may call send() or shutdown() and so
        // change waiting.
        const Handler handler = std::move(it->second);
        state->waiting.erase(it);
        if (handler) {
            handler(responseOf(reply));
        }
    });
}

size_t ReplayHttpClient::waiting() const {
    return state_->waiting.size();
}

} // namespace eng
