#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

GraphicsLog& Graphics::log() { return World::Current().Get<GraphicsLog>(); }

void Graphics::Blit(std::shared_ptr<Texture> source, std::shared_ptr<Texture> destination) {
    Blit(std::move(source), std::move(destination), nullptr, -1);
}

void Graphics::Blit(std::shared_ptr<Texture> source, std::shared_ptr<Texture> destination,
                    std::shared_ptr<Material> material, int pass) {
    log().blits.push_back(BlitRecord{std::move(source), std::move(destination), std::move(material), pass});
}

std::shared_ptr<RenderTexture> RenderTexturePool::Get(int width, int height, int depth, RenderTextureFormat format) {
    auto texture = std::make_shared<RenderTexture>(width, height, depth, format);
    texture->temporary_ = true;
    held_.push_back(texture);
    ++created_;
    return texture;
}

void RenderTexturePool::Release(const std::shared_ptr<RenderTexture>& texture) {
    auto it = std::find(held_.begin(), held_.end(), texture);
    if (it != held_.end()) held_.erase(it);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBuffer,
                                                           RenderTextureFormat format) {
    return World::Current().Get<RenderTexturePool>().Get(width, height, depthBuffer, format);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (texture) World::Current().Get<RenderTexturePool>().Release(texture);
}

}  // namespace Engine
