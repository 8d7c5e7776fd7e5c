#include "engine/render/Graphics.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/core/World.h"

namespace Engine {

GraphicsLog& Graphics::log() { return World::Current().Get<GraphicsLog>(); }

void Graphics::Blit(std::shared_ptr<Texture> source, std::shared_ptr<Texture> destination) {
    Blit(std::move(source), std::move(destination), nullptr, -1);
}

void Graphics::Blit(std::shared_ptr<Texture> source, std::shared_ptr<Texture> destination,
                    std::shared_ptr<Material> material, int pass) {
    GraphicsLog& record = log();
    if (!record.recording()) return;
    record.blits.push_back(BlitRecord{std::move(source), std::move(destination), std::move(material), pass});
}

namespace {

// The temporaries given back and not yet handed out again, oldest first, at most kKept: one is
// handed out again, its record cleared, to the next request of its size, depth and format (as a
// renderer reuses its temporary targets), so that a camera drawing through an image effect every
// frame makes no new texture each frame. A service of the world beside its pool.
struct RenderTextureSpares {
    static constexpr size_t kKept = 8;
    RecycledFrames::Vector<std::shared_ptr<RenderTexture>> free;
};

}  // namespace

std::shared_ptr<RenderTexture> RenderTexturePool::Get(int width, int height, int depth, RenderTextureFormat format) {
    auto& spares = World::Current().Get<RenderTextureSpares>().free;
    // The newest given back of that kind first: it is the likeliest to be drawn over again.
    for (size_t i = spares.size(); i-- > 0;) {
        RenderTexture& t = *spares[i];
        if (t.width() != width || t.height() != height || t.depth_ != depth || t.format_ != format) continue;
        if (t.isDestroying() || !t.isAlive()) continue;
        std::shared_ptr<RenderTexture> texture = std::move(spares[i]);
        spares.erase(spares.begin() + static_cast<std::ptrdiff_t>(i));
        // Handed out as a new one would be: nothing of its last use shows.
        texture->set_name({});
        texture->enableRandomWrite = false;
        texture->renderCount = 0;
        texture->clearCount = 0;
        texture->lastClearColor = Color::clear();
        texture->released_ = false;
        held_.push_back(texture);
        return texture;
    }
    auto texture = std::allocate_shared<RenderTexture>(RecycledFrames::Allocator<RenderTexture>{}, width, height, depth, format);
    texture->temporary_ = true;
    held_.push_back(texture);
    ++created_;
    return texture;
}

void RenderTexturePool::Release(const std::shared_ptr<RenderTexture>& texture) {
    auto it = std::find(held_.begin(), held_.end(), texture);
    if (it == held_.end()) return;
    std::shared_ptr<RenderTexture> given = std::move(*it);
    held_.erase(it);
    auto& spares = World::Current().Get<RenderTextureSpares>().free;
    if (spares.size() >= RenderTextureSpares::kKept) spares.erase(spares.begin());
    spares.push_back(std::move(given));
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBuffer,
                                                           RenderTextureFormat format) {
    return World::Current().Get<RenderTexturePool>().Get(width, height, depthBuffer, format);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (texture) World::Current().Get<RenderTexturePool>().Release(texture);
}

}  // namespace Engine
