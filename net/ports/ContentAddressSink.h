#pragma once
// Where the content addresses of the entry point's reply go: the app's start-up download
// provides it. Without it the addresses are only kept in the server addresses.
#include <string>

namespace Ovani::Api::System {

class IContentAddressSink {
public:
    virtual ~IContentAddressSink() = default;
    virtual void RegisterAddress(const std::string& assetUrl, const std::string& soundUrl) = 0;
};

}  // namespace Ovani::Api::System
