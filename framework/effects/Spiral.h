#pragma once
// A rising spiral ribbon (a helix of rectangular cross-section), a plotter that maps a fraction
// of a larger length onto it, and markers pinned onto it. The three sit on one object and find
// each other there.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"
#include "engine/math/Vector.h"

namespace Ovani {

struct SpiralPlacementModel {
    SpiralPlacementModel() = default;
    SpiralPlacementModel(const Engine::Vector3& p, const Engine::Vector3& a) : position(p), angle(a) {}
    Engine::Vector3 position;
    // The unit direction the marker's up axis takes.
    Engine::Vector3 angle;
};

class Spiral : public Engine::Component {
public:
    float radius = 5.0f;
    float width = 1.5f;
    float height = 0.5f;
    float length = 9.06f;
    int sides = 45;
    float offset = 2.0f;

    std::shared_ptr<Engine::Mesh> mesh;
    std::vector<Engine::Vector3> radiusSurfaceVertices;
    std::vector<Engine::Vector3> vertices;
    std::vector<int> triangles;

    SpiralPlacementModel GetPlacementAlongLength(float percent) const;

    void Awake() override;
    // The editor's hook for a changed setting.
    void OnValidate() { Refresh(); }

private:
    void Refresh();
    void BuildScaffold();
    void BuildTriangles();
    void UpdateMesh();
};

class SpiralPlotter : public Engine::Component {
public:
    float mappedLength = 4543000064.0f;
    float mappedSlice = 4543000064.0f;
    Engine::Ref<Spiral> spiral;

    SpiralPlacementModel GetSpiralPlacement(float percentOfLength) const;
    void UpdatePlotter();

    void Awake() override;
    void OnValidate() { UpdatePlotter(); }
    OVANI_REFS(SpiralPlotter, spiral)
};

struct SpiralPlotModel {
    SpiralPlotModel() = default;
    SpiralPlotModel(std::string l, float p, Engine::Ref<Engine::Transform> v)
        : label(std::move(l)), percent(p), visual(std::move(v)) {}
    std::string label;
    float percent = 0.5f;
    Engine::Ref<Engine::Transform> visual;
};

class SpiralPlot : public Engine::Component {
public:
    std::string label;
    std::vector<SpiralPlotModel> plots;
    Engine::Ref<SpiralPlotter> spiralPlotter;

    void UpdatePlot();

    void Awake() override;
    void OnValidate() { UpdatePlot(); }
    OVANI_REFS(SpiralPlot, spiralPlotter)
};

}  // namespace Ovani
