/*
 * Turns a ball's first accepted hit into a strike scaled by the deck HP, then holds play until the
 * guard ends. MakeSpecialDamage starts the guard, which sets isFirstHit and pauses play;
 * ReturnNormalBall and Release both end in ExitScreenGuard, which clears the flag and resumes
 * play. The flag pairs each hold with one release, however often either side is called.
 */
#include "battle/skill/BallLifeConsumptionBallController.h"

#include <algorithm>

#include "battle/actuator/BulletManager.h"
#include "battle/field/BallManager.h"
#include "battle/ports/DeckHpPorts.h"
#include "battle/ports/PlayLifeStopPorts.h"
#include "battle/skill/SpecialStrike.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattleUiPorts.h"

namespace Ovani {

// With a floor of 200, 300 of 1000 HP gives 1 - 0.3 = 0.7, while 900 of 1000 gives 0.1 and is
// raised to 0.2.
float BallAdrenalineRushBallController::Rate(int32_t deckHp, int32_t deckHpMax, int32_t floorThousandths) {
    const float floor = static_cast<float>(floorThousandths) * 0.001f;
    // Without a maximum there is no share of it: the floor alone.
    if (deckHpMax < 1) return floor;
    return std::max(1.0f - static_cast<float>(deckHp) / static_cast<float>(deckHpMax), floor);
}

// A share of 800 at 500 of 1000 HP gives 0.8 x 0.5 = 0.4.
float BallLifeConsumptionBallController::Rate(int32_t deckHp, int32_t deckHpMax, int32_t shareThousandths) {
    if (deckHpMax < 1) return 0.0f;
    return static_cast<float>(shareThousandths) * 0.001f * static_cast<float>(deckHp) / static_cast<float>(deckHpMax);
}

bool BallDeckHpStrikeController::MakeSpecialDamage(const SpecialDamageParam& param, DamageEffectType& damageEffectType) {
    // Returning false before anything has changed leaves the hit to the normal damage.
    if (isFirstHit || !SpecialStrike::IsStrikable(param.enemy) || !SpecialStrike::CanLeaveBullet(StrikeBullet())) return false;
    StartScreenGuard();
    const auto* deck = sceneObject()->world().Find<BattlePorts::IDeckHp>();
    // Without the port both values are 0, so the rate falls to the kind's result for no maximum.
    const float rate = StrikeRate(deck ? deck->CurrentDeckHp() : 0, deck ? deck->CurrentDeckHpMax() : 0);
    SpecialStrike::DamageWithPower(*this, *param.enemy, static_cast<int32_t>(rate * static_cast<float>(attackPower)),
                                   param.isCritical, static_cast<int32_t>(damageEffectType));
    // A copy, so that the scaled power does not stay in the ball's own BulletParameter.
    BulletCreateParam bullet = BulletParameter;
    bullet.AttackPower = static_cast<int32_t>(rate * static_cast<float>(ExplosionPower));
    if (BulletManager* bullets = BulletManager::Of(sceneObject()->world())) {
        bullets->CreateBullet(StrikeBullet(), 0, param.hitPoint, Engine::Vector3(), &bullet);
    }
    PlayOneShotPan(StrikeSE(), 1.0f);
    return true;
}

void BallDeckHpStrikeController::HoldPlay(bool hold) {
    if (auto* lifeStop = sceneObject()->world().Find<BattlePorts::IPlayLifeStop>()) lifeStop->SetPlayLifeStop(hold);
    if (BallManager* balls = ballManager()) hold ? balls->PausedAll() : balls->UnPausedAll();
}

void BallDeckHpStrikeController::StartScreenGuard() {
    // One strike holds the guard once; a second start (the pull on another client) changes nothing.
    if (isFirstHit) return;
    SpecialBallController::StartScreenGuard();
    isFirstHit = true;
    if (auto* ui = sceneObject()->world().Find<Network::Ports::IBattleUI>()) ui->HideSpecialShotCardGauge();
    HoldPlay(true);
}

void BallDeckHpStrikeController::ExitScreenGuard() {
    SpecialBallController::ExitScreenGuard();
    // Only the strike's own hold is given back: an exit without a strike releases nothing.
    if (!isFirstHit) return;
    isFirstHit = false;
    HoldPlay(false);
}

void BallDeckHpStrikeController::ReturnNormalBall() {
    // Asked before the change back runs, so the answer is the one from before it.
    const bool buzzerBeater = IsBuzzerBeater();
    SpecialBallController::ReturnNormalBall();
    ExitScreenGuard();
    DestorySpecialBall();
    if (buzzerBeater) SetDead();
}

void BallDeckHpStrikeController::Release() {
    SpecialBallController::Release();
    // A ball released in mid-strike must still resume play.
    ExitScreenGuard();
}

void BallDeckHpStrikeController::Initialize() {
    SpecialBallController::Initialize();
    isFirstHit = false;
}

}  // namespace Ovani
