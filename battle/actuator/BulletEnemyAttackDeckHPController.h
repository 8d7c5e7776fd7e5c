#pragma once
// BulletEnemyAttackDeckHPController: the bullet of an enemy's deck-HP attack. It charges at its
// shooter for the shooter's shot time (the strong attack's when the turn skill's second parameter
// is 1 or more), flies a short arc to the player who has the turn, and hits: the turn player's
// client lowers the deck HP by the bullet's attack in its attribute, once, and every client shows
// the same flight and hit. 0.15 s after the hit it no longer counts as a live deck-HP bullet (the
// shooter's attack then ends its wait), and 1.5 s after the hit it leaves the field.
#include <cstdint>
#include <optional>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/EnemyAttackFlight.h"
#include "battle/actuator/EnemyAttackVisuals.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani {

class BulletEnemyAttackDeckHPController : public BulletBaseController {
public:
    bool IsComparedAtBarriers() const override { return false; }
    static constexpr ObjectID kObjectID = kBulletEnemyAttackDeckHP;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    enum class EffectMoveType : int32_t { None = 0, Attack = 1, Hit = 2 };

    BulletEnemyAttackDeckHPController();

    // --- copied from the shooter as the bullet is made
    uint32_t TurnSkillTableID = 0;
    float AttackChargeDispTime = 1.2f, AttackShotStartTime = 1.0f;
    float StrongAttackChargeDispTime = 1.2f, StrongAttackShotStartTime = 1.0f;
    void EntryDeckAttack(Battle::EnemyBaseController& shooter) override;

    // --- its state
    bool IsStrongAttack = false;
    EffectMoveType effectMoveType = EffectMoveType::None;
    Battle::EnemyAttackFlight flight;
    // The turn skill's resource at indices 0 (the flight), 1 (the charge) and 2 (the hit).
    enum Visual : int32_t { kFlightVisual = 0, kChargeVisual = 1, kHitVisual = 2 };
    Battle::EnemyAttackVisuals visuals;
    std::optional<float> appearTimer, chaegeTimer, shakeTimer, disappearTimer;
    // The loop of the strong charge while it plays (0: none).
    uint64_t chargeLoopSE = 0;
    bool isExitState = false;
    bool IsExitState() const override { return isExitState; }
    // Whether this client lowered the deck HP (only the turn player's does), and how much.
    int32_t sentDeckDamage = 0;
    int32_t damageParam = 0;

    bool DoUsePool() const override { return false; }
    void Appear() override;
    void Move(Engine::Transform* target) override;
    void UpdateObject(float deltaTime) override;
    void Initialize() override;
    void Release() override;
    void Awake() override;
    void InitResource() override;

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitDisAppear() override;

private:
    void Hit();
    void StopChargeLoop();
};

}  // namespace Ovani
