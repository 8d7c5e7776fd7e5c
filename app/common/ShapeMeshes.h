#pragma once
// Two vector shapes for the out-game and battle screens: a quad and a triangle whose corners are
// set in the graphic's local units, drawn in the graphic's colour.
#include "app/common/UIMeshBuilder.h"
#include "engine/ui/Graphic.h"

namespace Ovani {

// The shapes' mesh step: the engine's rebuild calls PopulateMesh; Mesh() runs it now.
class ShapeGraphic : public Engine::Graphic {
public:
    virtual void PopulateMesh(VertexHelper& vh) const = 0;
    VertexHelper Mesh() const {
        VertexHelper vh;
        PopulateMesh(vh);
        return vh;
    }
};

class QuadMesh : public ShapeGraphic {
public:
    Engine::Vector2 vertex1{-50, 50};
    Engine::Vector2 vertex2{50, 50};
    Engine::Vector2 vertex3{50, -50};
    Engine::Vector2 vertex4{-50, -50};
    void PopulateMesh(VertexHelper& vh) const override;
};

class TriangleMesh : public ShapeGraphic {
public:
    Engine::Vector2 vertex1{0, 50};
    Engine::Vector2 vertex2{-50, -50};
    Engine::Vector2 vertex3{50, -50};
    void PopulateMesh(VertexHelper& vh) const override;
};

}  // namespace Ovani
