#pragma once
// The point of the field's ground (y = 0) under a screen point, seen through the battle's game
// camera: where a finger on the screen points on the field.
#include "battle/ports/StageEventPorts.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "framework/utility/MathUtils.h"

namespace Ovani {

// The zero vector while the battle has no game camera yet (the field's middle, where a player
// with nothing to go by runs to).
inline Engine::Vector3 GroundUnderScreenPoint(Engine::World& world, const Engine::Vector2& screen) {
    const auto* cameras = world.Find<BattlePorts::IBattleCameras>();
    const Engine::Camera* camera = cameras ? cameras->GameCamera() : nullptr;
    if (!camera) return Engine::Vector3();
    return Framework::Utility::MathUtils::GetWorldPositionOnPlaneXZ(*camera, Engine::Vector3(screen.x, screen.y, 0.0f), 0.0f);
}

}  // namespace Ovani
