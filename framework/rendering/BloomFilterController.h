#pragma once
// A camera image effect that builds a bloom by progressive down- and up-sampling through a
// four-pass material: pass 0 the first down-sample, 1 the further ones, 2 the up-samples, 3 the
// final combine into the destination.
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace Framework::Utility {

class BloomFilterController : public Engine::Component, public Engine::ImageEffect {
public:
    int iteration = 1;
    float threshold = 0.0f;
    float intensity = 1.0f;
    std::shared_ptr<Engine::Material> material;
    // One slot per level, made at start; the levels themselves are temporaries of each image.
    std::vector<std::shared_ptr<Engine::RenderTexture>> renderTextures;

    void Start() override;
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;
};

}  // namespace Framework::Utility
