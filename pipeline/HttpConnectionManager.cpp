/*
 * Takes each request from its first send to its completion. Send checks the session and the
 * maintenance time, then Dispatch keeps the request in sending_ until OnReply or CheckTimeouts
 * takes it out. From there it is completed, sent on to a redirect, parked in retrying_ for the
 * retry dialog, put in held_ until Cleanup, or kept in processing_ while its notify refetches run
 * one by one. Every completion goes through Complete. FatalError sets terminated_, which makes
 * Send hold requests until Cleanup ends what is left and opens the session again.
 */
#include "pipeline/HttpConnectionManager.h"

#include <charconv>
#include <chrono>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/net/Url.h"
#include "pipeline/ApiProtocol.h"
#include "pipeline/ports/ConnectionDialogs.h"
#include "pipeline/ports/NotifyRefetcher.h"
#include "pipeline/ports/Reboot.h"
#include "pipeline/ports/ServerClock.h"

namespace Ovani::Network {

using Engine::Debug;

HttpConnectionManager::HttpConnectionManager(Engine::World& world)
    : world_(world), http_(world.Get<Engine::HttpClient>()) {
    // The handler captures this, so the destructor has to remove it again.
    loopHandler_ = world.Get<Engine::PlayerLoop>().AddHandler(Engine::LoopPhase::Update, [this] { CheckTimeouts(); });
}

// The shared flag is cleared first, so that reply and dialog callbacks that outlive the manager
// return without touching it. Calls still in flight are cancelled, but their requests are not
// completed; only Cleanup does that.
HttpConnectionManager::~HttpConnectionManager() {
    *alive_ = false;
    if (auto* loop = world_.Find<Engine::PlayerLoop>()) loop->RemoveHandler(loopHandler_);
    for (auto& [_, s] : sending_) s.call->Cancel();
}

HttpConnectionManager& HttpConnectionManager::Current() { return Engine::World::Current().Get<HttpConnectionManager>(); }

uint64_t HttpConnectionManager::UnixNow() const {
    if (const auto* clock = world_.Find<IServerClock>()) return clock->UnixNow();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

double HttpConnectionManager::Now() const {
    if (waitClock_) return waitClock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string HttpConnectionManager::SignRequest(std::string_view path, std::string_view timestamp,
                                               std::span<const uint8_t> body) {
    // The signer is kept between requests and rebuilt only when the key in the settings differs
    // from its own, so a changed key counts from the next signature on.
    if (!signer_ || signer_->key() != settings_.requestHashKey) signer_.emplace(settings_.requestHashKey);
    return signer_->Sign(path, timestamp, token, body);
}

void HttpConnectionManager::Send(std::shared_ptr<RequestBase> request) {
    if (!request || request->completed_) return;
    // A negative firstSentAt_ marks a request that was never sent. A resend skips this block, so
    // it keeps its id, and its retry window still counts from the first attempt.
    if (request->firstSentAt_ < 0.0) {
        request->firstSentAt_ = Now();
        if (request->requestId_.empty()) request->requestId_ = requestIds_.Next();
    }
    if (terminated_) {
        // The session is ending: nothing more goes out, the reboot's clean-up ends the request.
        Hold(request);
        return;
    }
    // With nextMaintenanceTime at 1000, a request at second 999 goes out, while one at second 1000
    // is held and ends the session. The default, the largest uint64_t, stands for no maintenance
    // announced.
    if (UnixNow() >= nextMaintenanceTime) {
        Hold(request);
        FatalError(Texts::kMaintenanceMessage, Texts::kMaintenanceTitle, false);
        return;
    }
    Dispatch(request);
}

// No status is passed, since no reply gave one, and ErrorHandle is not consulted.
void HttpConnectionManager::FailAtOnce(RequestBase& request) { Complete(request, false, std::nullopt, true); }

void HttpConnectionManager::Dispatch(const std::shared_ptr<RequestBase>& request) {
    Engine::HttpRequest http = request->MakeHttpRequest(*this);
    // The pipeline's own deadline (below) is the time-out; the transport keeps none of its own.
    http.connectTimeoutMs = 0;
    http.inactivityTimeoutMs = 0;
    const uint64_t serial = nextSerial_++;
    Sending entry;
    entry.request = request;
    // Timeout is in milliseconds and the wait clock in seconds: 15000 sent at 40.0 gives a
    // deadline of 55.0. Each resend or redirect gets a full time-out of its own.
    entry.deadline = Now() + request->Timeout / 1000.0;
    entry.serial = serial;
    RequestBase* key = request.get();
    std::weak_ptr<bool> alive = alive_;
    // The callback carries the address only as a map key; the request is owned by the entry in
    // sending_. The serial tells the attempts of one request apart: if attempt 7 timed out and the
    // request went out again as 8, a late reply to 7 no longer matches and OnReply drops it.
    entry.call = http_.Send(std::move(http), [this, alive, key, serial](Engine::HttpResponse r) {
        if (alive.lock() && *alive.lock()) OnReply(key, serial, std::move(r));
    });
    sending_[key] = std::move(entry);
}

void HttpConnectionManager::CheckTimeouts() {
    const double now = Now();
    // Expired requests are collected here and handled after the walk, because OnFailure can run
    // callbacks that send again and so change sending_ during the iteration.
    std::vector<std::shared_ptr<RequestBase>> expired;
    for (auto it = sending_.begin(); it != sending_.end();) {
        if (it->second.deadline <= now) {
            // The message reads Timeout through the entry, so this has to come before the request
            // is moved out.
            it->second.call->TimeOut("no whole reply within " + std::to_string(it->second.request->Timeout) + " ms");
            expired.push_back(std::move(it->second.request));
            it = sending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& request : expired) {
        Debug::LogWarning("[Http] タイムアウトしました url: " + Engine::UrlForLog(request->url_));
        NoteFailure(*request, "timed out: no whole reply within " + std::to_string(request->Timeout) + " ms");
        OnFailure(request, std::nullopt);
    }
}

void HttpConnectionManager::ReadMaintenanceHeader(const Engine::HttpResponse& response) {
    const std::string* value = response.Header(Protocol::kHeaderMaintenanceAt);
    if (!value) return;
    uint64_t at = 0;
    auto [p, ec] = std::from_chars(value->data(), value->data() + value->size(), at);
    // The whole value has to be one number: "1700000000" is taken, while an empty value, one with
    // trailing characters or one too large for uint64_t leaves the earlier time in place.
    if (ec == std::errc() && p == value->data() + value->size()) nextMaintenanceTime = at;
    else Debug::LogWarning("[Http] unreadable maintenance time header ignored");
}

void HttpConnectionManager::OnReply(RequestBase* key, uint64_t serial, Engine::HttpResponse response) {
    auto it = sending_.find(key);
    if (it == sending_.end() || it->second.serial != serial) return;  // timed out or cleaned up
    // The entry is gone before the reply is handled, so a redirect can register the same address
    // afresh. The local pointer keeps the request alive until the end of this method.
    std::shared_ptr<RequestBase> request = std::move(it->second.request);
    sending_.erase(it);
    auto logUrl = [&] { return Engine::UrlForLog(request->url_); };
    if (!response.ok()) {
        Debug::LogWarning("[Http] 通信に失敗しました url: " + logUrl() + " error: " + Engine::HttpErrorName(response.error) +
                          " (" + response.errorMessage + ")");
        NoteFailure(*request, std::string(response.error == Engine::HttpError::Timeout ? "timed out" : "failed") + " (" +
                                  Engine::HttpErrorName(response.error) + "): " + response.errorMessage);
        OnFailure(request, std::nullopt);
        return;
    }
    ReadMaintenanceHeader(response);
    ReplyOutcome outcome = request->ReadReply(response);
    switch (outcome.kind) {
        case ReplyOutcome::Kind::Unusable:
            Debug::LogWarning("[Http] 通信に失敗しました url: " + logUrl() + " statusCode: " + std::to_string(response.status) +
                              " (" + outcome.reason + ")");
            NoteFailure(*request, "an unusable reply (HTTP " + std::to_string(response.status) + "): " + outcome.reason);
            OnFailure(request, std::nullopt);
            return;
        case ReplyOutcome::Kind::Success:
            // A success that carries notifies is not complete yet: the caller hears of it only
            // after the refetches.
            if (outcome.notifies.empty()) Complete(*request, true, ErrorStatus::Success, true);
            else QueueNotifies(request, outcome.notifies);
            return;
        case ReplyOutcome::Kind::Status:
            break;
    }
    const auto status = static_cast<ErrorStatus>(outcome.status);
    const std::string& message = outcome.message;
    const StatusClass statusClass = ClassifyStatus(outcome.status);
    if (statusClass != StatusClass::Success && statusClass != StatusClass::Redirect) {
        // Indexed by the value of StatusClass, so the texts have to keep the order of that enum:
        // 2040 is Maintenance, value 4, and gives "maintenance". The empty ones belong to Success
        // and Redirect, which do not get here.
        static constexpr const char* kHow[] = {"", "the version is too old", "", "the data was updated", "maintenance",
                                               "handed to the caller", "fatal"};
        NoteFailure(*request, "error status " + std::to_string(outcome.status) + " (" +
                                  kHow[static_cast<int>(statusClass)] + ")");
    }
    switch (statusClass) {
        case StatusClass::Success:
        case StatusClass::Handed:
            // ErrorHandle plays no part here: a usable reply came, so the status goes to the
            // request's OnFailed without a dialog or a retry.
            Complete(*request, false, status, true);
            return;
        case StatusClass::Redirect: {
            auto target = Engine::ParseUrl(outcome.redirectUrl);
            const std::string host = target ? target->host : std::string("(invalid)");
            // The count is tested before it goes up: with a limit of 3, redirects_ at 0, 1 and 2
            // passes and at 3 is refused. An address that does not parse or is not allowed is
            // refused as well, and ends the session.
            if (target && Engine::IsAllowedUrl(*target) && request->redirects_ < Protocol::kMaxRedirects) {
                ++request->redirects_;
                Debug::Log("[Http] redirected to host " + host);
                request->url_ = outcome.redirectUrl;
                Dispatch(request);
                return;
            }
            Debug::LogError("[Http] redirect refused, host " + host);
            NoteFailure(*request, "a redirect refused (to host " + host + ")");
            Hold(request);
            FatalError(Texts::kFatalMessage, Texts::kErrorTitle, false);
            return;
        }
        case StatusClass::VersionUp:
            Hold(request);
            FatalError(message.empty() ? Texts::kVersionUpMessage : message, Texts::kVersionUpTitle, true);
            return;
        case StatusClass::DataUpdated:
            Hold(request);
            FatalError(message.empty() ? Texts::kDataUpdatedMessage : message, Texts::kDataUpdatedTitle, false);
            return;
        case StatusClass::Maintenance:
            Hold(request);
            FatalError(message.empty() ? Texts::kMaintenanceMessage : message, Texts::kMaintenanceTitle, false);
            return;
        case StatusClass::Fatal:
            Debug::LogError("[Http] エラーステータス " + std::to_string(outcome.status) + " url: " + logUrl());
            Hold(request);
            FatalError(message.empty() ? Texts::kFatalMessage : message, Texts::kErrorTitle, false);
            return;
    }
}

void HttpConnectionManager::NoteFailure(const RequestBase& request, std::string cause) {
    // The path alone: a query may hold what is never shown.
    const auto parsed = Engine::ParseUrl(request.url_);
    std::string path = parsed ? parsed->target : Engine::UrlForLog(request.url_);
    // Without a ? or # the search gives npos and substr keeps the whole text; "/room/list?id=5"
    // becomes "/room/list".
    path = path.substr(0, path.find_first_of("?#"));
    failures_.push_back({std::move(path), std::move(cause)});
}

bool HttpConnectionManager::PastRetryWindow(const RequestBase& request) const {
    // Measured from the first send, not the latest: with the 180-second window, a request first
    // sent at 100.0 may still be retried at 279.9 but not at 280.0.
    return Now() - request.firstSentAt_ >= Protocol::kRetryWindowSeconds;
}

// Decides by ErrorHandle what becomes of a request without a usable reply. Nothing completes it at
// once, even while the session is ending, and Terminate ends the session. The two retry kinds, and
// any other value, go on to the shared dialog unless the session has ended or the retry window has
// passed.
void HttpConnectionManager::OnFailure(const std::shared_ptr<RequestBase>& request, std::optional<ErrorStatus> status) {
    switch (request->ErrorHandle) {
        case ErrorHandleType::Nothing:
            Complete(*request, false, status, true);
            return;
        case ErrorHandleType::Terminate:
            Hold(request);
            FatalError(Texts::kFatalMessage, Texts::kErrorTitle, false);
            return;
        case ErrorHandleType::ForceRetry:
        case ErrorHandleType::ConfirmRetry:
        default:
            break;
    }
    if (terminated_) {
        Hold(request);
        return;
    }
    if (PastRetryWindow(*request)) {
        Hold(request);
        FatalError(Texts::kFatalMessage, Texts::kErrorTitle, false);
        return;
    }
    // The request is listed and the flag set before the dialog is shown, so onOk finds both in
    // place however soon it runs. The request that opens the dialog settles its kind; those that
    // join later do not change it.
    retrying_.push_back(request);
    if (retryDialogOpen_) return;  // one dialog for every request that fails meanwhile
    retryDialogOpen_ = true;
    std::weak_ptr<bool> alive = alive_;
    auto onOk = [this, alive] {
        if (auto a = alive.lock(); a && *a) ResendWaiting();
    };
    IConnectionDialogs* dialogs = world_.Find<IConnectionDialogs>();
    if (!dialogs) return;  // no dialog in this build: the requests wait, as for an unanswered one
    if (request->ErrorHandle == ErrorHandleType::ForceRetry) {
        dialogs->ShowForceRetry(Texts::kErrorTitle, Texts::kForceRetryMessage, onOk);
    } else {
        dialogs->ShowRetry(Texts::kErrorTitle, Texts::kRetryMessage, onOk, [this, alive] {
            if (auto a = alive.lock(); !a || !*a) return;
            retryDialogOpen_ = false;
            RequestReboot(false);  // the reboot's clean-up ends the waiting requests
        });
    }
}

void HttpConnectionManager::ResendWaiting() {
    retryDialogOpen_ = false;
    // The list is taken out and the flag cleared before anything is sent, so a request that fails
    // again joins a new list and can open a new dialog.
    auto waiting = std::move(retrying_);
    retrying_.clear();
    bool fatal = false;
    for (auto& request : waiting) {
        if (request->completed_) continue;
        if (PastRetryWindow(*request)) {
            Hold(request);
            fatal = true;
            continue;
        }
        Send(request);
    }
    // Raised only after the loop, because FatalError sets terminated_ and Send would then hold the
    // remaining requests instead of sending them.
    if (fatal) FatalError(Texts::kFatalMessage, Texts::kErrorTitle, false);
}

// Keeps the request alive but uncompleted. Only Cleanup empties held_, and it completes the
// requests as failed with notifyCaller false.
void HttpConnectionManager::Hold(const std::shared_ptr<RequestBase>& request) { held_.push_back(request); }

// Ends the session once: the first call settles the texts and the store link, and later calls are
// dropped until Cleanup clears terminated_. The reboot is asked for when OK is pressed; requests
// in flight or waiting stay where they are until Cleanup.
void HttpConnectionManager::FatalError(const std::string& message, const std::string& title, bool openStoreURL) {
    if (terminated_) return;
    Debug::LogWarning("[Http] 致命的なエラーとみなしタイトルに遷移します");
    terminated_ = true;
    retryDialogOpen_ = false;
    IConnectionDialogs* dialogs = world_.Find<IConnectionDialogs>();
    if (!dialogs) return;
    // An open retry dialog would otherwise stay beside the fatal one and still offer a resend.
    dialogs->CloseRetryDialogs();
    std::weak_ptr<bool> alive = alive_;
    dialogs->ShowFatal(title, message, [this, alive, openStoreURL] {
        if (auto a = alive.lock(); !a || !*a) return;
        RequestReboot(openStoreURL);
    });
}

void HttpConnectionManager::RequestReboot(bool openStore) {
    IRebootService* reboot = world_.Find<IRebootService>();
    if (!reboot) return;  // no reboot in this build: the session stays where it ended
    if (openStore) reboot->OpenStore(settings_.storeUrl);
    reboot->RequestReboot();
}

void HttpConnectionManager::QueueNotifies(const std::shared_ptr<RequestBase>& owner, const std::vector<int32_t>& ids) {
    // The count has to be stored before pumping, because an id without a refetch reaches
    // NotifyDone at once and looks for this entry. A repeated id counts once for each time it
    // occurs.
    processing_[owner.get()] = {owner, ids.size()};
    for (int32_t id : ids) notifies_.push_back({static_cast<NotifyId>(id), owner});
    PumpNotifies();
}

void HttpConnectionManager::PumpNotifies() {
    // Stops as soon as one refetch is in flight; its completion hook calls this method again. Ids
    // without a refetch count as done and are passed over in the same run.
    while (!notifyInFlight_ && !notifies_.empty()) {
        PendingNotify next = std::move(notifies_.front());
        notifies_.pop_front();
        INotifyRefetcher* refetcher = world_.Find<INotifyRefetcher>();
        std::shared_ptr<GameRequestCore> refetch = refetcher ? refetcher->CreateRefetch(next.id) : nullptr;
        if (!refetch) {
            Debug::LogWarning("[Http] no refetch for notify " + std::to_string(static_cast<int32_t>(next.id)));
            NotifyDone(next.owner);
            continue;
        }
        notifyInFlight_ = refetch;
        notifyOwner_ = next.owner;
        GameRequestCore* raw = refetch.get();
        // The hook holds a raw pointer, since a shared one kept in the request's own list would
        // make the request own itself.
        refetch->whenCompleted_.push_back([this, raw] {
            if (notifyInFlight_.get() != raw) return;  // failed by the clean-up
            // The slot is freed before the owner is told, because completing the owner can run
            // callbacks that queue further notifies, and the pump would find the slot still taken.
            notifyInFlight_.reset();
            auto owner = std::move(notifyOwner_);
            notifyOwner_.reset();
            if (raw->IsSucceeded()) NotifyDone(owner);
            else NotifyRefused(owner, raw->Status);
            PumpNotifies();
        });
        refetch->Send();
    }
}

void HttpConnectionManager::NotifyRefused(const std::shared_ptr<RequestBase>& owner, std::optional<ErrorStatus> status) {
    // The user data does not hold what the reply said it changed: the request that carried the
    // notify has not done its work, and its remaining refetches are not sent.
    Debug::LogWarning("[Http] a notify refetch was refused; the request fails: " + Engine::UrlForLog(owner->url_));
    processing_.erase(owner.get());
    // Notifies of other requests stay queued in their order. Both the entry and the queued ids of
    // this owner go before Complete runs its callbacks.
    std::erase_if(notifies_, [&](const PendingNotify& n) { return n.owner == owner; });
    Complete(*owner, false, status, true);
}

void HttpConnectionManager::NotifyDone(const std::shared_ptr<RequestBase>& owner) {
    auto it = processing_.find(owner.get());
    if (it == processing_.end()) return;
    // Three notifies start the count at 3; the first two calls leave 2 and 1 and return, and the
    // third reaches 0 and completes the owner as a success.
    if (--it->second.second > 0) return;
    processing_.erase(it);
    Complete(*owner, true, ErrorStatus::Success, true);
}

// The one place where a request ends, and a second call for a completed one does nothing. Cleanup
// alone passes notifyCaller as false. An exception derived from std::exception is logged and goes
// no further, so the flags are still set and the hooks still run.
void HttpConnectionManager::Complete(RequestBase& request, bool success, std::optional<ErrorStatus> status,
                                     bool notifyCaller) {
    if (request.completed_) return;
    try {
        if (success) request.OnSucceeded();
        else request.OnFailed(status, notifyCaller);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    // Set before the hooks run, because the notify hook reads IsSucceeded to choose between
    // NotifyDone and NotifyRefused.
    request.succeeded_ = success;
    request.completed_ = true;
    // Moved out so that each hook runs once and one that adds to the list does not disturb the
    // loop.
    auto hooks = std::move(request.whenCompleted_);
    request.whenCompleted_.clear();
    for (auto& hook : hooks) hook();
}

// Ends every request the manager still knows and resets the session, leaving token, settings and
// failures_ as they are. All containers are emptied into doomed before the first completion, so
// callbacks meet no half-cleared state. terminated_ stays true meanwhile, so a Send from a
// callback is held, not dispatched.
void HttpConnectionManager::Cleanup() {
    terminated_ = true;
    std::vector<std::shared_ptr<RequestBase>> doomed;
    for (auto& [_, s] : sending_) {
        s.call->Cancel();
        doomed.push_back(std::move(s.request));
    }
    sending_.clear();
    notifies_.clear();
    // The refetch may be in doomed already through sending_, retrying_ or held_; the completed_
    // check makes its second completion harmless. As the slot is emptied here, its hook returns
    // early and does not pump the queue.
    if (notifyInFlight_) doomed.push_back(std::move(notifyInFlight_));
    notifyInFlight_.reset();
    notifyOwner_.reset();
    for (auto& [_, entry] : processing_) doomed.push_back(std::move(entry.first));
    processing_.clear();
    for (auto& r : retrying_) doomed.push_back(std::move(r));
    retrying_.clear();
    for (auto& r : held_) doomed.push_back(std::move(r));
    held_.clear();
    for (auto& r : doomed) Complete(*r, false, std::nullopt, false);
    if (auto* dialogs = world_.Find<IConnectionDialogs>()) dialogs->CloseAll();
    retryDialogOpen_ = false;
    dataLockVersion = 0;
    nextMaintenanceTime = std::numeric_limits<uint64_t>::max();
    terminated_ = false;
}

}  // namespace Ovani::Network
