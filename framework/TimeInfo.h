#pragma once
// A plain record of a frame count, a delta time and a pause reason.
#include <cstdint>

namespace Framework::TimeInfo {

enum class PauseFlag : int32_t { None = 0, Force = 1, Net = 2 };

class TimeInfo {
public:
    TimeInfo(int32_t count, float deltaTime, Framework::TimeInfo::PauseFlag pauseFlag)
        : Count(count), DeltaTime(deltaTime), PauseFlag(pauseFlag) {}

    int32_t Count;
    float DeltaTime;
    Framework::TimeInfo::PauseFlag PauseFlag;
};

}  // namespace Framework::TimeInfo
