// The set-up by type the stand-in managers share with the kinds to come: a player's slot, its
// character and costume from its player id and its room name; an enemy's boss marking from the
// wave and the children its kind brings.
#include <algorithm>
#include <any>
#include <optional>
#include <string>

#include "battle/field/ObjectSetUp.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/standin/BasicEnemyStandIn.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

bool PlayerManagerStandIn::ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    param.reset();
    // A player made without a parameter is still registered (and reported at its set-up).
    if (!text || text->empty()) return true;
    const std::optional<PlayerCreateParam> p = PlayerCreateParam::FromJson(*text);
    if (!p) {
        why = "the player's creation parameter is not a player record";
        return false;
    }
    param = *p;
    return true;
}

void PlayerManagerStandIn::SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) {
    KindManagerStandIn::SetUpObject(object, param, isResume);
    auto* player = dynamic_cast<PlayerBaseController*>(&object);
    const auto* p = std::any_cast<PlayerCreateParam>(&param);
    if (!p) {
        Engine::Debug::LogError("customParam is null");
        if (player) player->Wait();
        return;
    }
    const PlayerIdParts parts = SplitPlayerId(p->PlayerId);
    const auto* quest = world_.Find<Ports::IBattleQuestData>();
    SetUpPlayer record{object.guid(), p->OrderIndex, p->PlayerId, parts.characterId, parts.costumeId,
                       quest ? quest->PlayerName(p->OrderIndex) : std::string()};
    if (player) {
        player->orderIndex = record.orderIndex;
        player->playerId = record.playerId;
        player->playerCharacterId = record.characterId;
        player->userName = record.userName;
        player->Wait();
    }
    setUpPlayers.push_back(std::move(record));
}

void EnemyManagerStandIn::SetUpMarkingAndChildren(BasicEnemyStandIn& enemy, const AppearSlot& slot) {
    const Table::WaveItem* w = wave();
    // Only a group-dead wave asks whether the kind hides its life gauge.
    bool hidesLifeGauge = false;
    if (w && w->WaveClearCondition == WaveClearConditions::GroupDead && slot.kind != ObjectID::Invalid) {
        const auto* master = Master::MasterDataManager::Instance();
        const auto record = master ? master->GetEnemy(static_cast<uint32_t>(slot.kind)) : nullptr;
        hidesLifeGauge = record && record->IsHideLifeGauge;
    }
    enemy.bossMarking = w ? DecideBossMarking(*w, slot.group, slot.kind, hidesLifeGauge) : BossMarking{};
    // The formation's own boss flag counts as well; either way the boss is listed once.
    if ((slot.isBoss || enemy.bossMarking.bossGauge) &&
        std::find(bossList.begin(), bossList.end(), enemy.guid()) == bossList.end()) {
        bossList.push_back(enemy.guid());
    }
    const auto& children = slot.info.ChildObjectArray;
    if (!children || children->empty()) return;
    enemy.childCreation = ChildCreationOf(slot.kind);
    if (enemy.childCreation == EnemyChildCreation::None) return;
    childRequests.push_back({enemy.guid(), enemy.childCreation, children->size(), slot.childOffset});
}

}  // namespace Ovani::Battle
