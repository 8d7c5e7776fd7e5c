#pragma once
// The big shield bumpo: it turns away every hit coming within `defenceAngleInDegree` of its front
// (a forced hit always lands). After `defendBreakCount` guarded hits (Param1) its guard breaks:
// for `shieldBreakEnableTurnCount` enemy-attack phases (Param2) it cannot guard, takes hits at
// the break penetration level (Param3), keeps to its spot and makes no turn attacks. Its route
// waits while the guard clip plays.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/field/InterruptedRecords.h"

namespace Ovani::Battle {

struct BigShieldBumpoInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "shieldBreakEnableTurn";
    int32_t defendCount = 0;
    int32_t shieldBreakEnableTurn = 0;
    OVANI_RECORD(BigShieldBumpoInterruptedData, Base<EnemyInterruptedData>(),
                 Field("defendCount", &BigShieldBumpoInterruptedData::defendCount),
                 Field("shieldBreakEnableTurn", &BigShieldBumpoInterruptedData::shieldBreakEnableTurn));
};

class EnemyBigShieldBumpoController final : public WithKindRecord<EnemyBaseController, BigShieldBumpoInterruptedData> {
public:
    static constexpr int32_t kObjectId = 111;
    static constexpr const char* kTemplateAddress = "enemy/bigshieldbumpo";
    static constexpr const char* kModel = "enm001004301";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    // Only its model's renderer takes the attribute's copy.
    void InitAttributeMaterial() override;

    struct Clips {
        int32_t anim_appear, anim_attack, anim_attack02, anim_damage, anim_dead, anim_guard, anim_guardBreakSt,
            anim_guardBreakLp, anim_guardBreakEd, anim_move, anim_wait;
        Clips();
    };
    static const Clips& clips();

    float defenceAngleInDegree = 100.0f;
    int32_t defaultPenetrationLevel = 0;
    int32_t shieldBreakPenetrationLevel = 0;
    int32_t shieldBreakEnableTurnCount = 0;
    int32_t shieldBreakEnableTurn = 0;
    int32_t defendCount = 0;
    int32_t defendBreakCount = 0;
    bool isShieldBreak() const { return shieldBreakEnableTurn != 0; }

    bool IsDefenceable(Engine::Vector3& contactNormal, bool isDirectionForceHit) override;
    void OnDamageGuard() override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    void UpdateMoveParam() override;
    void InitTurnAttack() override;
    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().anim_dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return clips().anim_dead; }
    std::string DigestState() const override;
    void FillKindRecord(BigShieldBumpoInterruptedData& record) override;
    void SetInterruptedData() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    void OnDestroy() override;

    // The count-down of a broken guard, once per enemy-attack phase.
    void NotifyGameStateInitEnemyAttack();

protected:
    void Start() override;
    void InitAppear() override;
    void InitWait() override;
    void UpdateWait(float deltaTime) override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitDamage() override;
    void InitDead() override;

private:
    void SetParameter();
    void ApplyBreak();
    void CloseGuard();
    void ExitGuardMotionCheck(bool inWait);
    bool isSetUp_ = false;
    ChargeBoss::MomentHooks hooks_;
};

}  // namespace Ovani::Battle
