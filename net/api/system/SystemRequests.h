#pragma once
// The start-up requests of the system area: the entry point (server addresses), the version
// (data lock and terms), the server time and the tutorial start.
#include <cstdint>
#include <functional>
#include <string>

#include "net/api/common/HandledRequest.h"
#include "pipeline/ApiRequest.h"
#include "serialization/Packable.h"

namespace Ovani::Api::System {

struct SystemEntrypointResponse : Framework::IPackable, Framework::IUnpackable<SystemEntrypointResponse> {
    OVANI_PACKABLE(SystemEntrypointResponse, (1, std::string, AssetUrl), (2, std::string, SoundUrl),
                   (3, std::string, SocketUrl), (4, std::string, StoreUrl), (5, std::string, WebUrlSupport),
                   (6, std::string, WebUrlNews), (7, std::string, WebUrlLegal), (8, std::string, WebUrlPrivacy),
                   (9, std::string, WebUrlCopyright), (10, std::string, WebUrlTransactionIOS),
                   (11, std::string, WebUrlTransactionAndroid), (12, std::string, WebUrlHelp),
                   (13, std::string, WebUrlHelpBackup), (14, std::string, WebUrlCredit),
                   (15, std::string, WebUrlSchedule), (16, std::string, AssetVersion))
};
OVANI_API_REQUEST(SystemEntrypoint, "/system/entrypoint", Ovani::Network::NoBody, SystemEntrypointResponse)

// Hands the reply's addresses out. An address that fails its check is logged and left out;
// the rest still apply. Returns how many were refused.
int ApplyEntrypoint(const SystemEntrypointResponse& reply);

class SystemEntrypointRequest : public SystemEntrypointRequestBase {
protected:
    void ResponseCallback() override;
};

struct SystemVersionResponse : Framework::IPackable, Framework::IUnpackable<SystemVersionResponse> {
    OVANI_PACKABLE(SystemVersionResponse, (1, uint32_t, DataLockVersion), (2, uint32_t, TermVersion))
};
OVANI_API_REQUEST_HANDLED(SystemVersion, "/system/version", Ovani::Network::NoBody, SystemVersionResponse)

struct SystemTimeResponse : Framework::IPackable, Framework::IUnpackable<SystemTimeResponse> {
    OVANI_PACKABLE(SystemTimeResponse, (1, std::optional<uint64_t>, Time))
};
OVANI_API_REQUEST(SystemTime, "/system/time", Ovani::Network::NoBody, SystemTimeResponse)

class SystemTimeRequest : public SystemTimeRequestBase {
protected:
    void ResponseCallback() override;
};

struct TutorialStartBody : Framework::IPackable, Framework::IUnpackable<TutorialStartBody> {
    OVANI_PACKABLE(TutorialStartBody, (1, std::string, InstallId), (2, uint32_t, InstallTime))
};
OVANI_API_REQUEST_PLAIN(TutorialStart, "/tutorial/start", TutorialStartBody, Ovani::Network::NoReply)

}  // namespace Ovani::Api::System
