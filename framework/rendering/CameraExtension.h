#pragma once
// Switches bits of a camera's culling mask (which layers it draws).
#include <cstdint>

#include "engine/render/Camera.h"

struct CameraExtension {
    static void CulllingMaskFlagOn(Engine::Camera& camera, int32_t flags) { camera.cullingMask |= flags; }
    static void CulllingMaskFlagOff(Engine::Camera& camera, int32_t flags) { camera.cullingMask &= ~flags; }
    static void CulllingMaskFlagSet(Engine::Camera& camera, int32_t flags) { camera.cullingMask = flags; }
};
