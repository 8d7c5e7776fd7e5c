#pragma once
// A camera image effect that draws the rendered image through a colour-filter material; the
// battle changes the filter colour.
#include <memory>

#include "engine/render/Camera.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace Framework::Utility {

class ColorFilterController : public Engine::Component, public Engine::ImageEffect {
public:
    std::shared_ptr<Engine::Material> colorFilterMaterial;

    // Sets the material's "_Color"; the next images are drawn through it.
    void UpdateColor(const Engine::Color& color);

    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;
};

}  // namespace Framework::Utility
