/*
 * Builds each shape afresh from its corner fields and the graphic's colour, clearing the helper
 * first so that repeated calls do not pile up vertices.
 */
#include "app/common/ShapeMeshes.h"

namespace Ovani {

void QuadMesh::PopulateMesh(VertexHelper& vh) const {
    vh.Clear();
    const Engine::Color32 c = color();
    const UIVertex quad[4] = {UIVertex::At(vertex1, c), UIVertex::At(vertex2, c), UIVertex::At(vertex3, c),
                              UIVertex::At(vertex4, c)};
    vh.AddUIVertexQuad(quad);
}

void TriangleMesh::PopulateMesh(VertexHelper& vh) const {
    vh.Clear();
    const Engine::Color32 c = color();
    vh.AddVert(UIVertex::At(vertex1, c));
    vh.AddVert(UIVertex::At(vertex2, c));
    vh.AddVert(UIVertex::At(vertex3, c));
    // The indices can be fixed because the helper was just cleared.
    vh.AddTriangle(0, 1, 2);
}

}  // namespace Ovani
