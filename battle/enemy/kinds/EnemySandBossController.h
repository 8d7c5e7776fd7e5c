#pragma once
// The sand boss: it brings its destroyed hand groups back. Its first active attack, a revive skill
// with target groups, gives one record per group; while the boss waits, each record counts the
// new player turns seen after a player change while its group is dead, and once it has counted
// Param2 + 1 of them the turn player raises the group's revive (room event 1058) for everyone.
// It follows the play events only once its active attacks have been read (at its appearance or
// from its resume record), so an enemy started before its appearance never misses them.
//
// Its hand-revive progress is saved in its resume record; the pillars' and walls' is not.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/StageKindBase.h"

namespace Ovani::Battle {

class EnemySandBossController;

// One watched hand group: its count of player turns to wait and where its revive stands.
class HandReviveController {
public:
    enum class ExecType : int32_t { None = 0, Wait = 1, Revive = 2, ReviveWait = 3 };
    int32_t playerTurnSkillRestMax = 4;
    int32_t playerTurnSkillRest = 4;
    int32_t playerTurn = -1;
    int32_t EnemyGroupIndex = -1;
    bool isReviveStart = false;
    ExecType execType = ExecType::None;
    ExecType NowExecType() const { return execType; }
    void set_NowExecType(ExecType type) { execType = type; }

    // Watches `groupIndex`, waiting `turnMax` turns. The last counted turn starts at the battle's
    // current player-turn index, the value every later step compares with.
    void Init(int32_t groupIndex, int32_t turnMax, int32_t playerTurnIndex);
    // One frame of the boss's wait.
    void Step(EnemySandBossController& boss);

    OVANI_RECORD(HandReviveController, Field("playerTurnSkillRestMax", &HandReviveController::playerTurnSkillRestMax),
                 Field("playerTurnSkillRest", &HandReviveController::playerTurnSkillRest),
                 Field("playerTurn", &HandReviveController::playerTurn),
                 Field("EnemyGroupIndex", &HandReviveController::EnemyGroupIndex),
                 Field("isReviveStart", &HandReviveController::isReviveStart));
};

struct SandBossInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "HandReviveArray";
    // Empty for a boss without records.
    std::vector<HandReviveController> HandReviveArray;
    uint32_t activeTurnSkillTableID = 0;
    OVANI_RECORD(SandBossInterruptedData, Base<EnemyInterruptedData>(),
                 Field("HandReviveArray", &SandBossInterruptedData::HandReviveArray),
                 Field("activeTurnSkillTableID", &SandBossInterruptedData::activeTurnSkillTableID));
};

class EnemySandBossController final : public WithKindRecord<StageKindBase, SandBossInterruptedData> {
public:
    static constexpr int32_t kObjectId = 330;
    static constexpr const char* kTemplateAddress = "enemy/sandboss";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    // The revive skill of the enemy skill table.
    static constexpr int32_t kReviveSkillId = 1;

    uint32_t activeTurnSkillTableID = 0;
    std::vector<HandReviveController> handReviveList;
    const int32_t anim_attack, anim_attack_02;

    EnemySandBossController();
    void NotifyGameStateExitPlayerChange();
    // The battle's player-turn index (0 without a director).
    int32_t PlayerTurnIndex() const;
    void FillKindRecord(SandBossInterruptedData& record) override;
    void SetInterruptedData() override;
    std::string DigestState() const override;
    void InitTurnAttack() override;

protected:
    const Clips& clips() const override;
    bool SetUpFromRows() override;
    void InitWait() override;
    void UpdateWait(float deltaTime) override;

private:
    void ReadReviveSkill();
    void Subscribe();
};

}  // namespace Ovani::Battle
