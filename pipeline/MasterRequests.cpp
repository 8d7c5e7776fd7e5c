/*
 * Downloads one master table by a plain GET and hands its raw bytes to a callback. Send stores the
 * address and name, then passes shared ownership to the connection manager, which drives the other
 * methods. ReadReply fills ResponseData before OnSucceeded passes it on.
 */
#include "pipeline/MasterRequests.h"

#include "engine/core/Debug.h"
#include "engine/net/Url.h"
#include "pipeline/HttpConnectionManager.h"

namespace Ovani::Network {

OVANI_PACKABLE_DEFINE(MasterAllBody)

void MasterDataRequest::Send(std::string url, std::string masterName) {
    HttpConnectionManager& manager = HttpConnectionManager::Current();
    url_ = std::move(url);
    MasterName = std::move(masterName);
    // Null when no shared_ptr owns this object: the manager could not keep it alive in flight, so
    // the request fails at once.
    auto self = weak_from_this().lock();
    if (!self) {
        Engine::Debug::LogError("[Http] a request must be owned by a shared_ptr to be sent: " + MasterName);
        manager.FailAtOnce(*this);
        return;
    }
    manager.Send(std::move(self));
}

Engine::HttpRequest MasterDataRequest::MakeHttpRequest(HttpConnectionManager& manager) {
    Engine::HttpRequest http;
    http.method = Engine::HttpMethod::Get;
    http.url = url_;
    http.headers = {{"User-Agent", manager.settings().userAgent}};
    http.keepAlive = true;
    return http;
}

ReplyOutcome MasterDataRequest::ReadReply(const Engine::HttpResponse& response) {
    ReplyOutcome out;
    // 204 is accepted, 304 is not; the early return leaves out.kind at its default, Unusable.
    if (response.status < 200 || response.status >= 300) {
        Engine::Debug::LogWarning("[Http] 通信に失敗しました url: " + Engine::UrlForLog(url_) + " masterName: " + MasterName +
                                  " statusCode: " + std::to_string(response.status));
        out.reason = "HTTP status " + std::to_string(response.status);
        return out;
    }
    ResponseData = response.body;
    out.kind = ReplyOutcome::Kind::Success;
    return out;
}

void MasterDataRequest::OnSucceeded() {
    Engine::Debug::Log("[Http] ダウンロードに成功しました url: " + Engine::UrlForLog(url_) + " masterName: " + MasterName);
    if (!onFinished) return;
    try {
        onFinished(ResponseData);
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
    }
}

// A failure does not call onFinished; the sender sees it through IsCompleted and IsSucceeded.
void MasterDataRequest::OnFailed(std::optional<ErrorStatus>, bool) {}

}  // namespace Ovani::Network
