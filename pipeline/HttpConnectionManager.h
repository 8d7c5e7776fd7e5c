#pragma once
// Sends every request, finishes it, and handles what the caller does not: the shared retry
// dialog (and the forced one), the 180-second rule, fatal errors, redirects, maintenance, and the
// serial queue of notify refetches. One per world.
//
// A request's time-out and the retry window are the time a player waits: they run on a wait
// clock, the machine's monotonic clock unless one is given, never on the frame clock, so a slow
// or a fixed-step frame loop changes neither. A test that gives its own clock decides exactly
// when a request times out.
//
// What it needs of the layers above comes through the world's ports (pipeline/ports/): the
// connection dialogs, the reboot, the notify refetches and the server clock, each looked up when
// it is used. An absent port is a service this build does not have.
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"
#include "pipeline/ApiProtocol.h"
#include "pipeline/RequestBase.h"

namespace Engine {
class World;
}

namespace Ovani::Network {

// Build settings of the game API client.
struct ApiSettings {
    std::string apiBaseUrl = "https://127.0.0.1";
    // The request-hash key; the default is the build's (see Protocol::kDefaultRequestHashKey).
    std::string requestHashKey{Protocol::kDefaultRequestHashKey};
    uint32_t appVersion = 10000;
    PlatformId platform = PlatformId::Android;
    std::string userAgent = "OvaniClient/" OVANI_VERSION;
    std::string storeUrl;
};

// The texts of the dialogs.
namespace Texts {
inline constexpr const char* kErrorTitle = "通信エラー";
inline constexpr const char* kRetryMessage = "通信エラーが発生しました\nリトライしますか？";
inline constexpr const char* kForceRetryMessage = "通信エラーが発生しました\nリトライします";
inline constexpr const char* kFatalMessage = "通信エラーが発生しました\nタイトルへ戻ります";
inline constexpr const char* kMaintenanceTitle = "メンテナンス";
inline constexpr const char* kMaintenanceMessage = "ただいまメンテナンス中です\nタイトルへ戻ります";
inline constexpr const char* kVersionUpTitle = "バージョンアップ";
inline constexpr const char* kVersionUpMessage = "新しいバージョンが公開されています\nストアからアップデートしてください";
inline constexpr const char* kDataUpdatedTitle = "データ更新";
inline constexpr const char* kDataUpdatedMessage = "データが更新されました\nタイトルへ戻ります";
}  // namespace Texts

class HttpConnectionManager {
public:
    explicit HttpConnectionManager(Engine::World& world);
    ~HttpConnectionManager();
    HttpConnectionManager(const HttpConnectionManager&) = delete;
    HttpConnectionManager& operator=(const HttpConnectionManager&) = delete;

    static HttpConnectionManager& Current();

    ApiSettings& settings() { return settings_; }
    // Server-adjusted Unix seconds for the timestamp header and the maintenance time (the
    // IServerClock port, else the device's clock).
    uint64_t UnixNow() const;
    // Seconds on a monotonic clock for the time-outs; empty restores the machine's.
    void SetWaitClock(std::function<double()> seconds) { waitClock_ = std::move(seconds); }

    // The request hash of a request under the current key (settings().requestHashKey).
    std::string SignRequest(std::string_view path, std::string_view timestamp, std::span<const uint8_t> body);

    // Session state read by the headers.
    std::string token;
    uint32_t dataLockVersion = 0;
    uint64_t nextMaintenanceTime = std::numeric_limits<uint64_t>::max();

    void Send(std::shared_ptr<RequestBase> request);
    // An id for a request to come, for a caller that keeps it before sending (UseRequestId).
    std::string NewRequestId() { return requestIds_.Next(); }
    // Completes the request unsucceeded at once (no dialog), e.g. one that cannot be sent.
    void FailAtOnce(RequestBase& request);

    void FatalError(const std::string& message, const std::string& title, bool openStoreURL);
    bool IsTerminated() const { return terminated_; }
    void Cleanup();

    size_t sendingCount() const { return sending_.size(); }
    size_t retryingCount() const { return retrying_.size(); }
    size_t pendingNotifyCount() const { return notifies_.size() + (notifyInFlight_ ? 1 : 0); }

    // A reply that did not complete its request as asked, in the order they came: the request's
    // path and the cause (a time-out, a transport error, an unusable reply, an error status).
    // The log says as much; a run's closing line names them.
    struct Failure {
        std::string path;
        std::string cause;
    };
    const std::vector<Failure>& failures() const { return failures_; }

private:
    void NoteFailure(const RequestBase& request, std::string cause);
    struct Sending {
        std::shared_ptr<RequestBase> request;
        std::shared_ptr<Engine::HttpCall> call;
        double deadline = 0.0;
        uint64_t serial = 0;
    };
    struct PendingNotify {
        NotifyId id;
        std::shared_ptr<RequestBase> owner;
    };

    double Now() const;
    void Dispatch(const std::shared_ptr<RequestBase>& request);
    void OnReply(RequestBase* request, uint64_t serial, Engine::HttpResponse response);
    void OnFailure(const std::shared_ptr<RequestBase>& request, std::optional<ErrorStatus> status);
    void Hold(const std::shared_ptr<RequestBase>& request);
    bool PastRetryWindow(const RequestBase& request) const;
    void ResendWaiting();
    void CheckTimeouts();
    void QueueNotifies(const std::shared_ptr<RequestBase>& owner, const std::vector<int32_t>& ids);
    void PumpNotifies();
    void NotifyDone(const std::shared_ptr<RequestBase>& owner);
    void NotifyRefused(const std::shared_ptr<RequestBase>& owner, std::optional<ErrorStatus> status);
    void Complete(RequestBase& request, bool success, std::optional<ErrorStatus> status, bool notifyCaller);
    void ReadMaintenanceHeader(const Engine::HttpResponse& response);
    void RequestReboot(bool openStore);

    Engine::World& world_;
    ApiSettings settings_;
    std::function<double()> waitClock_;
    Engine::HttpClient& http_;
    std::optional<Protocol::RequestSigner> signer_;
    Protocol::RequestIdSource requestIds_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    uint64_t loopHandler_ = 0;

    bool terminated_ = false;
    bool retryDialogOpen_ = false;
    uint64_t nextSerial_ = 1;
    std::map<RequestBase*, Sending> sending_;
    std::vector<std::shared_ptr<RequestBase>> retrying_;
    std::vector<std::shared_ptr<RequestBase>> held_;  // waiting for the reboot
    std::vector<Failure> failures_;
    std::deque<PendingNotify> notifies_;
    std::shared_ptr<RequestBase> notifyInFlight_;
    std::shared_ptr<RequestBase> notifyOwner_;
    std::map<RequestBase*, std::pair<std::shared_ptr<RequestBase>, size_t>> processing_;
};

}  // namespace Ovani::Network
