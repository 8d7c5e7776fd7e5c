#pragma once
// The life-consumption ball's explosion. It first drains the players' shared life: a drain visual
// on the current player character, souls flying from it to the hit point, and on the turn
// player's client a share of the deck HP taken through the room; then it explodes silently like
// the other special-ball explosions, and as it leaves it changes its ball back to a normal ball.
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletExplosionBaseController.h"
#include "battle/actuator/BulletFlights.h"
#include "battle/field/PooledRef.h"

namespace Engine {
class Transform;
}

namespace Ovani {

class BallBaseController;
class BulletLifeConsumptionBallControllaer;

// One soul of a drain: it homes on the bullet and arrives as the drain ends.
class DrainSoulController {
public:
    DrainSoulController(BulletLifeConsumptionBallControllaer& bullet, Engine::Transform& origin);
    // One frame; false once the soul has arrived (its visual is then back in the pool).
    bool Update(float deltaTime);
    void Release();

    BulletLifeConsumptionBallControllaer* lifeConsumptionBullet = nullptr;
    BulletFlights::Homing flight;
    BulletResourceBaseController* soulResource = nullptr;
};

class BulletLifeConsumptionBallControllaer : public BulletExplosionBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(447);
    static constexpr ObjectID kBall = static_cast<ObjectID>(177);  // Ball_LifeConsumptionBall

    float lifeConsumptionDuration = 2.0f;
    float drainSoulCount = 10.0f;
    float drainOrbitWidthRange = 8.0f;
    float drainOrbitMinHeight = 4.0f, drainOrbitMaxHeight = 8.0f;
    float drainOrbitRetreatDepth = 8.0f;
    BulletResourceBaseController* drainResource = nullptr;
    std::vector<DrainSoulController> drainSoulList;

    // The deck HP a drain takes: deckHp x share (thousandths) / 1000, truncated, in 64 bits and
    // kept within the deck HP's range (a 32-bit product would wrap for a large deck).
    static int32_t DrainOf(int32_t deckHp, int32_t shareThousandths);

    // The ball it works for: the current ball while it is a life-consumption ball, until one is
    // found; then that ball, or none once it has left the field (the bullet never changes back a
    // ball made after its own).
    BallBaseController* LifeConsumptionBall();
    void InitResource() override;
    void UpdateObject(float deltaTime) override;
    void Release() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;
    void InitDisAppear() override;

private:
    void StartDrain();
    void EndDrain();
    PooledRef<BallBaseController> lifeConsumptionBall_;
    bool lifeConsumptionBallFound_ = false;
};

}  // namespace Ovani
