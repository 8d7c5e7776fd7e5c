#pragma once
// The content road over the HTTP client: catalogues and bundles to memory, sound files straight
// to disk. Progress and the end arrive on the main thread (the client posts them there); a
// cancelled request reports nothing more. Only a 2xx reply is a success. The client's own rules
// apply unchanged: TLS always verified, plain http only to this machine.
#include <memory>
#include <unordered_map>

#include "engine/assets/ContentTransport.h"

namespace Engine {

class HttpClient;
class HttpCall;

class HttpContentTransport : public ContentTransport {
public:
    // A download to a file may sit silent for this long before it is given up.
    static constexpr int64_t kFileInactivityTimeoutMs = 300000;

    explicit HttpContentTransport(HttpClient& client);
    // Cancels what is still in flight; nothing is reported after this.
    ~HttpContentTransport() override;

    RequestId Fetch(const std::string& url, Progress progress, Done done) override;
    RequestId FetchToFile(const std::string& url, const std::filesystem::path& path, Progress progress,
                          Done done) override;
    void Cancel(RequestId id) override;

    size_t pendingCount() const { return live_->size(); }

    struct Request;

private:
    RequestId Start(const std::string& url, const std::filesystem::path* target, Progress progress, Done done);

    HttpClient& client_;
    // Shared with the completions, which may outlive the transport.
    std::shared_ptr<std::unordered_map<RequestId, std::shared_ptr<Request>>> live_;
    RequestId next_ = 1;
};

}  // namespace Engine
