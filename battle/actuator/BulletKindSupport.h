#pragma once
// The small steps the skill bullet kinds share: a kind's template object, the skill effect's
// resource id, the battle in play, the current ball, a removal on this client, a looping sound
// started and stopped by its handle, and the wait before a bullet goes.
#include <cstdint>
#include <functional>

#include "battle/field/FieldIds.h"
#include "net/ports/BattlePorts.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani {

class BallBaseController;
class BulletBaseController;
class ObjectBaseController;

namespace BulletKindSupport {

// An object tagged and layered as a bullet, named with the kept string of `name`; with `solid`, a kinematic body and a sphere of
// `radius` for the contacts that decide where it stops.
Engine::SceneObject* TemplateObject(Engine::Scene& scene, const char* name, bool solid = false, float radius = 0.5f);
// The player skill effect's ResourceId (0 without one).
uint32_t SkillResourceID(const BulletBaseController& bullet);
// The battle is in its Play state.
bool InPlay(const ObjectBaseController& object);
BallBaseController* CurrentBall();
// Removal at the manager's next safe point, on this client only.
void RequestRemoval(BulletBaseController& bullet);
// A looping sound into `handle` (stopping the one it held); stopping leaves 0.
void StartLoop(const ObjectBaseController& object, uint64_t& handle, SoundID sound);
// Once a life (`leaving` guards it): `leave` after `seconds` of game time, on the bullet's timers.
void LeaveAfter(BulletBaseController& bullet, float seconds, bool& leaving, std::function<void()> leave);

}  // namespace BulletKindSupport

}  // namespace Ovani
