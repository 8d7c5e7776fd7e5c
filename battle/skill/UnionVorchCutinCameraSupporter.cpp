#include "battle/skill/UnionVorchCutinCameraSupporter.h"

#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

void UnionVorchCutinCameraSupporter::Awake() {
    if (!myCamera) myCamera = sceneObject()->GetComponent<Engine::Camera>();
    if (!myCamera) return;
    feedback_ = std::make_shared<Engine::RenderTexture>(myCamera->pixelWidth(), myCamera->pixelHeight(), 0,
                                                        Engine::RenderTextureFormat::ARGB32);
    feedback_->set_name(kTextureName);
}

void UnionVorchCutinCameraSupporter::OnDestroy() {
    if (feedback_) feedback_->Release();
    feedback_.reset();
}

void UnionVorchCutinCameraSupporter::OnPreRender() {
    if (feedback_ && myCamera) Engine::Graphics::Blit(feedback_, myCamera->targetTexture);
}

void UnionVorchCutinCameraSupporter::OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                                                   const std::shared_ptr<Engine::RenderTexture>& destination) {
    Engine::Graphics::Blit(source, destination);
    if (feedback_) Engine::Graphics::Blit(destination, feedback_);
}

}  // namespace Ovani::Battle
