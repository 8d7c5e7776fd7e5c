/*
 * Fills the system information from the host's uname and sysconf calls; when one of them fails,
 * the fields it feeds keep their defaults.
 */
#include "engine/device/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include "engine/core/World.h"

namespace Engine {

SystemInfoState::SystemInfoState() {
    utsname host{};
    if (uname(&host) == 0) {
        operatingSystem = std::string(host.sysname) + " " + host.release;
        processorType = host.machine;
        deviceModel = host.machine;
        deviceName = host.nodename;
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) {
        // Multiplied before dividing: 4194304 pages of 4096 bytes give 16384 megabytes.
        systemMemorySize = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    }
}

SystemInfoState& SystemInfo::state() { return World::Current().Get<SystemInfoState>(); }

}  // namespace Engine
