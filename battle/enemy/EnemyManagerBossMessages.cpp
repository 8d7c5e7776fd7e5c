// The bosses' room messages, on every client, each reaching the boss its guid names (a guid from
// another client that names no such boss changes nothing):
// - the spider boss's attack: the legs of the message's groups that stay at the boss are buffed
//   (the turn player then raises the trigger sign), and the boss takes it;
// - the underground boss's sink.
#include <fmt/format.h>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemySpiderBossPorts.h"
#include "battle/field/ObjectManager.h"
#include "engine/core/Debug.h"
#include "net/ports/EnemyKindPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

void EnemyManager::SpiderBossAttack(const EnemySpiderBossAttackParam& param) {
    const ObjectManager* registry = ObjectManager::Instance();
    auto* boss = registry ? dynamic_cast<IEnemySpiderBoss*>(registry->FindObject(param.guid)) : nullptr;
    // The guid comes from another client: one that names no spider boss changes nothing.
    if (!boss) {
        Engine::Debug::LogError(fmt::format("SpiderBossAttack: {} is no spider boss; ignored", param.guid.ToString()));
        return;
    }
    bool buffed = false;
    if (param.targetGroupIndices) {
        for (int32_t group : *param.targetGroupIndices) {
            const auto alive = GetAliveEnemies(group);
            if (!alive) continue;
            for (auto* enemy : *alive) {
                auto* leg = dynamic_cast<IEnemySpiderBossLeg*>(enemy);
                if (leg && !leg->IsSeparateLegSkill()) buffed = leg->SpiderBuffAdd(param) || buffed;
            }
        }
    }
    if (buffed && AppNetworkManager::Of(world_).IsMyTurn()) AppNetworkManager::Of(world_).SetEnemyActiveSkillTriggerSign();
    boss->SkillAttack(param);
}

void EnemyManager::UndergroundBossSink(const EnemyUndergroundBossSinkParam& param) {
    const ObjectManager* registry = ObjectManager::Instance();
    auto* boss = registry ? dynamic_cast<Network::Ports::IEnemyUnderGroundBoss*>(registry->FindObject(param.guid)) : nullptr;
    if (!boss) {
        Engine::Debug::LogError(fmt::format("UndergroundBossSink: {} is no underground boss; ignored", param.guid.ToString()));
        return;
    }
    boss->UndergroundBossSink(param);
}

}  // namespace Ovani::Battle
