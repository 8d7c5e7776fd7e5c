#pragma once
// The bullets' visual resource until the kinds' own visuals come: one template with an effect
// root holding one emitter that follows the owner's attribute, one trail and two turret points,
// which the packaged bullet resource table names for every resource id and variant.
namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle {

inline constexpr const char* kBulletResourceStandInAddress = "standin/bulletresource";
Engine::SceneObject* BuildBulletResourceStandIn(Engine::Scene& scene);
void RegisterBulletResourceStandIn();

}  // namespace Ovani::Battle
