/*
 * Keeps the charge between empty and full through clamped changes, turns frame time into whole
 * charge, and picks the ball of a special shot. Max, Set, Del and Resume refresh the displays
 * themselves, while Add and UseGauge leave that to the caller.
 */
#include "battle/flow/GameSpecialShotParameter.h"

#include <algorithm>
#include <cmath>

namespace Ovani::Battle {

void GameSpecialShotParameter::Add(int32_t num) {
    // Read before the change so that onFull fires only on the crossing: with a maximum of 4000,
    // 3900 plus 200 stops at 4000 and fires, and a further 50 stays silent.
    const bool wasFull = IsChargeMax();
    // Worked in 64 bits: a large addition must fill the gauge, not wrap it below empty.
    const int64_t sum = static_cast<int64_t>(ChargeNumber) + num;
    ChargeNumber = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, ChargeMaxNumber));
    if (ChargeNumber >= ChargeMaxNumber && !wasFull && onFull) onFull();
}

void GameSpecialShotParameter::Max() {
    ChargeNumber = ChargeMaxNumber;
    Refresh();
}

void GameSpecialShotParameter::Set(int32_t gaugeNum) {
    // Counts whole gauges: with 1000 per gauge and four gauges, 2 gives 2000 and 9 is held at
    // 4000.
    ChargeNumber = std::clamp(gaugeNum * GaugeChargeMaxNumber, 0, ChargeMaxNumber);
    Refresh();
}

void GameSpecialShotParameter::Del(int32_t num) {
    // An empty gauge returns early, without a refresh.
    if (ChargeNumber == 0) return;
    // Never below empty, whoever asks.
    ChargeNumber = std::max(ChargeNumber - num, 0);
    Refresh();
}

void GameSpecialShotParameter::Resume(int32_t chargeNumber) {
    // Takes raw charge, unlike Set, so a partly filled gauge comes back exactly.
    ChargeNumber = std::clamp(chargeNumber, 0, ChargeMaxNumber);
    Refresh();
}

bool GameSpecialShotParameter::UseGauge(int32_t gaugeCount, bool isReturnShot) {
    // A refusal leaves the charge untouched.
    if (!CanPay(gaugeCount, isReturnShot)) return false;
    ChargeNumber = std::max(ChargeNumber - gaugeCount * GaugeChargeMaxNumber, 0);
    return true;
}

int32_t SpecialShotRecovery::Update(float deltaTime, float slowRate, int32_t recoverNum) {
    // With a rate of 10, no slowing and 0.25 s frames, the first gives 2.5, returning 2 and
    // carrying 0.5; the second reaches 3.0 and returns 3.
    const float value = carry_ + slowRate * static_cast<float>(recoverNum) * deltaTime;
    const float whole = std::floor(value);
    carry_ = value - whole;
    return static_cast<int32_t>(whole);
}

int32_t SpecialShotRecovery::Accrue(float deltaTime, float slowRate, int32_t recoverNum) {
    pending_ += Update(deltaTime, slowRate, recoverNum);
    sinceSend_ += deltaTime;
    // A hair short of the interval counts: a sum of frame times falls just below it.
    if (sinceSend_ < kSendInterval - 1e-4f) return 0;
    // Time past the interval is dropped, but no charge is lost, since pending_ already holds it.
    sinceSend_ = 0;
    return Flush();
}

int32_t SpecialShotRecovery::Flush() {
    const int32_t due = pending_;
    pending_ = 0;
    return due;
}

SpecialShotChoice ChooseSpecialShot(int32_t ballSkillTableID, std::span<const int32_t> effectBehaviourTypes,
                                    bool isSpecialMoveRunning) {
    SpecialShotChoice choice;
    // The empty test must precede front(), which is undefined on an empty span.
    if (ballSkillTableID == kNormalBallSkillTableId || effectBehaviourTypes.empty()) return choice;
    choice.ballSkillID = effectBehaviourTypes.front();
    if (choice.ballSkillID == kBallSkillNormal) return choice;
    choice.isSpecialShot = true;
    // A weaver wall whose move already runs is still a special shot, but keeps the Normal mode.
    if (choice.ballSkillID == kBallSkillNapalm ||
        (choice.ballSkillID == kBallSkillWeaverWall && !isSpecialMoveRunning))
        choice.mode = BallSkillShotType::Artillery;
    return choice;
}

}  // namespace Ovani::Battle
