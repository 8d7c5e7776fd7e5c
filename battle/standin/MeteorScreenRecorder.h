#pragma once
// The meteor screen of the battle screen's stand-in, as a recorder: whether it shows, the meteors
// still to aim, the time left to aim the next and the tap assist, as drawn last.
#include <cstdint>

#include "battle/ports/MeteorScreenPorts.h"

namespace Ovani::Battle {

class MeteorScreenRecorder final : public BattlePorts::IMeteorScreen {
public:
    bool visible = false, assist = false;
    int32_t count = 0;
    float timeLeft = 0.0f;
    // How often it was shown, and how often the assist came on.
    int shows = 0, assists = 0;

    void ShowSkillMeteoUI(int32_t meteoCount) override {
        visible = true;
        count = meteoCount;
        ++shows;
    }
    void HideSkillMeteoUI() override { visible = false; }
    void SkillMeteoDecrementCount() override { --count; }
    void SetEnableSkillMeteoAssist(bool enable) override {
        if (enable && !assist) ++assists;
        assist = enable;
    }
    void UpdateSkillMeteoTime(float seconds) override { timeLeft = seconds; }
};

}  // namespace Ovani::Battle
