/*
 * Gathers the toon materials under a character once, in Start, then writes the tuning values into
 * them on every Update. The brightness ranges are written with or without a light, while the two
 * light directions need one.
 */
#include "battle/player/OvaniCharacterToneShaderController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

std::vector<std::shared_ptr<Engine::Material>> OvaniCharacterToneShaderController::collectMaterials() const {
    std::vector<std::shared_ptr<Engine::Material>> found;
    for (Engine::Renderer* renderer : sceneObject()->GetComponentsInChildren<Engine::Renderer>(true)) {
        for (const auto& material : renderer->materials()) {
            // rfind with position 0 is a prefix test, so longer shader names that begin with
            // toonShaderName match too. Null materials are dropped here, which lets Update use
            // each entry unchecked.
            if (!material || material->shaderName.rfind(toonShaderName, 0) != 0) continue;
            // A material shared by several renderers is listed once, so it is written once per
            // frame.
            if (std::find(found.begin(), found.end(), material) == found.end()) found.push_back(material);
        }
    }
    return found;
}

float OvaniCharacterToneShaderController::length(float x, float y) { return std::sqrt(x * x + y * y); }

// Both steps are rotations, so the vector keeps its length. For (0, 0, 1), oy 90 with ox 0 gives
// (1, 0, 0), and ox 90 with oy 0 gives (0, -1, 0).
Engine::Vector3 OvaniCharacterToneShaderController::TurnedLightDirection(const Engine::Vector3& d, float ox, float oy) {
    const float rx = ox * Engine::Mathf::Deg2Rad;
    const float ry = oy * Engine::Mathf::Deg2Rad;
    const float x1 = d.x * std::cos(ry) + d.z * std::sin(ry);
    const float z1 = d.z * std::cos(ry) - d.x * std::sin(ry);
    const float y2 = d.y * std::cos(rx) - z1 * std::sin(rx);
    const float z2 = d.y * std::sin(rx) + z1 * std::cos(rx);
    return {x1, y2, z2};
}

void OvaniCharacterToneShaderController::Start() {
    materials_ = collectMaterials();
    collected_ = true;
}

void OvaniCharacterToneShaderController::Update() {
    if (!collected_) return;
    for (const auto& m : materials_) {
        m->SetFloat("baseBrightRangeLow", _BaseBrightRangeLow);
        // Passes the reciprocal of the range's width: 0.0 to 0.4 gives 2.5. High and low must
        // differ, or this divides by zero.
        m->SetFloat("baseInvBrightRange", 1.0f / (_BaseBrightRangeHigh - _BaseBrightRangeLow));
        m->SetFloat("highlightBrightRangeLow", _HighlightBrightRangeLow);
        m->SetFloat("highlightInvBrightRange", 1.0f / (_HighlightBrightRangeHigh - _HighlightBrightRangeLow));
    }
    Engine::Light* light = mainLight_.get();
    // Without a light the materials keep the directions last written to them.
    if (!light) return;
    const Engine::Vector3 reversed = -light->transform()->forward();
    const Engine::Vector3 halftone = TurnedLightDirection(reversed, _HalftoneEularOffsetX, _HalftoneEularOffsetY);
    const Engine::Vector3 ramp = TurnedLightDirection(reversed, _RampEularOffsetX, _RampEularOffsetY);
    for (const auto& m : materials_) {
        m->SetVector("halftoneLightDirection", Engine::Vector4(halftone.x, halftone.y, halftone.z, 0.0f));
        m->SetVector("rampLightDirection", Engine::Vector4(ramp.x, ramp.y, ramp.z, 0.0f));
    }
}

}  // namespace Ovani::Battle
