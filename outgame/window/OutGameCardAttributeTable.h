#pragma once
// The kit's card attribute table (the deck icons' badges), read from the battle's card manager,
// which the out-game loads when it starts.
namespace Engine {
class World;
}

namespace Ovani::OutGame {

void ProvideCardAttributeTable(Engine::World& world);

}  // namespace Ovani::OutGame
