#pragma once
// Render targets as records: size, depth bits, format. Temporary ones come from a per-world pool
// that counts what is still held, so tests can see a leak.
#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"

namespace Engine {

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, DefaultHDR = 9 };

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default)
        : Texture(width, height), depth_(depth), format_(format) {}

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    bool enableRandomWrite = false;
    bool isTemporary() const { return temporary_; }

    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBuffer = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::Default);
    // Releasing one that is not held is ignored.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

private:
    friend class RenderTexturePool;
    int depth_;
    RenderTextureFormat format_;
    bool temporary_ = false;
};

class RenderTexturePool {
public:
    std::shared_ptr<RenderTexture> Get(int width, int height, int depth, RenderTextureFormat format);
    void Release(const std::shared_ptr<RenderTexture>& texture);
    size_t heldCount() const { return held_.size(); }
    size_t createdCount() const { return created_; }

private:
    std::vector<std::shared_ptr<RenderTexture>> held_;
    size_t created_ = 0;
};

}  // namespace Engine
