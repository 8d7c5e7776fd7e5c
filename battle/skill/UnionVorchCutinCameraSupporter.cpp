/*
 * Passes one camera's picture from frame to frame through a single render texture, feedback_.
 * OnPreRender writes it onto the camera's target and OnRenderImage refills it from the finished
 * frame, so what one hook stores the other reads a frame later. Prepare keeps the texture at the
 * camera's pixel size.
 */
#include "battle/skill/UnionVorchCutinCameraSupporter.h"

#include "engine/core/KeptNames.h"
#include "engine/core/RecycledFrames.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

Engine::Camera* UnionVorchCutinCameraSupporter::camera() const {
    return myCamera ? myCamera.get() : sceneObject()->GetComponent<Engine::Camera>();
}

void UnionVorchCutinCameraSupporter::Prepare() {
    Engine::Camera* lens = camera();
    if (!lens) return;
    // Runs before each draw, so the usual case must leave early: making a new texture drops the
    // trail. A camera going from 1280×720 to 1920×1080 fails the size test and gets a new one.
    if (feedback_ && feedback_->IsCreated() && feedback_->width() == lens->pixelWidth() && feedback_->height() == lens->pixelHeight()) {
        return;
    }
    if (feedback_) feedback_->Release();
    // Made as the supporter wakes in every battle's team skill: the texture on recycled storage,
    // named with the kept string every one of them reads.
    feedback_ = std::allocate_shared<Engine::RenderTexture>(Engine::RecycledFrames::Allocator<Engine::RenderTexture>{},
                                                            lens->pixelWidth(), lens->pixelHeight(), 0,
                                                            Engine::RenderTextureFormat::ARGB32);
    feedback_->set_kept_name(Engine::KeptNames::Get(kTextureName));
}

void UnionVorchCutinCameraSupporter::Awake() { Prepare(); }

void UnionVorchCutinCameraSupporter::OnDestroy() {
    if (feedback_) feedback_->Release();
    feedback_.reset();
}

void UnionVorchCutinCameraSupporter::OnPreRender() {
    Prepare();
    if (Engine::Camera* lens = camera(); lens && feedback_) Engine::Graphics::Blit(feedback_, lens->targetTexture);
}

void UnionVorchCutinCameraSupporter::OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                                                   const std::shared_ptr<Engine::RenderTexture>& destination) {
    Engine::Graphics::Blit(source, destination);
    // Copied after the blit above, since destination holds this frame's picture only from then on.
    if (feedback_) Engine::Graphics::Blit(destination, feedback_);
}

}  // namespace Ovani::Battle
