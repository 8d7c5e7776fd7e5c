#pragma once
// The deck-HP attack bullet until the bullet kinds are built: it charges for the shooter's shot
// time, flies its arc to the players and hits; on the turn player's client the hit lowers the
// deck HP by its attack in its attribute, once; 0.15 s after the hit it no longer counts as a live
// deck-HP bullet, and 1.5 s after it leaves the field. Its times are the shooter's display times
// (normal or strong by the turn skill's second parameter), advanced on the object's own step.
#include <cstdint>

#include "battle/actuator/BulletBaseController.h"
#include "battle/field/ObjectSetUp.h"

namespace Ovani::Battle {

class DeckHpAttackBulletStandIn final : public BulletBaseController {
public:
    // The deck-HP bullet of the enemy-extra object Enemy_Base, entry 0.
    static constexpr ObjectID kObjectID = ObjectID(250);

    enum class Phase { Charge, Attack, Hit, Gone };
    Phase phase = Phase::Charge;
    // The shooter's display times (the enemy hands them over as the bullet is made).
    uint32_t TurnSkillTableID = 0;
    float AttackChargeDispTime = 1.2f, AttackShotStartTime = 1.0f;
    float StrongAttackChargeDispTime = 1.2f, StrongAttackShotStartTime = 1.0f;
    bool IsStrongAttack = false;
    // From its record.
    int32_t bulletAttack = 0;
    AttributeID bulletAttribute = AttributeID::None;
    int32_t damageParam = 0;
    // Set 0.15 s after the hit.
    bool isExitState = false;
    // Whether this client sent the deck damage (only the turn player's does).
    bool sentDeckDamage = false;

    // Its record: attack, attribute, turn skill (whose second parameter makes it strong).
    void SetUp(const BulletCreateParam& param);
    void SetDeckAttackParam(uint32_t turnSkillTableID, float chargeDispTime, float shotStartTime, float strongChargeDispTime,
                            float strongShotStartTime);
    // A live deck-HP bullet: not yet past its hit.
    bool IsLive() const { return phase != Phase::Gone && !isExitState; }
    bool IsExitState() const override { return !IsLive(); }
    // Its record, once the manager has set it up; its shooter's display times.
    void InitResource() override;
    void EntryDeckAttack(EnemyBaseController& shooter) override;
    // It runs its own phases under no object state, and an enemy's attack keeps no skill phase
    // open.
    void Appear() override { SetFadeFlag(false); }

    void UpdateObject(float deltaTime) override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void Initialize() override;
    void Awake() override;

private:
    void Hit();
    float timer_ = 0.0f;
    float moveTimer_ = 0.0f, moveRate_ = 0.0f, moveSpeed_ = 0.0f;
    Engine::Vector3 startPos_, targetPos_;
};

}  // namespace Ovani::Battle
