#pragma once
// The onion boss: while the ball is in play its skill timer runs (Param1 thousandths of play with
// the ball's life above `activeSkillStopBallLife`); when the turn player's has run out and onions
// of its target groups still stand, that client decides the skill (room event 1084, step 1) and
// on every client the boss stops, the turn player eliminates the front rows of up to
// Param2 / 1000 of those groups (room event 1060) and the boss plays its skill motion. It follows
// the play events only once its active attacks have been read (at its appearance or when the
// formation reports it added), so a boss started before its appearance never misses them.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyTimer.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/StageKindBase.h"

namespace Ovani::Battle {

struct OnionBossInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "IsActiveSkillTime";
    int32_t eventType = 0;
    bool IsActiveSkillTime = false;
    OVANI_RECORD(OnionBossInterruptedData, Base<EnemyInterruptedData>(), Field("eventType", &OnionBossInterruptedData::eventType),
                 Field("IsActiveSkillTime", &OnionBossInterruptedData::IsActiveSkillTime));
};

class EnemyOnionBossController final : public WithKindRecord<StageKindBase, OnionBossInterruptedData> {
public:
    static constexpr int32_t kObjectId = 257;
    static constexpr const char* kTemplateAddress = "enemy/onionboss";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    // The group elimination of several groups, of the enemy skill table.
    static constexpr uint32_t kEliminationMultiSkillId = 17;
    static constexpr SoundID se_enemy_onion_active_headshot = static_cast<SoundID>(50069);

    enum class EventType : int32_t { None = 0, ActiveSkill = 1, WaitActiveSkill = 2, WaitMotion = 3 };
    int32_t activeSkillStopBallLife = 100;
    uint32_t activeTurnSkillTableID = 0;
    EventType eventType = EventType::None;
    std::optional<EnemyTimer> skillActionWaitTimer, activeSkillTimer, seSkillTimer;
    Table::IntList targetGroupIndices;
    int32_t eliminationCount = 0;
    bool isCheckStart = false, isPlayTimeActive = false, isActiveSkillTime = false;
    float activeSkillTime = 0.0f;
    const int32_t anim_attack, anim_attack_02, anim_skill;

    EnemyOnionBossController();
    bool IsUseActiveSkill() const { return activeTurnSkillTableID != 0; }
    void InitActiveAttackInfos();
    bool CheckActiveSkillTime(float deltaTime);
    void NotifyGameStateInitPlay();
    void NotifyGameStateExitPlay();
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void EmitReviveEffect(const Engine::Vector3&) override {}
    void NotifyFinishedEnemyPositionManagerAdd() override;
    // The skill's start, which the turn player's copy decides when its timer runs out.
    static constexpr int32_t kSkillStep = 1;
    bool ApplyStep(int32_t step, const Engine::Vector3& position) override;
    void InitTurnAttack() override;
    void FillKindRecord(OnionBossInterruptedData& record) override;
    void SetInterruptedData() override;
    std::string DigestState() const override;

protected:
    const Clips& clips() const override;
    bool SetUpFromRows() override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitWait() override;
    void UpdateWait(float deltaTime) override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void LateUpdateObject(float deltaTime) override;

private:
    void EnterSkillWhenDue();
    bool AnyTargetStands() const;
    void Subscribe();
};

}  // namespace Ovani::Battle
