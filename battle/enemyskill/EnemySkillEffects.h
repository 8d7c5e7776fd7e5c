#pragma once
// The effects and camera shakes the enemy skills' routines make through the world's services.
// Every call is nothing without the service (a headless world may lack one), so a routine never
// has to ask first.
#include <cstdint>

#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle::EnemySkill {

// At a world position, unrotated, on layer "TransparentFX".
Network::Ports::IEffectItem* CreateEffect(Engine::World& world, int32_t effectId, const Engine::Vector3& position);
// Under `parent` at `offset`, unrotated, on layer "TransparentFX".
Network::Ports::IEffectItem* CreateAttachedEffect(Engine::World& world, int32_t effectId, Network::Ports::IFieldObject& parent,
                                                  const Engine::Vector3& offset);
// Stops the effect emitting and gives it back (its particles play out); without a manager the
// effect is only stopped. The reference is cleared either way.
void StopEffect(Engine::World& world, Network::Ports::IEffectItem*& item);

// A shake of the ground plane: `axisVelocity` on x and z, the unit range on x and z.
BattlePorts::CameraShake GroundShake(float duration, float velocity, float interval, float axisVelocity);
void ShakeGameCamera(Engine::World& world, const BattlePorts::CameraShake& shake);

}  // namespace Ovani::Battle::EnemySkill
