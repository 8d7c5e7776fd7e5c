#pragma once
// Render targets as records: size, depth bits, format, and what cameras did to them (renders,
// colour clears and the last clear colour), so tests can read what would have been drawn.
// Temporary ones come from a per-world pool that counts what is still held, so tests can see a
// leak. Release marks a texture released; it keeps its record.
#include <memory>
#include <vector>

#include "engine/core/RecycledFrames.h"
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
    bool IsCreated() const { return !released_; }
    void Release() { released_ = true; }

    int renderCount = 0;
    int clearCount = 0;
    Color lastClearColor = Color::clear();

    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBuffer = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::Default);
    // Releasing one that is not held is ignored.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

private:
    friend class RenderTexturePool;
    int depth_;
    RenderTextureFormat format_;
    bool temporary_ = false;
    bool released_ = false;
};

class RenderTexturePool {
public:
    std::shared_ptr<RenderTexture> Get(int width, int height, int depth, RenderTextureFormat format);
    void Release(const std::shared_ptr<RenderTexture>& texture);
    size_t heldCount() const { return held_.size(); }
    size_t createdCount() const { return created_; }

private:
    // On recycled storage, as the textures themselves are: a battle's first image effect then
    // takes the blocks the last battle's pool gave back instead of new ones.
    RecycledFrames::Vector<std::shared_ptr<RenderTexture>> held_;
    size_t created_ = 0;
};

}  // namespace Engine
