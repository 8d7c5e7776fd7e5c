#pragma once
// Leaving the battle scene as entering it again does (a restart after a lost battle, a reload):
// a single-mode load of a fresh scene takes every object of the battle (its director, its field,
// its guides, its effects) with the old scene, and the set-up that made them goes after it.
#include <functional>

namespace Engine {
class World;
}  // namespace Engine

namespace Ovani::Battle {

class BattleSetup;

// Leaves the battle scene of `world` (current) that `battle` made: `step` advances the world one
// frame while the fresh scene loads, at most `frames` of them; then `releaseBattle` drops the
// set-up. False, with the set-up left standing, when the fresh scene could not be entered.
bool LeaveBattleScene(Engine::World& world, const BattleSetup* battle, const std::function<void()>& step,
                      const std::function<void()>& releaseBattle, int frames = 30);

}  // namespace Ovani::Battle
