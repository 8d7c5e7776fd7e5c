#pragma once
// The vertex list a UI graphic builds its mesh into: vertices with position, colour, texture
// coordinates, normal and tangent, and triangles as index triples. Nothing is drawn; screens and
// tests read the lists.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Ovani {

struct UIVertex {
    Engine::Vector3 position{0, 0, 0};
    Engine::Color32 color{255, 255, 255, 255};
    Engine::Vector4 uv0{0, 0, 0, 0};
    Engine::Vector3 normal{0, 0, -1};
    Engine::Vector4 tangent{1, 0, 0, -1};
    // The defaults of a UI vertex, at a position with a colour.
    static UIVertex At(Engine::Vector2 position, Engine::Color32 color);
};

class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddTriangle(int i0, int i1, int i2);
    // Four corners in order and the two triangles (0, 1, 2) and (2, 3, 0) over them.
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int32_t>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int32_t> indices_;
};

}  // namespace Ovani
