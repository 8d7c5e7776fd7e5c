#pragma once
// Captures one frame of a camera into a screen-sized texture when asked (beginCapture).
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace Framework::Utility {

class OffScreenRenderController : public Engine::Component, public Engine::CameraCallbacks {
public:
    const std::shared_ptr<Engine::RenderTexture>& RenderTexture() const { return renderTexture; }

    bool beginCapture = false;
    bool isCapture = false;
    Engine::Ref<Engine::Camera> targetCamera;

    void Awake() override;
    void Update() override;
    void OnPostRender() override;
    OVANI_REFS(OffScreenRenderController, targetCamera)

private:
    std::shared_ptr<Engine::RenderTexture> renderTexture;
};

}  // namespace Framework::Utility
