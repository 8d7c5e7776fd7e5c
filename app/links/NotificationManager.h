#pragma once
// The one local notification of the game: stamina is full again. It is scheduled whenever the
// application goes to the background (or quits) and withdrawn when it comes back.
#include <cstdint>

#include "framework/SingletonComponent.h"

namespace Ovani {

class NotificationManager : public Framework::SingletonComponent<NotificationManager> {
public:
    enum class NotificationId { StaminaRecover = 0 };

    // What the notification needs to know, kept per world: whether the player allows it (the
    // option) and when stamina will be full (Unix seconds; 0 while it is above its maximum).
    struct ScheduleStaminaRecoverParam {
        bool IsActive = true;
        int64_t StaminaRecoverTime = 0;
        static ScheduleStaminaRecoverParam& Current();
    };

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void ScheduleNotification();
    void ClearNotification();
    bool isScheduled() const { return _isScheduled; }

private:
    bool _isScheduled = false;
};

}  // namespace Ovani
