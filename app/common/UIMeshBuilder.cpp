/*
 * Makes flat UI vertices at z 0 and appends triangles and quads to the helper's lists.
 */
#include "app/common/UIMeshBuilder.h"

namespace Ovani {

UIVertex UIVertex::At(Engine::Vector2 position, Engine::Color32 color) {
    UIVertex v;
    v.position = {position.x, position.y, 0};
    v.color = color;
    return v;
}

void VertexHelper::AddTriangle(int i0, int i1, int i2) {
    indices_.push_back(i0);
    indices_.push_back(i1);
    indices_.push_back(i2);
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    // Taken before the corners go in: with 4 vertices present, the triangles are (4, 5, 6) and (6,
    // 7, 4).
    const int start = currentVertCount();
    for (const UIVertex& v : quad) AddVert(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

}  // namespace Ovani
