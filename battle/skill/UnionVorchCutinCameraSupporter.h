#pragma once
// The attack cut-in camera's feedback trail: each frame is drawn over the previous frame's
// finished picture. Before the camera draws, its picture of the last frame is copied back onto
// its target; after its image effects (this being the last of them) the finished picture is kept.
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace Ovani::Battle {

class UnionVorchCutinCameraSupporter : public Engine::Component, public Engine::CameraCallbacks, public Engine::ImageEffect {
public:
    static constexpr const char* kTextureName = "Unionvorch feedback blur";
    Engine::Ref<Engine::Camera> myCamera;

    void Awake() override;
    void OnDestroy() override;
    // "Restoring Color buffer".
    void OnPreRender() override;
    // "Backup Color buffer".
    void OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                       const std::shared_ptr<Engine::RenderTexture>& destination) override;

    // The camera it serves: `myCamera`, else its object's.
    Engine::Camera* camera() const;
    const std::shared_ptr<Engine::RenderTexture>& feedbackTexture() const { return feedback_; }

private:
    // The texture of the camera's pixel size, made when first needed.
    void Prepare();
    std::shared_ptr<Engine::RenderTexture> feedback_;
};

}  // namespace Ovani::Battle
