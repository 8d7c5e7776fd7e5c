#include "framework/rendering/LightmapSnapshot.h"

#include "engine/scene/SceneObject.h"

namespace Framework::Utility {

void LightmapSnapshot::Setup() {
    std::vector<LightmapParameter> entries;
    for (Engine::Renderer* r : sceneObject()->GetComponentsInChildren<Engine::Renderer>()) {
        entries.push_back({r->lightmapIndex, r->lightmapScaleOffset, Engine::Ref<Engine::Renderer>(r)});
    }
    lightmapParameters = std::move(entries);
}

void LightmapSnapshot::Start() {
    for (const auto& entry : lightmapParameters) {
        // A renderer removed from the object since Setup has nothing to restore; the others still do.
        Engine::Renderer* r = entry.renderer.get();
        if (!r) continue;
        r->lightmapScaleOffset = entry.scaleOffset;
        r->lightmapIndex = entry.lightmapIndex;
    }
}

}  // namespace Framework::Utility
