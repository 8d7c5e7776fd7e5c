/*
 * Holds the socket addresses and the index of the current one; both setup calls replace the list
 * and reset the index, keeping it in range.
 */
#include "pipeline/URLSetting.h"

#include "engine/core/World.h"
#include "engine/net/Url.h"

namespace Ovani::Network {

URLSetting& URLSetting::Current() { return Engine::World::Current().Get<URLSetting>(); }

void URLSetting::SetupDefault(const std::string& apiBaseUrl) {
    endpoints_.clear();
    index_ = 0;
    auto url = Engine::ParseUrl(apiBaseUrl);
    if (!url) return;
    const bool defaultPort = url->port == (url->secure() ? 443 : 80);
    const std::string host = defaultPort ? (url->host.find(':') != std::string::npos ? "[" + url->host + "]" : url->host)
                                         : url->Authority();
    endpoints_.push_back((url->secure() ? "wss://" : "ws://") + host);
}

void URLSetting::RegisterSocketEndpoint(const std::string& url) {
    endpoints_ = {url};
    index_ = 0;
}

std::string URLSetting::GetSocketUrl() const { return endpoints_.empty() ? std::string() : endpoints_[index_]; }

void URLSetting::NextSocketEndpoint() {
    // The empty check avoids a modulo by zero; with one endpoint, (0 + 1) % 1 stays 0.
    if (!endpoints_.empty()) index_ = (index_ + 1) % endpoints_.size();
}

}  // namespace Ovani::Network
