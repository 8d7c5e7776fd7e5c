/*
 * Answers the card manager's questions from services owned elsewhere: the world's quest and
 * special move data, the director and the ball manager. The card list is filled from the quest
 * data at each call, and the other answers are read live. A missing service gives an empty list,
 * zero costs or false instead of a failure.
 */
#include "battle/flow/BattleCards.h"

#include <algorithm>

#include "battle/field/ObjectBaseController.h"  // before the ball manager, which needs it whole
#include "battle/field/BallManager.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/InGameUserCard.h"
#include "battle/ports/SpecialMovePorts.h"
#include "engine/core/Debug.h"
#include "net/ports/BattlePorts.h"

namespace Ovani::Battle {

std::span<const Ports::BattleCardInfo> BattleCards::InGameCards() const {
    Engine::World& world = director_.sceneObject()->world();
    const auto* quest = world.Find<Network::Ports::IQuestData>();
    const auto* moves = world.Find<BattlePorts::ISpecialMoveData>();
    const int32_t count = quest ? std::max(quest->InGameCardCount(), 0) : 0;
    // The returned span views this member, so the next call overwrites what an earlier caller
    // still holds.
    cards_.assign(static_cast<size_t>(count), Ports::BattleCardInfo{});
    for (int32_t i = 0; i < count; ++i) {
        Ports::BattleCardInfo& card = cards_[static_cast<size_t>(i)];
        card.CardID = quest->CardIdOfCard(i);
        card.ObjectID = InGameUserCard::kItemSkillObjectID;
        // A negative cost becomes 0 before the cast, as -1 would turn into 4294967295.
        card.SpecialMoveCost = moves ? static_cast<uint32_t>(std::max(moves->SpecialMoveCostOfCard(i), 0)) : 0u;
    }
    return cards_;
}

int32_t BattleCards::TurnCardIndex() const { return director_.cardIndex(); }

bool BattleCards::IsFastShot() const {
    const BallManager* balls = BallManager::Instance();
    return balls && balls->isFastShot;
}

bool BattleCards::UseSpecialShotGauge(int32_t cost, bool isReturnShot) {
    if (director_.specialShotParameter.UseGauge(cost, isReturnShot)) return true;
    Engine::Debug::LogWarning("GameManager: the special shot's cost could not be paid from the gauge");
    return false;
}

}  // namespace Ovani::Battle
