/*
 * Wraps another HTTP client and counts each request from send() until its completion runs; drain()
 * keeps running frame tasks until the count is zero or time is up.
 */
#include "game/app/DrainingHttpClient.h"

#include "engine/core/FrameTasks.h"

#include <chrono>
#include <thread>
#include <utility>

DrainingHttpClient::DrainingHttpClient(std::unique_ptr<eng::HttpClient> inner) : inner_(std::move(inner)) {}

void DrainingHttpClient::send(Request request, Handler onDone) {
    ++*inFlight_;
    inner_->send(std::move(request), [count = inFlight_, onDone = std::move(onDone)](const Response& r) {
        // Lowered before the handler runs, so a request sent from within the handler is counted on
        // its own and drain() waits for it too.
        --*count;
        if (onDone) {
            onDone(r);
        }
    });
}

void DrainingHttpClient::shutdown() {
    inner_->shutdown();
}

bool DrainingHttpClient::drain(long timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (*inFlight_ > 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Completions arrive through these tasks; sleeping alone would never lower the count.
        eng::FrameTasks::runPending();
    }
    return true;
}
