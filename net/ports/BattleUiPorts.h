#pragma once
// What the room's events ask of the battle screen (InGameUIManager). Given by the battle's UI
// through the world.
#include <cstdint>

#include "engine/math/Vector.h"
#include "net/ports/BattleIds.h"

namespace Ovani::Network::Ports {

class IBattleUI {
public:
    virtual ~IBattleUI() = default;
    virtual void CreatePopupStamp(int32_t stampId) = 0;
    virtual void CreateDamageNum(const Engine::Vector3& worldPosition, int32_t point, InGameDamageCondition condition) = 0;
    virtual void ShowTurnInfo(bool isRedisplay) = 0;
    virtual void HideTurnInfo() = 0;
    virtual void SetVisibleEnemySkillInfo(bool visible) = 0;
    virtual void GaugeJudgeTeamSkillGauge(TimingJudge judge, float cursorPos, int32_t playerIndex) = 0;
    virtual void SetSwitchButtonState(bool isGo) = 0;
};

}  // namespace Ovani::Network::Ports
