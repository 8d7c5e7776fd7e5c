#pragma once
// EnemyExecActiveSkillBaseController: an enemy that fires skills by itself during play, not only
// at its turn. The turn player's client sends such a skill to the room as an enemy turn action;
// the skill then runs on every client alike. It also keeps the rate markers these enemies draw on
// their life gauge (and on the battle screen's target gauge when it is the wave's only boss).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"

namespace Ovani::Battle {

// One rate marker on a life gauge: where it sits (percent), whether it shows, and the number the
// gauge drew it under (-1: the gauge draws none).
struct LifeGaugeRateMarker {
    int32_t rate = 0;
    bool visible = true;
    bool animated = false;
    int32_t drawn = -1;
};

class EnemyExecActiveSkillBaseController : public EnemyBaseController {
public:
    std::vector<LifeGaugeRateMarker> gaugeMarkerControllerList;
    std::vector<LifeGaugeRateMarker> totalLifeGaugeMarkerControllerList;

    // Sends the active attack whose master skill is `enemySkillID` (or the one given) to the
    // room, on the turn player's client only; nothing when the enemy has no such attack.
    virtual void ActuateActiveSkill(int32_t enemySkillID, const Table::EnemyActiveAttackInfo* specificationInfo = nullptr);
    // One of the enemy's active attacks names a master skill of that id (the flag is unused).
    bool CheckActiveSkillInfoInData(int32_t enemySkillID, bool isCheckOnly = false) const;
    // Charges advance only while the shot is live: a ball in play, not paused, no skill panel
    // being taken, and not the ball's buzzer beater.
    bool IsUpdateActiveSkillExecTimer() const;

    // A marker at `rate` percent on its gauge and, for the wave's only boss, on the target
    // gauge: their indices in the two lists (-1 where none was made).
    virtual std::pair<int32_t, int32_t> AddLifeGaugeRateMarker(int32_t rate);
    void StartAnimationLifeGaugeRateMarker(int32_t index, bool isVisible, bool isAnimation);
    void StartAnimationLifeGaugeRateMarker(std::pair<int32_t, int32_t> markers, bool isVisible, bool isAnimation);
    void HideAllLifeGaugeRateMarker();
    // The enemy shows the boss gauge as the wave's one boss.
    bool IsUniqueBossGauge() const;

    std::string DigestState() const override;

protected:
    void InitDead() override;
    void InitDisAppear() override;
    // A marker at `rate` percent on the battle screen's target life gauge, appended to
    // `totalLifeGaugeMarkerControllerList`: its index there.
    int32_t AddTotalLifeGaugeRateMarker(int32_t rate);

private:
    void ShowMarker(LifeGaugeRateMarker& marker, bool onTargetGauge, bool isVisible, bool isAnimation);
};

}  // namespace Ovani::Battle
