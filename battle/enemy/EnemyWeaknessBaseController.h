#pragma once
// EnemyWeaknessBaseController: a boss with a separate weak point (a child enemy, such as a tail)
// and a big active skill it charges when its life falls below one of two thresholds. Weak-point
// hits do more damage and, while it charges, add up toward a limit that cancels the charge.
// While charging it faces front, grows a muzzle effect at its attack point, shows the shot
// effect in the last second and fires when the countdown ends.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "battle/enemy/WithKindRecord.h"

namespace Ovani::Battle {

struct WeaknessBaseInterruptedData : CountDownExecActiveSkillEnemyInterruptedData {
    static constexpr const char* kKindKey = "isUsedFirstMarker";
    bool isUsedFirstMarker = false;
    // The key keeps its stored spelling.
    bool isUsedSecondMerker = false;
    int32_t useActiveSkillInfoIndex = -1;
    OVANI_RECORD(WeaknessBaseInterruptedData, Base<CountDownExecActiveSkillEnemyInterruptedData>(),
                 Field("isUsedFirstMarker", &WeaknessBaseInterruptedData::isUsedFirstMarker),
                 Field("isUsedSecondMerker", &WeaknessBaseInterruptedData::isUsedSecondMerker),
                 Field("useActiveSkillInfoIndex", &WeaknessBaseInterruptedData::useActiveSkillInfoIndex));
};

class EnemyWeaknessBaseController : public WithKindRecord<EnemyExecCountDownActiveSkillBaseController, WeaknessBaseInterruptedData> {
public:
    enum class MoveType : int32_t { None = 0, Move = 1, Turn = 2 };
    using MarkerPair = std::pair<int32_t, int32_t>;

    float normalDamageAnimationTime = 0.5f;
    float weakDamageAnimationTime = 0.8f;
    // The weak point's model, which kinds take from the weak-point child they link.
    Engine::Ref<Engine::Renderer> weaknessRenderer;
    Engine::Vector3 activeSkillShotOffsetPosition{0.0f, 1.0f, 0.0f};
    Engine::Vector3 activeSkillRandingPosition{0.0f, 0.0f, -6.0f};
    float activeSkillBulletEffectMoveTime = 0.4f;
    float activeSkillEffectHideTime = 0.5f;
    MoveType moveType = MoveType::None;
    bool isWeakDamage = false, damageFlashTimerReset = false, isNormalDamage = false;
    float weakDamageRate = 1.0f;
    float activeSkillTriggerHPRate1 = 0.0f, activeSkillTriggerHPRate2 = 0.0f;
    float activeSkillExecutionTime = 0.0f;
    int32_t activeSkillCancelWeakDamageLimit = 0;
    int32_t useActiveSkillInfoIndex = -1;
    int32_t activeSkillCancelTakeWeakDamage = 0;
    Engine::Quaternion backupRotation = Engine::Quaternion::identity();
    Engine::Vector3 defaultFrontRotation{0.0f, 180.0f, 0.0f};
    EnemyBaseController* weakEnemyObject = nullptr;
    bool createActiveSkillEffect = false;
    int32_t targetMarkerIndex = 0;
    MarkerPair firstMarker{-1, -1}, secondMarker{-1, -1};
    std::optional<TimeController> activeSkillHideEffectTimer;
    Network::Ports::IEffectItem* activeSkillMuzzleEffect = nullptr;
    Network::Ports::IEffectItem* activeSkillBulletEffect = nullptr;
    // The muzzle effect's uniform scale as last given to it, and the shot effect's place.
    float activeSkillMuzzleScale = 0.0f;
    Engine::Vector3 activeSkillBulletPosition;

    const Engine::Vector3& ActiveSkillRandingPosition() const { return activeSkillRandingPosition; }
    float ActiveSkillBulletEffectMoveTime() const { return activeSkillBulletEffectMoveTime; }

    virtual int32_t GetTurningAnimeNameHash() const { return 0; }
    virtual int32_t GetMoveAnimeNameHash() const { return 0; }
    virtual int32_t GetActiveSkillCancelAnimeNameHash() const { return 0; }
    virtual int32_t GetWeakDamageAnimeNameHash() const { return 0; }
    virtual EffectID GetActiveSkillMuzzleEffectID() const { return static_cast<EffectID>(0); }
    virtual EffectID GetActiveSkillBulletEffectID() const { return static_cast<EffectID>(0); }
    virtual void MoveActiveSkillBulletEffect(float moveRate);
    virtual void SetParameter();
    virtual void InitializeChildObjects() {}
    virtual void StartActiveSkillWaitSound() {}
    virtual void ExecActiveSkill() {}
    virtual void PlayDamageAnimation(bool /*isWeakDamage*/) {}

    // What the weak point forwards.
    void WeakDamage(int32_t damage, const Engine::Vector3& addForce, bool isChangeState);
    void WeakRandaDamage(int32_t damage, InGameDamageCondition damageCondition, bool isKill);
    void PlayWeakDamageAnimation();
    void NotifyBaseDamageMethod(int32_t damage, const Engine::Vector3& addForce, bool isChangeDamage, bool isChangeDead) {
        EnemyBaseController::Damage(damage, addForce, isChangeDamage, isChangeDead);
    }
    Engine::Vector3 GetActiveSkillMuzzlePosition() const;
    void EndActiveSkillMuzzleEffect();
    void EndActiveSkillBulletEffect();
    void CheckMoveMotion();

    void Wait() override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void SetMoveParam() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    void NotifyFinishedCreateObject() override { InitializeChildObjects(); }
    void NotifyGameStateExitPlayerChange() override;
    void NotifyGameStateInitEnemyActiveSkillTriggerSign() override;
    void NotifyGameStateInitUnionVorchPerformance() override;
    void NotifyGameStateExitUnionVorchPerformance() override;
    void ExecActiveSkillResetParam() override;
    void HideActiveSkillAnyEffect() override;
    void ResumeChargeEffectScale(float countDownTimerRate) override;
    void FillKindRecord(WeaknessBaseInterruptedData& record) override;
    void SetInterruptedData() override;
    void ChangeInterruptedObjectState() override;
    void UpdateObject(float deltaTime) override;
    std::string DigestState() const override;

protected:
    void OnDestroy() override;
    void InitMove() override;
    void ExitAttack() override;
    void InitDamage() override;
    void InitAppear() override;
    void ExitAppear() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;
    void InitDamageColor(float duration) override;

private:
    void ShowActiveSkillBulletEffect();
    void SetMuzzleScale(float scale);
    void SetChargeEffectsAlpha(float alpha);
    void PlayActiveSkillCancelAnimation();
    Network::Ports::IEffectManager* Effects() const;
    bool suppressDamageFlash_ = false;
    // Set once its parameters have been read from its row.
    bool isParameterSet_ = false;
    void SetUpThresholds();
};

}  // namespace Ovani::Battle
