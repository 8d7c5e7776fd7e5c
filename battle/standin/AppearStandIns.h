#pragma once
// The field objects an appearance brings until their kinds are built: the enemy that seals a
// skill panel (an enemy of the base that remembers its panel, until the sealer kind comes) and the skill panel of a battle card,
// which appears over a few updates and remembers the enemy that sealed it. Each remembers the
// other by guid: either may leave the field first.
#include <cstdint>
#include <string>

#include "battle/field/ObjectBaseController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "engine/core/Guid.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace StandInIDs {
// The sealing enemy and the skill panel keep the ids of the kinds they stand for.
inline constexpr ObjectID SealingEnemy = ObjectID(223);
inline constexpr ObjectID SkillPanel = ObjectID(14);
}  // namespace StandInIDs

class SealingEnemyStandIn final : public EnemyBaseController, public virtual Network::Ports::IEnemySkillSealed {
public:
    Engine::Guid sealedPanel;
    int32_t sealedCardIndex = -1;
    void PairingSkillPanel(Network::Ports::ISkillItem* panel) override;

protected:
    void Initialize() override;
};

class SkillPanelStandIn final : public ObjectBaseController, public virtual Network::Ports::ISkillItem {
public:
    int32_t cardIndex_ = 0;
    uint32_t cardID = 0;
    int32_t appearPositionIndex = 0;
    // Updates left until it has appeared.
    int appearLeft = 0;
    Engine::Guid sealedBy;
    bool isAppeared() const { return appearLeft <= 0; }

    int32_t cardIndex() const override { return cardIndex_; }
    void PairingEnemy(Network::Ports::IEnemy* enemy) override { sealedBy = enemy ? enemy->guid() : Engine::Guid(); }
    bool isSkillItem() const override { return true; }
    bool isSupplyItem() const override { return false; }
    // Taken (the room's item-get event, on every client): the card's skills start from the panel
    // on the turn player's client, aimed as the ball that took it.
    void GetItem(Network::Ports::IFieldObject* taker) override;
    // Its suspend record: the item record with its card and spot.
    void StackInterruptedData() override;
    void LoadInterruptedData(const std::string& originText) override;

protected:
    void Initialize() override;
};

}  // namespace Ovani::Battle
