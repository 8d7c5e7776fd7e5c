#pragma once
// What the build stamps into the client: when and from which commit it was made, and the version
// string the crash reporter gets. The date and commit come from the build itself (a source file
// the build writes, scripts/build-stamp.cmake); "unknown" where the source tree has no git.
#include <cstdint>

namespace App {

struct BuildInfo {
    // "YYYY/MM/DD hh:mm:ss" (UTC), when this commit was first built in the build folder.
    static const char* const BUILD_TIMESTAMP;
    // The build's commit, 40 hexadecimal digits, or "unknown".
    static const char* const COMMIT_HASH;
    // git describe of the tree built ("-dirty" when it had changes), or "unknown".
    static const char* const SOURCE_DESCRIPTION;
    static constexpr const char* VERSION_STR = "0.2.0-build.447";
    static constexpr bool IS_BATCH_BUILD = true;
    static constexpr int32_t PLATFORM_ID = 2;
};

}  // namespace App
