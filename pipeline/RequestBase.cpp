#include "pipeline/RequestBase.h"

#include <string>

#include "engine/core/Debug.h"
#include "pipeline/ApiProtocol.h"
#include "pipeline/ApiResponse.h"
#include "pipeline/HttpConnectionManager.h"

namespace Ovani::Network {
namespace {

Engine::Task<void> WaitCompleted([[maybe_unused]] std::shared_ptr<RequestBase> keep, const RequestBase* request,
                                 Engine::CancellationToken owner) {
    co_await Engine::WaitUntil([request] { return request->IsCompleted(); }, owner);
}

}  // namespace

Engine::Task<void> RequestBase::Wait(Engine::CancellationToken owner) {
    // A request not owned by a shared_ptr must outlive its wait; one that is stays alive through it.
    return WaitCompleted(weak_from_this().lock(), this, std::move(owner));
}

void GameRequestCore::Send() {
    HttpConnectionManager& manager = HttpConnectionManager::Current();
    if (apiName_.empty()) {
        Engine::Debug::LogError("[Http] ApiNameが設定されていません");
        manager.FailAtOnce(*this);
        return;
    }
    auto self = weak_from_this().lock();
    if (!self) {
        Engine::Debug::LogError("[Http] a request must be owned by a shared_ptr to be sent: " + apiName_);
        manager.FailAtOnce(*this);
        return;
    }
    url_ = manager.settings().apiBaseUrl + std::string(Protocol::kApiPrefix) + apiName_;
    manager.Send(std::move(self));
}

std::vector<uint8_t> GameRequestCore::BodyBytes() const {
    Framework::MsgPackWriter writer;
    if (!WriteBody(writer)) return {};
    return writer.ToArray();
}

Engine::HttpRequest GameRequestCore::MakeHttpRequest(HttpConnectionManager& manager) {
    using namespace Protocol;
    Engine::HttpRequest http;
    http.method = Method == RequestMethod::Get ? Engine::HttpMethod::Get : Engine::HttpMethod::Post;
    http.url = url_;
    http.body = BodyBytes();
    // Replies are read whole into memory before they are judged: an API reply has a cap of its own,
    // far below the transport's default for bodies.
    http.bodyLimit = kMaxReplyBytes;
    std::string timestamp = std::to_string(manager.UnixNow());
    const ApiSettings& s = manager.settings();
    auto& h = http.headers;
    h.reserve(9);
    h.push_back({"Content-Type", std::string(kContentType)});
    h.push_back({"User-Agent", s.userAgent});
    h.push_back({std::string(kHeaderAppVersion), std::to_string(s.appVersion)});
    h.push_back({std::string(kHeaderPlatform), std::to_string(static_cast<int32_t>(s.platform))});
    h.push_back({std::string(kHeaderRequestId), RequestId()});
    // The request's own path, also after a redirect to another address.
    std::string hash = manager.SignRequest(apiName_, timestamp, http.body);
    h.push_back({std::string(kHeaderTimestamp), std::move(timestamp)});
    h.push_back({std::string(kHeaderHash), std::move(hash)});
    if (manager.dataLockVersion != 0) h.push_back({std::string(kHeaderDataVersion), std::to_string(manager.dataLockVersion)});
    if (!manager.token.empty()) h.push_back({std::string(kHeaderToken), manager.token});
    return http;
}

ReplyOutcome GameRequestCore::ReadReply(const Engine::HttpResponse& response) {
    ReplyOutcome out;
    if (response.status != 200) {
        out.reason = "HTTP status " + std::to_string(response.status);
        return out;
    }
    ApiResponse envelope;
    try {
        envelope = ApiResponse::Decode(response.body);
    } catch (const std::exception& e) {
        out.reason = e.what();
        return out;
    }
    Status = static_cast<ErrorStatus>(envelope.status);
    out.status = envelope.status;
    out.message = envelope.message;
    out.redirectUrl = envelope.redirect_url;
    if (envelope.status != 0) {
        out.kind = ReplyOutcome::Kind::Status;
        return out;
    }
    try {
        ReadData(envelope.data);
        out.reason = UnusableReason();
    } catch (const std::exception& e) {
        // A reply the record cannot read is a failed request, never a success with defaults.
        out.reason = std::string("reply data does not decode: ") + e.what();
    }
    if (!out.reason.empty()) {
        Status.reset();  // no usable reply: nothing for the caller to read as a success
        return out;
    }
    out.kind = ReplyOutcome::Kind::Success;
    out.notifies = std::move(envelope.notifies);
    return out;
}

void GameRequestCore::OnSucceeded() {
    ResponseCallback();
    onFinish.Invoke();
}

void GameRequestCore::OnFailed(std::optional<ErrorStatus> status, bool notifyCaller) {
    if (notifyCaller) onError.Invoke(status);
}

}  // namespace Ovani::Network
