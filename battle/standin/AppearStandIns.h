#pragma once
// The skill panel of a battle card, until its kind is built: it appears over a few updates; paired
// with a sealer it flies onto it and rides there, not to be taken, until the sealer lets it go.
// It remembers its sealer by guid and by a checked reference: the sealer may leave first.
// An effect-only panel is the card's flight to a spot and no more: no ball takes it, it writes no
// suspend record, and once it has landed the turn player's client takes it off the field.
#include <cstdint>
#include <string>

#include "battle/field/ObjectBaseController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/EnemySkillSealedController.h"
#include "engine/core/Object.h"
#include "engine/core/Guid.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace StandInIDs {
// The sealer's id, and the skill panel's, which keeps the id of the kind it stands for.
inline constexpr ObjectID SealingEnemy = ObjectID(223);
inline constexpr ObjectID SkillPanel = ObjectID(14);
}  // namespace StandInIDs

class SkillPanelStandIn final : public ObjectBaseController, public virtual Network::Ports::ISkillItem {
public:
    int32_t cardIndex_ = 0;
    uint32_t cardID = 0;
    int32_t appearPositionIndex = 0;
    bool startPositionCard = false;
    bool effectOnly = false;
    // An effect-only panel that has landed and whose removal the turn player's client has asked.
    bool removeAsked = false;
    // Updates left until it has appeared.
    int appearLeft = 0;
    Engine::Guid sealedBy;
    // The flight onto the sealer: its length and what is left of it.
    static constexpr float kSealFlightTime = 1.0f;
    float sealFlightLeft = 0.0f;
    // Landed; an effect-only panel counts as appeared only once it is gone.
    bool isAppeared() const { return appearLeft <= 0 && !effectOnly; }

    int32_t cardIndex() const override { return cardIndex_; }
    void PairingEnemy(Network::Ports::IEnemy* enemy) override;
    void UnPairingEnemy() override;
    void UpdateObject(float deltaTime) override;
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

private:
    Engine::Ref<EnemySkillSealedController> sealer_;
};

}  // namespace Ovani::Battle
