/*
 * Builds a card snapshot for each ball that registers and passes it to the executor registry,
 * replacing an unknown skill id with the normal one. Separately it serves skill table rows, from
 * its own table if Load has filled it and otherwise from the one cached by the object pools. Load
 * needs the object pools to exist once the asset manager is initialized.
 */
#include "battle/skill/BallSkillManager.h"

#include <stdexcept>
#include <string>

#include "assets/assetsystem/AssetManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/field/BallBaseController.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

using Framework::Utility::ObjectPool::ObjectPoolManager;

BallSkillManager::~BallSkillManager() {
    // Clears the back pointer only while it still names this manager, so another manager
    // registered since then keeps its place and no pointer to a destroyed object stays behind.
    if (CommonObject* common = reloader_.get(); common && common->ballSkillTables == this) common->ballSkillTables = nullptr;
    Release();
}

Engine::Task<void> BallSkillManager::Load() {
    for (;;) {
        // Fetched again on every pass, since the instance may not exist yet when loading starts.
        const AssetSystem::AssetManager* assets = AssetSystem::AssetManager::Instance();
        if (assets && assets->IsInitialized()) break;
        Engine::FrameWait frame = Engine::NextFrame();
        co_await frame;
    }
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    if (!pools) throw std::runtime_error("BallSkillManager: no object pools to load the ball skill table with");
    Engine::Task<std::shared_ptr<BallSkillTable>> load = pools->LoadTable<BallSkillTable>(refBallSkillTable);
    std::shared_ptr<BallSkillTable> table = co_await load;
    if (!table) throw std::runtime_error("BallSkillManager: the ball skill table " + refBallSkillTable.RuntimeKey() + " did not load");
    // Stored after the null test, so a failed load never replaces the current table.
    hBallSkillTable = std::move(table);
}

void BallSkillManager::Release() { hBallSkillTable.reset(); }

void BallSkillManager::ReloadWith(CommonObject& common) {
    common.ballSkillTables = this;
    reloader_ = &common;
}

bool BallSkillManager::IsLoaded() const {
    if (hBallSkillTable) return true;
    const ObjectPoolManager* pools = ObjectPoolManager::Instance();
    return pools && pools->cachedBallSkillTable != nullptr;
}

const BallSkillTableEntity* BallSkillManager::GetEntity(BallSkillID id) const {
    // Once this manager has its own table, an id missing there is not looked up in the pools'
    // table.
    if (hBallSkillTable) return hBallSkillTable->GetEntity(id);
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
    if (const auto* abilities = world_.Find<BattlePorts::ICardAbilityEffects>()) {
        // The card borrows this list instead of copying it, so a card should not be kept; Add uses
        // it up within one call.
        card.abilityEffects = &abilities->AbilityEffectsOfCard(card.cardIndex);
    }
    return card;
}

void BallSkillManager::Add(BallBaseController* ball) {
    if (!ball) return;
    auto id = static_cast<BallSkillIDs>(ball->ballSkillID);
    if (!registry_.Has(id)) {
        Engine::Debug::LogError("BallSkillManager: BallSkillID." + std::to_string(ball->ballSkillID) +
                                " has no executor; the ball plays as a normal ball");
        // Changes the local id alone: the ball keeps its unknown ballSkillID, and the registry's
        // lookup cannot throw.
        id = BallSkillIDs::Normal;
    }
    registry_.Add(id, *ball, CardOf(*ball));
}

}  // namespace Ovani::Battle
