/*
 * Declares the second form on top of EnemyEvolutionFormBase, which does the showing, hiding and
 * life sharing, and adds clip hashes, part offsets, charge counters and a resume record. The parts
 * depend on this object: each shield takes its side from setShieldColliderCount, and shields and
 * weak point copy IsShown() into their own isHit when they are set up and when they start.
 * Evolution() goes through ShowForm, which calls back into ShowParts.
 */
#pragma once
// The evolving boss's second form: hidden with its shields and weak point until the evolution
// shows it, then fought with the first form's life. Once shown with its big attack, it charges
// every turn; weak-point damage during the charge, scaled, counts towards cancelling it.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/EnemyEvolutionFormBase.h"

namespace Ovani::Battle {

// Only a pointer to the first form is kept here, so this declaration is enough and its header need
// not be included.
class EnemyEvolution1stController;

struct Evolution2ndInterruptedData : CountDownExecActiveSkillEnemyInterruptedData {
    static constexpr const char* kKindKey = "isReservationEveryTimeActiveSkill";
    bool isReservationEveryTimeActiveSkill = false;
    OVANI_RECORD(Evolution2ndInterruptedData, Base<CountDownExecActiveSkillEnemyInterruptedData>(),
                 Field("isReservationEveryTimeActiveSkill", &Evolution2ndInterruptedData::isReservationEveryTimeActiveSkill));
};

class EnemyEvolution2ndController final : public WithKindRecord<EnemyEvolutionFormBase, Evolution2ndInterruptedData> {
public:
    static constexpr int32_t kObjectId = 261;
    static constexpr const char* kTemplateAddress = "enemy/evolution2nd";
    static constexpr const char* kModel = "enm001003302";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    enum class MotionTypes : int32_t { evolution = 0, active01 = 1, active02 = 2, active03 = 3 };

    // One hash per clip, filled in by the constructor. The name-hash getters below read them
    // through clips().
    struct Clips {
        int32_t damage, dead, deadFinish, move, wait, active01, active02, active03, skill, attack, attack02, weakDamage, activeWait;
        Clips();
    };
    static const Clips& clips();

    float normalDamageAnimationTime = 0.5f, weakDamageAnimationTime = 0.8f;
    // Where the shields and the weak point sit in the form's space (the model's anchors).
    Engine::Vector3 leftShieldOffset{-1.2f, 1.0f, -0.8f}, rightShieldOffset{1.2f, 1.0f, -0.8f}, weakOffset{0.0f, 1.5f, 0.6f};
    Engine::Renderer* weakPointRenderer = nullptr;
    Engine::Vector3 createFieldPosition{0.0f, 0.0f, -4.0f};
    MotionTypes motion = MotionTypes::evolution;
    // Null until the partner is set, and a raw pointer does not clear itself when the object it
    // points to goes away.
    EnemyEvolution1stController* evo1stEnemy = nullptr;
    bool isActiveSkillDataInDataList = false;
    float weakDamageRate = 1.0f;
    float activeSkillTime = 1.0f;
    int32_t activeSkillCancelWeakDamageLimit = 0;
    int32_t activeSkillCancelWeakTakeDamage = 0;
    bool isWeakDamage = false, isNormalDamage = false;
    // The next shield's number. The first shield reads 0 and takes the left side, the second reads
    // 1 and takes the right, and a third reads 2 and gets no side, so the order in which shields
    // initialize decides their sides.
    int32_t setShieldColliderCount = 0;
    Engine::Quaternion backupRotation;
    Engine::Vector3 defaultFrontRotation{0.0f, 180.0f, 0.0f};

    // ----- what the evolution and the big attack ask
    using EnemyEvolutionFormBase::Attack;
    // This overload would hide the inherited Attack functions by name; the using-declaration above
    // keeps them callable on this class.
    void Attack(MotionTypes attackMotion);
    void RestoreBackupRotation();
    void BackupRotationAndRotateFront();
    // Gives the stored field position, (0, 0, -4) by default, not where the form stands now.
    Engine::Vector3 GetRandingPosition() const { return createFieldPosition; }
    // Shows the second form (true) or the first (false).
    void Evolution(bool evolutionAfter) { ShowForm(evolutionAfter); }

    // ----- its parts
    void WeakDamage(int32_t damage, const Engine::Vector3& force, bool isChangeState);
    void WeakRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill);
    void PlayWeakDamageAnimation();
    void RetrySetHitFlg();
    // Returns the number before the increment. A shield's own InitializeShield advances the same
    // counter directly, so calling this for that shield as well would use up two numbers and shift
    // the sides.
    int32_t AddShield() { return setShieldColliderCount++; }

    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().wait; }
    // Unlike its neighbours this names no clip, so the damage hashes in Clips cannot be learned
    // from here.
    int32_t GetDamageAnimeNameHash(int32_t) const override { return 0; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return clips().deadFinish; }
    void StartDamageAnime(int32_t variation) override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) override;
    void Wait() override;
    void Move() override;
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    void UpdateObject(float deltaTime) override;
    void NotifyGameStateExitPlayerChange() override;
    void NotifyGameStateInitPlay() override;
    void ExecActiveSkillResetParam() override;
    void NotifyFinishedCreateObject() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    // Its numbers from its parameter row (at appearance and on resume).
    void SetParameter();
    std::string DigestState() const override;
    void FillKindRecord(Evolution2ndInterruptedData& record) override;
    // A record is kept only if it was saved under this form's object id, 261; one from another
    // kind is refused.
    bool KeepsKindRecord(Evolution2ndInterruptedData& record) override { return record.objectID == kObjectId; }
    void SetInterruptedData() override;
    // Empty on purpose of the override: whatever the base class would do at this step of a resume
    // does not happen for this form.
    void ChangeInterruptedObjectState() override {}

protected:
    void Start() override;
    // ShowForm calls this after isHit and the renderer have been switched, so IsShown() already
    // answers for the new state, but before the life gauge is updated.
    void ShowParts(bool shown) override;
    void InitAppear() override;
    void ExitAppear() override;
    void InitAttack() override;
    void InitTurnAttack() override;
    void InitDamage() override;
    void InitDead() override;
    void InitDisAppear() override;
    void InitMove() override;
    void InitWait() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;

private:
    void SetUp();
    void InitializeExitAppear();
    void FindFirstForm();
    void CopyLifeToFirstForm();
};

}  // namespace Ovani::Battle
