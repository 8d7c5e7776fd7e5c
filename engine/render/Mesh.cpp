/*
 * Rebuilds a mesh's vertex normals by summing face normals over its triangles.
 */
#include "engine/render/Mesh.h"

namespace Engine {

void Mesh::RecalculateNormals() {
    ++recalculateNormalsCount;
    normals.assign(vertices.size(), Vector3::zero());
    const int n = static_cast<int>(vertices.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // A triangle with any index out of range adds nothing.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        // Left unnormalized: its length is twice the triangle's area, which gives the weighting.
        const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& v : normals) v = v.normalized();
}

}  // namespace Engine
