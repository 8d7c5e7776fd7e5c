#pragma once
// A viewing aid: shows the camera's depth through a material made from the given shader.
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace Framework::Utility {

class DepthDisplayController : public Engine::Component, public Engine::ImageEffect {
public:
    // The shader's name (shaders are assets outside the program).
    std::string depthDisplayShader;
    std::shared_ptr<Engine::Material> depthDisplayMaterial;

    void Start() override;
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;
};

}  // namespace Framework::Utility
