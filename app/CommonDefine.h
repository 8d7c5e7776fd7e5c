#pragma once
// The game's fixed settings shared across screens.
#include <array>
#include <string>

#include "engine/text/DateTime.h"

namespace Ovani {

struct CommonDefine {
    // The game's time zone: every day boundary, schedule and notification time is read at UTC+9,
    // whatever zone the device is in.
    static constexpr Engine::TimeSpan OvaniTimeZone = Engine::TimeSpan(9 * Engine::TimeSpan::TicksPerHour);

    // The client's build: language and binary kind sent to the server, and its version.
    enum class BinaryType : int32_t { Jp = 1 };
    // The value of the master data's Language::Ja; kept as a number so that this header, which
    // lower layers still read for the time zone, needs nothing above it.
    static constexpr int32_t Language = 1;
    static constexpr BinaryType Binary = BinaryType::Jp;
    static constexpr int AppVersionMajor = 1, AppVersionMinor = 0, AppVersionPatch = 0;
    static constexpr const char* BundleDownloadListName = "DownloadTarget";
    static constexpr int GachaPickupId = 99;
    static constexpr const char* PlusString = "+";
    static constexpr const char* MinusString = "-";

    // major * 10000 + minor * 100 + patch.
    static constexpr int GetAppVersion() { return AppVersionMajor * 10000 + AppVersionMinor * 100 + AppVersionPatch; }
    // "major.minor.patch".
    static std::string GetBundleVersion() {
        return std::to_string(AppVersionMajor) + "." + std::to_string(AppVersionMinor) + "." +
               std::to_string(AppVersionPatch);
    }

    // Package-name suffixes of the store builds.
    struct AndroidPlatformPackageSuffix {
        static constexpr const char* Google = "";
        static constexpr const char* Amazon = ".amazon";
        static constexpr const char* Current = Google;
        static constexpr std::array<const char*, 2> Array = {Google, Amazon};
    };
};

}  // namespace Ovani
