#pragma once
// What the talk scenes and the home 3D background need in a world: the talk settings' data-asset
// factory and the templates of the shipped frames, balloons, buddy and home scene (content built
// with the screen kit; the content fixtures name them by address).
namespace Engine {
class Templates;
class World;
}  // namespace Engine

namespace Ovani::OutGame {

void RegisterHomeTalkTemplates(Engine::Templates& templates);
void RegisterHomeBgTemplates(Engine::Templates& templates);
// Both, and the talk settings' factory.
void RegisterHomeTalkContent(Engine::World& world);

}  // namespace Ovani::OutGame
