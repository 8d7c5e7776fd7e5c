#pragma once
// Hands the content addresses of the entry-point reply to the start-up download. The boot
// installs it on the server addresses service, so every pass through the title registers the
// addresses afresh.
#include <string>

#include "app/download/DownloadManager.h"
#include "net/api/System/ServerAddresses.h"

namespace Ovani {

class DownloadAddressSink : public Api::System::IContentAddressSink {
public:
    void RegisterAddress(const std::string& assetUrl, const std::string& soundUrl) override {
        DownloadManager::Instance().RegisterAddress(assetUrl, soundUrl);
    }
};

}  // namespace Ovani
