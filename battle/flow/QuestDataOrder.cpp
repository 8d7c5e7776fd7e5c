/*
 * Keeps its own copy of the slot owners and reads it again only when the game info object is a
 * different one, so changes made through OrderList survive later calls.
 */
#include "battle/flow/QuestDataOrder.h"

#include <memory>

#include "battle/flow/InGameDataManager.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

void QuestDataOrder::Refresh() const {
    Engine::World::Scope scope(world_);
    const InGameDataManager& data = InGameDataManager::Instance();
    const void* info = data.gameInfo().get();
    if (info == from_) return;
    from_ = info;
    slots_.clear();
    for (const auto& [slot, player] : data.InGamePlayerInfoOrderList()) slots_.push_back(player);
}

std::vector<Api::Game::PlayerInfo>& QuestDataOrder::OrderList() {
    Refresh();
    return slots_;
}

int QuestDataOrder::PlayerIdOf(const std::string& userId) const {
    Refresh();
    // The first matching slot wins: a user who owns slots 0 and 2 gets 0, and one who owns none
    // gets -1.
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].UserId == userId) return static_cast<int>(i);
    }
    return -1;
}

void ProvideQuestDataOrder(Engine::World& world) {
    if (!world.FindOptional<Network::Ports::IBattleOrder>()) {
        world.Provide<Network::Ports::IBattleOrder>(std::make_shared<QuestDataOrder>(world));
    }
}

}  // namespace Ovani::Battle
