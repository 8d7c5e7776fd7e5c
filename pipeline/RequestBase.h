#pragma once
// The requests of the client. A request is a short-lived object owned (through a shared_ptr) by
// whoever sent it; the connection manager keeps it alive while it is in flight, waiting for a
// retry or working off its notifies.
//
// Success runs, in order: the reply's notify refetches (one at a time), the request's own reply
// handling (ResponseCallback), onFinish, then IsSucceeded and IsCompleted. A status handed to the
// caller runs onError(status) once and completes unsucceeded. Failures the pipeline handles itself
// (retry dialogs, fatal errors) leave the request open until the resend ends or the reboot's
// Cleanup fails it quietly.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Event.h"
#include "engine/loop/Task.h"
#include "engine/net/HttpClient.h"
#include "pipeline/ErrorStatus.h"
#include "pipeline/SharedEnums.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"

namespace Ovani::Network {

class HttpConnectionManager;

// What a reply came to.
struct ReplyOutcome {
    enum class Kind { Success, Status, Unusable } kind = Kind::Unusable;
    int32_t status = 0;
    std::vector<int32_t> notifies;
    std::string redirectUrl;
    std::string message;
    std::string reason;  // why it was unusable, for the log
};

class RequestBase : public std::enable_shared_from_this<RequestBase> {
public:
    RequestBase() = default;
    virtual ~RequestBase() = default;
    RequestBase(const RequestBase&) = delete;
    RequestBase& operator=(const RequestBase&) = delete;

    RequestMethod Method = RequestMethod::Post;
    int32_t Timeout = 5000;  // milliseconds, from sending to the whole reply
    ErrorHandleType ErrorHandle = ErrorHandleType::ConfirmRetry;

    bool IsCompleted() const { return completed_; }
    bool IsSucceeded() const { return succeeded_; }

    // Ends in the first frame that finds IsCompleted set. Bound to the owner's token: when the
    // owner (a screen, a flow) is destroyed first, the wait ends cancelled and the code after it
    // never runs.
    Engine::Task<void> Wait(Engine::CancellationToken owner = {});

    // Kept across resends, so the server can answer a repeated request with its first answer.
    const std::string& RequestId() const { return requestId_; }
    // Sends under an id drawn before (HttpConnectionManager::NewRequestId) and kept where it
    // outlives the process: a request sent again after a restart is then a repeat to the server.
    // Only before the first send.
    void UseRequestId(std::string id) {
        if (firstSentAt_ < 0.0) requestId_ = std::move(id);
    }
    const std::string& Url() const { return url_; }

protected:
    friend class HttpConnectionManager;
    virtual Engine::HttpRequest MakeHttpRequest(HttpConnectionManager& manager) = 0;
    virtual ReplyOutcome ReadReply(const Engine::HttpResponse& response) = 0;
    virtual void OnSucceeded() = 0;
    // notifyCaller is false when the reboot's clean-up fails the request: the caller's screens
    // are being torn down then.
    virtual void OnFailed(std::optional<ErrorStatus> status, bool notifyCaller) = 0;

    std::string url_;

private:
    bool completed_ = false;
    bool succeeded_ = false;
    std::string requestId_;
    double firstSentAt_ = -1.0;
    int redirects_ = 0;
    std::vector<std::function<void()>> whenCompleted_;
};

// A request of the game API: POST of its body map to the API base + "/api" + ApiName.
class GameRequestCore : public RequestBase {
public:
    const std::string& ApiName() const { return apiName_; }
    void SetApiName(std::string path) { apiName_ = std::move(path); }

    // Returns at once; the manager finishes the request later.
    virtual void Send();

    // The envelope's status; none while no usable reply was decoded.
    std::optional<ErrorStatus> Status;
    Engine::Event<void()> onFinish;
    Engine::Event<void(std::optional<ErrorStatus>)> onError;

    // The body as sent (empty for a request without fields).
    std::vector<uint8_t> BodyBytes() const;

protected:
    // The request's own reply handling, after the notifies.
    virtual void ResponseCallback() {}
    // Writes the body map; false for a request without fields (it sends no body).
    virtual bool WriteBody(Framework::MsgPackWriter& /*writer*/) const { return false; }
    // Reads the reply's data item (empty for nil); throws when it does not decode.
    virtual void ReadData(std::span<const uint8_t> data) = 0;
    // Why the decoded reply data cannot be used, or empty when it can. An unusable reply is a
    // failed request, as one whose data does not decode.
    virtual std::string UnusableReason() const { return {}; }

    Engine::HttpRequest MakeHttpRequest(HttpConnectionManager& manager) override;
    ReplyOutcome ReadReply(const Engine::HttpResponse& response) override;
    void OnSucceeded() override;
    void OnFailed(std::optional<ErrorStatus> status, bool notifyCaller) override;

private:
    std::string apiName_;
};

// A reply data item that must not be there or be a map the request does not read.
struct NoReply {
    NoReply& Unpack(Framework::MsgPackReader& reader) {
        reader.ReadNextBlock();
        return *this;
    }
};

template <class Reply>
class GameRequestBase : public GameRequestCore {
public:
    using Response = Reply;
    Reply ResponseData{};

protected:
    void ReadData(std::span<const uint8_t> data) override {
        Reply fresh{};
        if (!data.empty()) {
            Framework::MsgPackReader reader(data);
            fresh.Unpack(reader);
        }
        ResponseData = std::move(fresh);
    }
};

}  // namespace Ovani::Network
