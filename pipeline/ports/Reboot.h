#pragma once
// The way back to the title after a session has ended (a fatal error, a restored account, the
// back key's confirmation), and the store page of a required update. The boot provides it; without
// it the session stays where it ended.
#include <string>

namespace Ovani::Network {

class IRebootService {
public:
    virtual ~IRebootService() = default;
    virtual void RequestReboot() = 0;
    virtual void OpenStore(const std::string& url) = 0;
};

}  // namespace Ovani::Network
