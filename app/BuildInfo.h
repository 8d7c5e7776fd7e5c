#pragma once
// What the build stamps into the client: when and from which commit it was made, and the version
// string the crash reporter gets.
#include <cstdint>

namespace App {

struct BuildInfo {
    static constexpr const char* BUILD_TIMESTAMP = "2020/11/09 03:37:42";
    // The build's commit; a build that knows it passes OVANI_COMMIT_HASH.
#ifdef OVANI_COMMIT_HASH
    static constexpr const char* COMMIT_HASH = OVANI_COMMIT_HASH;
#else
    static constexpr const char* COMMIT_HASH = "0000000000000000000000000000000000000000";
#endif
    static constexpr const char* VERSION_STR = "0.2.0-build.447";
    static constexpr bool IS_BATCH_BUILD = true;
    static constexpr int32_t PLATFORM_ID = 2;
};

}  // namespace App
