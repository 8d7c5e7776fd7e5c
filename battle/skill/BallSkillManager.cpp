#include "battle/skill/BallSkillManager.h"

#include <string>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/field/BallBaseController.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using Framework::Utility::ObjectPool::ObjectPoolManager;

bool BallSkillManager::IsLoaded() const {
    const ObjectPoolManager* pools = ObjectPoolManager::Instance();
    return pools && pools->cachedBallSkillTable != nullptr;
}

const BallSkillTableEntity* BallSkillManager::GetEntity(BallSkillID id) const {
    const ObjectPoolManager* pools = ObjectPoolManager::Instance();
    if (!pools || !pools->cachedBallSkillTable) return nullptr;
    return pools->cachedBallSkillTable->GetEntity(id);
}

BallSkillCard BallSkillManager::CardOf(const BallBaseController& ball) const {
    BallSkillCard card;
    card.cardIndex = ball.CardIndex();
    if (const auto* quest = world_.Find<Network::Ports::IQuestData>()) {
        card.attribute = quest->AttributeOfCard(card.cardIndex);
        // Every client takes the attack from its own copy of the card.
        card.attack = quest->AttackOfCard(card.cardIndex).value_or(ball.attackPower);
        if (const auto move = quest->SpecialMoveIdOfCard(card.cardIndex)) card.effect = quest->SpecialMoveEffectOf(*move);
    }
    return card;
}

void BallSkillManager::Add(BallBaseController* ball) {
    if (!ball) return;
    auto id = static_cast<BallSkillIDs>(ball->ballSkillID);
    if (!registry_.Has(id)) {
        Engine::Debug::LogError("BallSkillManager: BallSkillID." + std::to_string(ball->ballSkillID) +
                                " has no executor; the ball plays as a normal ball");
        id = BallSkillIDs::Normal;
    }
    registry_.Add(id, *ball, CardOf(*ball));
}

}  // namespace Ovani::Battle
