/*
 * Camera components that work around the rendering of a frame. The image effects receive the
 * rendered source and blit it to the destination themselves: the colour filter and the depth view
 * in one draw, the bloom through a chain of temporary textures. The off-screen capture instead
 * swaps the camera's target texture, with two flags carrying a request from Update to
 * OnPostRender.
 */
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "engine/device/Screen.h"
#include "framework/rendering/BloomFilterController.h"
#include "framework/rendering/ColorFilterController.h"
#include "framework/rendering/DepthDisplayController.h"
#include "framework/rendering/OffScreenRenderController.h"

namespace Framework::Utility {

void ColorFilterController::UpdateColor(const Engine::Color& color) {
    // Without a material the colour is dropped, not kept for one assigned later.
    if (colorFilterMaterial) colorFilterMaterial->SetColor("_Color", color);
}

void ColorFilterController::OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                                          const std::shared_ptr<Engine::RenderTexture>& destination) {
    Engine::Graphics::Blit(source, destination, colorFilterMaterial);
}

void BloomFilterController::Start() {
    // A zero or negative count gives no slots; cast directly, a negative one would become a huge
    // size.
    renderTextures.assign(iteration > 0 ? static_cast<size_t>(iteration) : 0, nullptr);
}

void BloomFilterController::OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                                          const std::shared_ptr<Engine::RenderTexture>& destination) {
    if (material) {
        material->SetVector("_FilterParams", Engine::Vector4(threshold, intensity, 0.0f, 0.0f));
        material->SetTexture("_SourceTex", source ? source->name() : std::string());
    }
    // The count may have been raised since Start, and the loop below indexes a slot per iteration.
    if (renderTextures.size() < static_cast<size_t>(iteration > 0 ? iteration : 0)) {
        renderTextures.resize(static_cast<size_t>(iteration));
    }
    int w = source ? source->width() / 2 : 0;
    int h = source ? source->height() / 2 : 0;
    std::shared_ptr<Engine::RenderTexture> current = source;
    int n = 0;
    for (int i = 0; i < iteration; ++i) {
        // Tested before halving, so no side falls below 2. A 1920x1080 source starts at 960x540,
        // and three iterations give 480x270, 240x135 and 120x67. A null source starts at 0 and
        // stops here, before source is dereferenced.
        if (h < 4 || w < 4) break;
        w /= 2;
        h /= 2;
        auto level = Engine::RenderTexture::GetTemporary(w, h, 0, source->format());
        renderTextures[static_cast<size_t>(i)] = level;
        Engine::Graphics::Blit(current, level, material, i == 0 ? 0 : 1);
        current = level;
        n = i + 1;
    }
    // Climbs back up: with n = 3, level 2 is drawn into level 1 and released, then level 1 into
    // level 0, which is left for the combine.
    for (int j = n - 2; j >= 0; --j) {
        std::shared_ptr<Engine::RenderTexture> level = renderTextures[static_cast<size_t>(j)];
        Engine::Graphics::Blit(current, level, material, 2);
        renderTextures[static_cast<size_t>(j)] = nullptr;
        Engine::RenderTexture::ReleaseTemporary(current);
        current = level;
    }
    Engine::Graphics::Blit(current, destination, material, 3);
    // The source belongs to the camera.
    if (n > 0) Engine::RenderTexture::ReleaseTemporary(current);
}

void DepthDisplayController::Start() {
    if (Engine::Camera* camera = GetComponent<Engine::Camera>()) {
        // Added to the existing mode bits, so depth modes already requested stay on.
        camera->depthTextureMode = camera->depthTextureMode | Engine::DepthTextureMode::Depth;
    }
    depthDisplayMaterial = std::make_shared<Engine::Material>(depthDisplayShader);
}

void DepthDisplayController::OnRenderImage(const std::shared_ptr<Engine::RenderTexture>& source,
                                           const std::shared_ptr<Engine::RenderTexture>& destination) {
    Engine::Graphics::Blit(source, destination, depthDisplayMaterial);
}

void OffScreenRenderController::Awake() {
    renderTexture = std::make_shared<Engine::RenderTexture>(Engine::Screen::width(), Engine::Screen::height(), 24);
    renderTexture->enableRandomWrite = false;
    targetCamera = Engine::Ref<Engine::Camera>(GetComponentInChildren<Engine::Camera>());
}

void OffScreenRenderController::Update() {
    if (!beginCapture) return;
    if (Engine::Camera* camera = targetCamera.get()) camera->targetTexture = renderTexture;
    isCapture = true;
    // One request redirects the camera once; another capture needs the flag set again.
    beginCapture = false;
}

void OffScreenRenderController::OnPostRender() {
    if (!isCapture) return;
    if (Engine::Camera* camera = targetCamera.get()) camera->targetTexture = nullptr;
    isCapture = false;
    Engine::Graphics::Blit(nullptr, renderTexture);
}

}  // namespace Framework::Utility
