#pragma once
// The real-time server's endpoints: one derived from the API address by default, or the one the
// entry point names; the socket layer walks them in turn.
#include <string>
#include <vector>

namespace Ovani::Network {

class URLSetting {
public:
    static URLSetting& Current();

    // One endpoint on the API host: "wss://" when the API address is https, "ws://" otherwise.
    void SetupDefault(const std::string& apiBaseUrl);
    // The entry point's socket address becomes the only endpoint.
    void RegisterSocketEndpoint(const std::string& url);
    // The current endpoint, or "" when none.
    std::string GetSocketUrl() const;
    // Moves to the next endpoint, wrapping.
    void NextSocketEndpoint();

private:
    std::vector<std::string> endpoints_;
    size_t index_ = 0;
};

}  // namespace Ovani::Network
