#pragma once
// The meteor screen: how many meteors are still to be aimed, the time left to aim the next one
// in a room, and the tap assist shown to a solo player who waits. Provided by the battle screen;
// a world without it shows nothing.
#include <cstdint>

namespace Ovani::BattlePorts {

class IMeteorScreen {
public:
    virtual ~IMeteorScreen() = default;
    virtual void ShowSkillMeteoUI(int32_t meteoCount) = 0;
    virtual void HideSkillMeteoUI() = 0;
    virtual void SkillMeteoDecrementCount() = 0;
    virtual void SetEnableSkillMeteoAssist(bool enable) = 0;
    virtual void UpdateSkillMeteoTime(float seconds) = 0;
};

}  // namespace Ovani::BattlePorts
