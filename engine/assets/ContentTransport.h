#pragma once
// The narrow road by which content (catalogues, bundles, sound files) comes onto the device.
// A fetch is asynchronous on the frame loop: progress and the end are reported from the main
// thread in a later frame, never inside the call. The HTTP client implements it for the content
// servers; FileTransport serves a folder for tests and the headless demo.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class PlayerLoop;

struct FetchResult {
    bool ok = false;
    int statusCode = 0;      // the reply's status (200 when ok); 0 when no reply came
    std::string error;       // why it failed, for logs
    std::string body;        // the bytes (empty for a fetch to a file)
    int64_t receivedBytes = 0;
};

class ContentTransport {
public:
    using Progress = std::function<void(int64_t received, int64_t total)>;
    using Done = std::function<void(const FetchResult&)>;
    using RequestId = uint64_t;

    virtual ~ContentTransport() = default;
    // The bytes at url. `done` runs exactly once unless the request is cancelled.
    virtual RequestId Fetch(const std::string& url, Progress progress, Done done) = 0;
    // The bytes at url written to path (replacing it); the result carries no body.
    virtual RequestId FetchToFile(const std::string& url, const std::filesystem::path& path, Progress progress,
                                  Done done) = 0;
    // Drops a request: neither its progress nor its end is reported any more.
    virtual void Cancel(RequestId id) = 0;
};

// Serves URLs that begin with a base (for example "http://content.test/") from a folder. Each
// request ends in the frame after it was made (progress is reported half-way in between when
// the file is larger than a byte); a URL outside the base or a path that leaves the folder is a
// 404, never a file elsewhere. Tests can make a path answer with a status of their own or hang.
class FileTransport : public ContentTransport {
public:
    FileTransport(PlayerLoop& loop, std::string baseUrl, std::filesystem::path root);
    ~FileTransport() override;

    RequestId Fetch(const std::string& url, Progress progress, Done done) override;
    RequestId FetchToFile(const std::string& url, const std::filesystem::path& path, Progress progress,
                          Done done) override;
    void Cancel(RequestId id) override;

    // Answers the path (relative to the base) with this status and no body (0 removes it).
    void SetStatus(const std::string& relativePath, int statusCode);
    // Requests for the path never end.
    void SetHang(const std::string& relativePath, bool hang);
    // Every URL requested, in order.
    const std::vector<std::string>& requests() const { return requests_; }
    size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending {
        RequestId id;
        std::string url;
        std::filesystem::path target;  // empty: into memory
        bool toFile = false;
        Progress progress;
        Done done;
        int stage = 0;
    };
    RequestId Start(const std::string& url, std::filesystem::path target, bool toFile, Progress progress, Done done);
    void Pump();
    FetchResult Serve(const Pending& p) const;

    PlayerLoop& loop_;
    uint64_t handler_ = 0;
    std::string base_;
    std::filesystem::path root_;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, int> statuses_;
    std::unordered_map<std::string, bool> hangs_;
    std::vector<std::string> requests_;
    RequestId next_ = 1;
};

}  // namespace Engine
