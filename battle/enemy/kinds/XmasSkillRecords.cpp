/*
 * Answers two questions for skill code: whether the battle director is in one particular state,
 * and which master rows of a given skill the enemy's active attacks point to.
 */
#include "battle/enemy/kinds/XmasSkillRecords.h"

#include "battle/enemy/EnemyBaseController.h"
#include "net/ports/BattlePorts.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"

namespace Ovani::Battle::XmasSkillRecords {

bool InUnionVorchPerformance(const EnemyBaseController& enemy) {
    // The same number as KindGameStates::UnionVorchPerformance, so the two must change together.
    constexpr GameStateID kUnionVorchPerformance = static_cast<GameStateID>(10);
    const Network::Ports::IBattleDirector* director = enemy.GameManager();
    return director && director->CurrentGameState() == kUnionVorchPerformance;
}

void ForEach(const EnemyBaseController& enemy, int32_t enemySkillId, const std::function<void(const Master::EnemyTurnSkill&)>& each) {
    const auto* master = Master::MasterDataManager::Instance();
    if (!master || !enemy.activeAttackInfos) return;
    for (const Table::EnemyActiveAttackInfo& info : *enemy.activeAttackInfos) {
        const auto row = master->GetEnemyTurnSkill(info.EnemySkillTableID);
        // The callback runs once per matching attack, in list order: attacks whose rows have skill
        // ids 7, 9, 7 call it twice for 7.
        if (row && row->EnemySkillId == static_cast<uint32_t>(enemySkillId)) each(*row);
    }
}

}  // namespace Ovani::Battle::XmasSkillRecords
