#pragma once
// Renderers as logic sees them: an enabled flag (a disabled renderer hides its object), its
// materials, and the few settings scripts change (trail widths, line points, shadows, the baked
// lightmap assignment). Nothing is drawn.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/scene/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/math/Vector.h"
#include "engine/core/World.h"

namespace Engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
public:
    Renderer() = default;
    // A copied renderer shares the materials until it asks for its own.
    Renderer(const Renderer& other);

    // The renderer's own copy, made from the shared material on first use, so that changing it
    // changes this renderer only.
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<Material> m);
    std::shared_ptr<Material> sharedMaterial() const { return shared_.empty() ? nullptr : shared_[0]; }
    void set_sharedMaterial(std::shared_ptr<Material> m);
    using Materials = RecycledFrames::Vector<std::shared_ptr<Material>>;
    const Materials& materials();
    const Materials& sharedMaterials() const { return shared_; }
    void set_sharedMaterials(std::vector<std::shared_ptr<Material>> m);

    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
    // One colour of the renderer's block set in place: what GetPropertyBlock, SetColor and
    // SetPropertyBlock do together, without the two copies of the block (a colour set every
    // frame of a flash makes its entry once, with the renderer).
    void SetPropertyBlockColor(const std::string& name, const Color& value) { propertyBlock_.SetColor(name, value); }

    int sortingOrder = 0;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    // Which baked lightmap (an index into LightmapSettings) and which part of it: xy scale, zw
    // offset. -1: none.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};


private:
    // On kept blocks: each battle's bodies are new renderers, each given its material.
    Materials shared_;
    RecycledFrames::Vector<bool> instanced_;
    MaterialPropertyBlock propertyBlock_;
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
};

// Skinning is not computed; the renderer keeps its mesh for logic that reads it.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
};

class ParticleSystemRenderer : public Renderer {
public:
};

class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    bool emitting = true;
    // Its colour along its length (a resource recolours it by attribute).
    Gradient colorGradient;
    void Clear() { ++clearCount; }
    int clearCount = 0;
};

class LineRenderer : public Renderer {
public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool loop = false;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void set_positionCount(int n) { positions_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    void SetPosition(int index, const Vector3& p) {
        if (index >= 0 && index < positionCount()) positions_[index] = p;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions_[index] : Vector3::zero();
    }
    void SetPositions(const std::vector<Vector3>& p) { positions_ = p; }
    const std::vector<Vector3>& positions() const { return positions_; }

private:
    std::vector<Vector3> positions_;
};

// One baked lightmap: its colour and, when baked directionally, its direction texture.
struct LightmapData {
    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
};

// The lightmaps of the loaded scenes, which renderers name by lightmapIndex; one set per world.
class LightmapState {
public:
    std::vector<LightmapData> lightmaps;
};

struct LightmapSettings {
    static const std::vector<LightmapData>& lightmaps() { return World::Current().Get<LightmapState>().lightmaps; }
    static void set_lightmaps(std::vector<LightmapData> maps) {
        World::Current().Get<LightmapState>().lightmaps = std::move(maps);
    }
};

}  // namespace Engine
