#pragma once
// What the game may read about the device: operating system, processor, graphics device,
// memory and model. One copy per world, filled from the host when first read; headless, the
// graphics device is the null device. Tests and the client may overwrite any field.
#include <string>

namespace Engine {

struct SystemInfoState {
    SystemInfoState();
    std::string operatingSystem;
    std::string processorType;
    std::string graphicsDeviceType = "Null";
    std::string graphicsDeviceName = "Null Device";
    int systemMemorySize = 0;  // megabytes
    std::string deviceModel;
    std::string deviceName;
    std::string deviceType = "Desktop";
};

struct SystemInfo {
    static SystemInfoState& state();
};

}  // namespace Engine
