#pragma once
// The battle's card pictures as the app's scene changes and reboot reach them: the card
// illustrations and the combo action icons of the battle's card services.
namespace Engine {
class World;
}

namespace Ovani::Battle {

void InstallBattleCardAssets(Engine::World& world);

}  // namespace Ovani::Battle
