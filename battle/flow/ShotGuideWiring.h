#pragma once
// The director's guide path joined to the battle: its aim sound, the placement objects it passes
// through, and the shot controller's object that draws its strip and landing marker.
namespace Ovani {
class GameManager;
}

namespace Ovani::Battle {

// Once the presentation objects are made.
void WireShotGuide(GameManager& director);

}  // namespace Ovani::Battle
