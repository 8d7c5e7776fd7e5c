#pragma once
// The ghost boss: usually invisible and out of reach. While invisible its separate invisible
// body shows on the field instead; a lit lamp's light touching that body reveals the ghost on
// every client (room event 1075, sent by the turn player). Visible at the start of a turn, it
// charges a big attack that enough damage cancels, after which it turns invisible again; the big
// attack's end (an enemy skill) turns it invisible too. It can be hit exactly while its own body
// shows.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "engine/render/Renderer.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

class EnemyGhostInvisibleController;

struct GhostInterruptedData : CountDownExecActiveSkillEnemyInterruptedData {
    static constexpr const char* kKindKey = "isVisible";
    // Its own body showed.
    bool isVisible = false;
    OVANI_RECORD(GhostInterruptedData, Base<CountDownExecActiveSkillEnemyInterruptedData>(),
                 Field("isVisible", &GhostInterruptedData::isVisible));
};

class EnemyGhostController final : public WithKindRecord<EnemyExecCountDownActiveSkillBaseController, GhostInterruptedData>,
                                   public virtual Network::Ports::IEnemyGhost {
public:
    static constexpr int32_t kObjectId = 195;
    static constexpr const char* kTemplateAddress = "enemy/ghost";
    static constexpr const char* kModel = "enm001002302";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr int32_t kGhostBigAttack = 35;

    struct Clips {
        int32_t damage, dead, move, skill, wait, deadFinish, activeStart, activeWait, activeRelease, attack, attack02;
        Clips();
    };
    static const Clips& clips();

    EnemyGhostController();

    EnemyGhostInvisibleController* invisibleController = nullptr;
    Network::Ports::IEffectItem* modeChangeEffect = nullptr;
    float WaitModeChangeViewTime = 0.5f;
    std::optional<TimeController> modeChangeTimer;
    bool modeChangeToInvisible = false;
    Engine::Quaternion backupRotation;
    Engine::Vector3 defaultFrontRotation{0.0f, 180.0f, 0.0f};
    bool isActiveSkillDataInDataList = false;
    float activeSkillExecutionTime = 1.0f;
    int32_t activeSkillCancelWeakDamageLimit = 0;
    int32_t activeSkillCancelTakeWeakDamage = 0;
    Network::Ports::IEffectItem* appearEffect = nullptr;
    Network::Ports::IEffectItem* moveBallEffect = nullptr;
    bool createBallEffect = false;
    Engine::Vector3 explosionPosition{0.0f, 0.0f, -6.0f};
    Engine::Vector3 chargeEffectPositionOffset{0.0f, 1.0f, -1.0f};
    float activeSkillBulletEffectMoveTime = 0.4f;
    float activeSkillEffectHideTime = 0.5f;
    std::optional<TimeController> activeSkillHideEffectTimer;
    // The charge glow's scale and the ball's place (what the effects show).
    float chargeGlowScale = 0.0f;
    Engine::Vector3 ballPosition;
    // Reveals and cancels seen, and changes skipped for want of a body (tests, coverage).
    int32_t reveals = 0, cancels = 0, skippedChanges = 0;

    float ActiveSkillBulletEffectMoveTime() const { return activeSkillBulletEffectMoveTime; }
    Engine::Vector3 GetExplosionPosition() const { return explosionPosition; }
    bool IsOwnBodyShown() const { return meshRenderer && meshRenderer->enabled(); }

    // ----- what the room and the big attack ask of the ghost
    void HitLight() override;
    void ModeChange(bool toInvisible);
    // The big attack's hide at its end, unless the lamp's light met it first (see HitLight).
    void HideAfterBigAttack();
    void EndAppearEffect();
    void MoveBallEffect(float rate);
    void EndBallEffect();
    void EndActiveSkill();

    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return clips().deadFinish; }
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) override;
    void Wait() override;
    void UpdateObject(float deltaTime) override;
    void NotifyGameStateExitPlayerChange() override;
    void NotifyGameStateInitPlay() override;
    void ExecActiveSkillResetParam() override;
    void HideActiveSkillAnyEffect() override;
    void ResumeChargeEffectScale(float rate) override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    std::string DigestState() const override;
    void FillKindRecord(GhostInterruptedData& record) override;
    bool KeepsKindRecord(GhostInterruptedData& record) override { return record.objectID == kObjectId; }
    void SetInterruptedData() override;

protected:
    void Start() override;
    void OnDestroy() override;
    void InitAppear() override;
    void ExitAppear() override;
    void InitWait() override;
    void InitMove() override;
    void InitAttack() override;
    void ExitAttack() override;
    void InitDamage() override;
    void InitDead() override;
    void InitTurnAttack() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;

private:
    void SearchInvisibleGhost();
    void SetUpHidden();
    void SetParameter();
    bool HasBigAttack() const;
    Engine::Vector3 ChargeStartPoint() const;
    void ShowBall();
    void StopEffect(Network::Ports::IEffectItem*& effect);
    Network::Ports::IEffectManager* Effects() const;
    // The big attack hides the ghost near its end, on each client's own clock, and the light
    // reveals only a hidden ghost. A reveal that finds this client's attack fired and its hide
    // still to come was so sent after the turn player's ghost had hidden: the hide is taken as
    // done and the reveal lands on it, and the attack's own hide is then none.
    bool bigAttackHidePending_ = false;
    bool bigAttackHideMet_ = false;
};

}  // namespace Ovani::Battle
