#pragma once
// The shared special-shot gauge of a battle: a number of gauges of a fixed charge each, filled by
// play time, items and enemy hits, spent by a card's special move (in whole gauges) and by the
// return shot; and which ball a special-shot choice gives.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "net/ports/BattleIds.h"

namespace Ovani::Battle {

class GameSpecialShotParameter {
public:
    explicit GameSpecialShotParameter(int32_t gaugeCount = 4, int32_t gaugeChargeMaxNumber = 1000)
        : GaugeCount(gaugeCount), GaugeChargeMaxNumber(gaugeChargeMaxNumber),
          ChargeMaxNumber(gaugeCount * gaugeChargeMaxNumber) {}

    int32_t ChargeNumber = 0;
    int32_t GaugeCount;
    int32_t GaugeChargeMaxNumber;
    int32_t ChargeMaxNumber;

    // The card gauges and the gauge display follow the charge.
    std::function<void()> onRefresh;
    // The gauge has just become full (the full sound).
    std::function<void()> onFull;
    // A ball's special attack is still going on: the special shot may not spend the gauge then.
    std::function<bool()> isSpecialAttackRunning;

    void Add(int32_t num);
    void Max();
    void Set(int32_t gaugeNum);
    void Del(int32_t num);
    void Resume(int32_t chargeNumber);
    bool CanUseGauge(int32_t gaugeCount) const { return ChargeNumber >= gaugeCount * GaugeChargeMaxNumber; }
    // Whether UseGauge would pay that many gauges now.
    bool CanPay(int32_t gaugeCount, bool isReturnShot) const {
        if (!isReturnShot && isSpecialAttackRunning && isSpecialAttackRunning()) return false;
        return CanUseGauge(gaugeCount);
    }
    bool UseGauge(int32_t gaugeCount, bool isReturnShot);
    void Reset() { ChargeNumber = 0; }
    bool IsChargeMax() const { return ChargeNumber >= ChargeMaxNumber; }
    // The displays are brought up to the charge (the callers of Add and UseGauge do this once
    // their change is whole).
    void Refresh() {
        if (onRefresh) onRefresh();
    }
};

// The recovery in Play: so many charge per second, slowed with the slowest ball; the whole part
// of each frame's gain is added, the fraction carried to the next frame.
//
// In a room every client enters and leaves Play at a frame of its own, so a gauge filled by each
// client's own frame time would drift apart. Only the turn player's client measures the recovery;
// it gathers the whole charge and hands it out (`Accrue`, `Flush`) as one addition to the shared
// gauge every `kSendInterval` seconds of play and once more as Play ends, which the room's event
// brings to every client, the turn player's own included, at the same point of the room's order.
class SpecialShotRecovery {
public:
    static constexpr float kSendInterval = 0.2f;

    int32_t Update(float deltaTime, float slowRate, int32_t recoverNum);
    // This frame's gain joins the charge held back; answers the charge due to be added now (0
    // until `kSendInterval` of play has passed since the last one).
    int32_t Accrue(float deltaTime, float slowRate, int32_t recoverNum);
    // The charge held back, now (Play ends); the fraction stays until the next Play's reset.
    int32_t Flush();
    // Play starts: nothing carried, nothing held back.
    void Reset() {
        carry_ = 0;
        pending_ = 0;
        sinceSend_ = 0;
    }
    int32_t pending() const { return pending_; }

private:
    float carry_ = 0;
    int32_t pending_ = 0;
    float sinceSend_ = 0;
};

// The ball-skill table id that means the normal ball.
inline constexpr int32_t kNormalBallSkillTableId = 1;
inline constexpr int32_t kBallSkillNormal = 1;
inline constexpr int32_t kBallSkillNapalm = 5;
inline constexpr int32_t kBallSkillWeaverWall = 18;

struct SpecialShotChoice {
    int32_t ballSkillID = kBallSkillNormal;
    bool isSpecialShot = false;
    BallSkillShotType mode = BallSkillShotType::Normal;
};
// What a choice gives: the table id of the normal ball, or a special move without effects, is the
// normal ball; otherwise the ball skill of the move's first effect, aimed as an arc for a napalm
// ball, and for a weaver wall unless its move already runs.
SpecialShotChoice ChooseSpecialShot(int32_t ballSkillTableID, std::span<const int32_t> effectBehaviourTypes,
                                    bool isSpecialMoveRunning);

}  // namespace Ovani::Battle
