#pragma once
// Keeps the baked lighting of an object that is copied at run time: Setup (run while the object is
// prepared in the editor) records which lightmap every renderer of the subtree uses, and Start
// puts that assignment back on the renderers, which a fresh copy would otherwise lack.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/render/Renderer.h"
#include "engine/math/Vector.h"

namespace Framework::Utility {

class LightmapSnapshot : public Engine::Component {
public:
    struct LightmapParameter {
        int lightmapIndex = -1;
        Engine::Vector4 scaleOffset = Engine::Vector4::zero();
        Engine::Ref<Engine::Renderer> renderer;
    };

    std::vector<LightmapParameter> lightmapParameters;

    // Replaces the entries with one per active renderer of the subtree, in subtree order.
    void Setup();
    void Start() override;

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override {
        auto copy = ctx.Copy(*this);
        // A copy applies the lighting to its own renderers, not to the original's.
        for (auto& entry : copy->lightmapParameters) ctx.Remap(entry.renderer);
        return copy;
    }
};

}  // namespace Framework::Utility
