// The client of the cloud key-value service: downloads the save document of the stored user
// id and uploads the document built from the store. Replies are untrusted input: anything
// that cannot be read is a failed exchange, never an exception.
#pragma once

#include "engine/io/HttpClient.h"
#include "game/data/RequestResult.h"

#include <functional>
#include <string>

class NetworkHelper {
public:
    using Handler = std::function<void(RequestResult, const std::string&)>;

    /// Takes the service's address from the host; empty switches the sync off.
    static void initBaseUrl();
    /// Downloads the document; the handler later receives (Success, document text),
    /// (Success, "") when the service holds none, or (Failure, "error"). Returns false, and
    /// the handler is never called, when no request can be made (no account, no address).
    static bool getGameData(Handler handler);
    /// Uploads the document built from the store; the reply is dropped and the handler never
    /// called (a failed upload is healed by the next one, which sends everything again).
    /// Nothing is sent for an account whose document this process has not applied yet.
    static void postGameData(const Handler& handler = {});
    /// The application is ending: downloads that complete from now on are dropped.
    static void leave();
    static void onGetCompleted(const eng::HttpClient::Response& response, const Handler& handler);

    /// The request for an account's document: the game's download, and the login query of a
    /// host that stands in for the shell.
    static eng::HttpClient::Request queryRequest(const std::string& base, int uid);
    /// The one reader of the reply to that request: true with the document text (empty when the
    /// service holds none); false for a failed exchange, a reply over 256 KiB, and anything that
    /// is not a well-formed reply of the service.
    static bool readQueryReply(const eng::HttpClient::Response& response, std::string& document);
    static void onPostCompleted(const eng::HttpClient::Response& response, const Handler& handler);
};
