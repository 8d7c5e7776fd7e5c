#pragma once
// Mesh data as scripts build it: vertices, uvs, colours, triangles and normals. Nothing is drawn;
// tests read the arrays back and count the recalculations asked for.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Engine {

class Mesh : public Object {
public:
    explicit Mesh(std::string name = {}) : Object(std::move(name)) {}

    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    // The second texture-coordinate channel (a strip's scrolling pattern beside its base).
    std::vector<Vector2> uv2;
    std::vector<Color> colors;
    std::vector<int> triangles;
    std::vector<Vector3> normals;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void Clear() {
        vertices.clear();
        uv.clear();
        uv2.clear();
        colors.clear();
        triangles.clear();
        normals.clear();
        ++clearCount;
    }
    void SetVertices(const std::vector<Vector3>& v) { vertices = v; }
    void SetTriangles(const std::vector<int>& t) { triangles = t; }
    void SetUVs(const std::vector<Vector2>& u) { uv = u; }
    // Channel 0 is `uv`, channel 1 `uv2`; other channels do not exist.
    void SetUVs(int channel, const std::vector<Vector2>& u) {
        if (channel == 0) uv = u;
        else if (channel == 1) uv2 = u;
    }
    void SetColors(const std::vector<Color>& c) { colors = c; }
    // Area-weighted vertex normals of the triangles.
    void RecalculateNormals();
    void RecalculateBounds() { ++recalculateBoundsCount; }

    int clearCount = 0;
    int recalculateNormalsCount = 0;
    int recalculateBoundsCount = 0;
};

}  // namespace Engine
