#pragma once
// The battle's player order as the room reads it (IBattleOrder), from the quest data: the owner
// of each card slot as the game info named it. The room may rewrite a lost member's slots to the
// host; the rewrite holds until the next game's quest data is set up.
#include <string>
#include <vector>

#include "net/ports/BattlePorts.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class QuestDataOrder final : public Network::Ports::IBattleOrder {
public:
    explicit QuestDataOrder(Engine::World& world) : world_(world) {}
    std::vector<Api::Game::PlayerInfo>& OrderList() override;
    int PlayerIdOf(const std::string& userId) const override;

private:
    void Refresh() const;
    Engine::World& world_;
    mutable std::vector<Api::Game::PlayerInfo> slots_;
    mutable const void* from_ = nullptr;  // the game info the slots were read from
};

// Gives the world the quest data's order, where it has no order yet (a harness's own stays).
void ProvideQuestDataOrder(Engine::World& world);

}  // namespace Ovani::Battle
