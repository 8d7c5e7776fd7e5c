/*
 * Turns content fetches into GET requests on an HttpClient and maps the replies to FetchResult.
 * Each request has a shared record with a cancelled flag and the client's call; the live map finds
 * it by id, and the callbacks given to the client hold it too. Cancelling takes the record out of
 * the map, sets the flag and then cancels the call. A completion that was not cancelled removes
 * its own id before handing over the result, so that request no longer counts as pending inside
 * done.
 */
#include "engine/assets/HttpContentTransport.h"

#include <system_error>
#include <utility>

#include "engine/net/HttpClient.h"

namespace Engine {

struct HttpContentTransport::Request {
    // Both callbacks test this first, so one that still runs after the call was cancelled stays
    // silent.
    bool cancelled = false;
    std::shared_ptr<HttpCall> call;
};

HttpContentTransport::HttpContentTransport(HttpClient& client)
    : client_(client), live_(std::make_shared<std::unordered_map<RequestId, std::shared_ptr<Request>>>()) {}

HttpContentTransport::~HttpContentTransport() {
    // The loop walks a local map while the shared one is already empty, so nothing reached from a
    // call's Cancel can change what is being iterated.
    auto live = std::move(*live_);
    live_->clear();
    for (auto& [id, request] : live) {
        request->cancelled = true;
        if (request->call) request->call->Cancel();
    }
}

ContentTransport::RequestId HttpContentTransport::Fetch(const std::string& url, Progress progress, Done done) {
    return Start(url, nullptr, std::move(progress), std::move(done));
}

ContentTransport::RequestId HttpContentTransport::FetchToFile(const std::string& url, const std::filesystem::path& path,
                                                              Progress progress, Done done) {
    return Start(url, &path, std::move(progress), std::move(done));
}

void HttpContentTransport::Cancel(RequestId id) {
    auto it = live_->find(id);
    // An id that is unknown, finished or already cancelled ends here with no effect.
    if (it == live_->end()) return;
    auto request = std::move(it->second);
    live_->erase(it);
    request->cancelled = true;
    if (request->call) request->call->Cancel();
}

ContentTransport::RequestId HttpContentTransport::Start(const std::string& url, const std::filesystem::path* target,
                                                        Progress progress, Done done) {
    const RequestId id = next_++;
    auto request = std::make_shared<Request>();
    (*live_)[id] = request;

    HttpRequest http;
    http.method = HttpMethod::Get;
    http.url = url;
    if (target) {
        // The client writes beside the target and renames; the folder must be there first.
        std::error_code ec;
        if (target->has_parent_path()) std::filesystem::create_directories(target->parent_path(), ec);
        http.downloadPath = target->string();
        // Only downloads to a file get this limit, 300000 ms or five minutes; a fetch into memory
        // keeps the value HttpRequest starts with.
        http.inactivityTimeoutMs = kFileInactivityTimeoutMs;
    }
    if (progress) {
        http.onProgress = [request, progress = std::move(progress)](uint64_t received, uint64_t total) {
            if (!request->cancelled) progress(static_cast<int64_t>(received), static_cast<int64_t>(total));
        };
    }
    // Held weakly, so a completion that runs after the transport is gone finds no map and skips
    // the erase.
    std::weak_ptr<std::unordered_map<RequestId, std::shared_ptr<Request>>> live = live_;
    // target points at the caller's argument, which may be gone when the reply comes, so the
    // completion carries a copy.
    std::filesystem::path path = target ? *target : std::filesystem::path();
    const bool toFile = target != nullptr;
    request->call = client_.Send(std::move(http), [request, live, id, toFile, path = std::move(path),
                                                   done = std::move(done)](HttpResponse response) {
        if (request->cancelled) return;
        if (auto map = live.lock()) map->erase(id);
        FetchResult result;
        result.statusCode = response.status;
        // A client error is reported ahead of the status. Otherwise 204 counts as success, while
        // 404 gives "status 404".
        if (!response.ok()) {
            result.error = std::string(HttpErrorName(response.error)) + ": " + response.errorMessage;
        } else if (response.status < 200 || response.status >= 300) {
            result.error = "status " + std::to_string(response.status);
        } else {
            result.ok = true;
        }
        if (toFile) {
            std::error_code ec;
            // The count comes from the finished file on disk; a failed download or a size that
            // cannot be read gives 0.
            const auto size = result.ok ? std::filesystem::file_size(path, ec) : 0;
            result.receivedBytes = ec ? 0 : static_cast<int64_t>(size);
        } else {
            // Copied for failures too, so the text of an error reply reaches the caller along with
            // ok being false.
            result.body.assign(response.body.begin(), response.body.end());
            result.receivedBytes = static_cast<int64_t>(result.body.size());
        }
        if (done) done(result);
    });
    return id;
}

}  // namespace Engine
