/*
 * Builds the ribbon as rings of four vertices, joins the rings with triangles, and places markers
 * by looking up points on those rings. Refresh runs the stages in a fixed order, since each reads
 * the arrays of the one before, and then tells the plotter, which tells its plots. A marker's
 * fraction passes through the plotter's slice mapping before it reaches the ribbon. All three
 * Awake methods end in an update, so the markers settle whichever component wakes first.
 */
#include "framework/effects/Spiral.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

using Engine::Vector3;

void Spiral::Awake() {
    if (!GetComponent<Engine::MeshRenderer>()) sceneObject()->AddComponent<Engine::MeshRenderer>();
    auto* filter = GetComponent<Engine::MeshFilter>();
    if (!filter) filter = sceneObject()->AddComponent<Engine::MeshFilter>();
    // A mesh of its own, so rebuilding does not write into one that was already on the filter.
    mesh = std::make_shared<Engine::Mesh>("Spiral");
    filter->mesh = mesh;
    Refresh();
}

void Spiral::Refresh() {
    BuildScaffold();
    BuildTriangles();
    UpdateMesh();
}

void Spiral::BuildScaffold() {
    if (sides <= 0) {
        // The ring angle is 2π / sides: no sides, no ribbon.
        Engine::Debug::LogWarning("Spiral: sides must be at least 1; the ribbon is left empty");
        radiusSurfaceVertices.clear();
        vertices.clear();
        return;
    }
    // One turn takes sides rings, and length scales the count: 9.06 * 47 = 425.82 gives 426 rings,
    // about 9.5 turns at 45 sides. A negative length gives none.
    const int rings = std::max(0, Engine::Mathf::CeilToInt(length * static_cast<float>(sides + 2)));
    radiusSurfaceVertices.assign(static_cast<size_t>(rings), Vector3::zero());
    vertices.assign(static_cast<size_t>(rings) * 4, Vector3::zero());
    // Half the width lies on each side of radius: radius 5 and width 1.5 put the edges at 4.25 and
    // 5.75.
    const float w = width / 2.0f;
    float h = 0.0f;
    for (int j = 0; j < rings; ++j) {
        const float theta = (static_cast<float>(j) * Engine::Mathf::PI * 2.0f) / static_cast<float>(sides);
        const Vector3 d(std::cos(theta), 0.0f, std::sin(theta));
        radiusSurfaceVertices[j] = d * radius + Vector3(0, h, 0);
        // The order in a ring is inner top, outer top, inner bottom, outer bottom. BuildTriangles
        // and the placement lookup rely on it.
        vertices[4 * j + 0] = d * (radius - w) + Vector3(0, h, 0);
        vertices[4 * j + 1] = d * (w + radius) + Vector3(0, h, 0);
        vertices[4 * j + 2] = d * (radius - w) + Vector3(0, h - height, 0);
        vertices[4 * j + 3] = d * (w + radius) + Vector3(0, h - height, 0);
        // offset is the rise per full turn: 2 over 45 sides adds about 0.044 per ring.
        h += offset / static_cast<float>(sides);
    }
}

void Spiral::BuildTriangles() {
    const int rings = static_cast<int>(radiusSurfaceVertices.size());
    // The calls below write 24 * rings - 12 indices: 6 for each cap and 24 for each joined pair of
    // rings. The remaining entries stay 0 and form triangles of no area.
    triangles.assign(rings > 0 ? static_cast<size_t>(24 * rings + 12) : 0, 0);
    if (rings < 1) return;
    size_t at = 0;
    auto tri = [&](int a, int b, int c) {
        triangles[at++] = a;
        triangles[at++] = b;
        triangles[at++] = c;
    };
    // Start cap, on the four vertices of the first ring.
    tri(2, 0, 1);
    tri(2, 1, 3);
    // Every ring is joined to the next, the last one included, and the end cap sits on the last
    // ring, so the ribbon is closed at both ends.
    int v = 0;
    for (int j = 1; j < rings; ++j) {
        tri(v, v + 4, v + 5), tri(v, v + 5, v + 1);          // top
        tri(v + 1, v + 5, v + 7), tri(v + 1, v + 7, v + 3);  // outer side
        tri(v + 3, v + 7, v + 6), tri(v + 3, v + 6, v + 2);  // bottom
        tri(v + 2, v + 6, v + 4), tri(v + 2, v + 4, v);      // inner side
        v += 4;
    }
    tri(v + 1, v, v + 2);
    tri(v + 1, v + 2, v + 3);
}

void Spiral::UpdateMesh() {
    // mesh is null until Awake, and OnValidate may come earlier; the arrays are then built but not
    // uploaded.
    if (mesh) {
        // Cleared first so that old indices never refer to a shorter new vertex list.
        mesh->Clear();
        mesh->SetVertices(vertices);
        mesh->SetTriangles(triangles);
        mesh->RecalculateNormals();
    }
    // Last, because placements are read from the rebuilt vertices.
    if (auto* plotter = GetComponent<SpiralPlotter>()) plotter->UpdatePlotter();
}

SpiralPlacementModel Spiral::GetPlacementAlongLength(float percent) const {
    const int M = static_cast<int>(vertices.size());
    // Four vertices make a single ring, and the normal needs a following one.
    if (M < 5) return SpiralPlacementModel(Vector3::zero(), Vector3::zero());  // no ribbon built
    int k = Engine::Mathf::RoundToInt(static_cast<float>(M) * percent);
    // k + 4 is read below, so M - 5 is the last valid start. With 1704 vertices, 0.5 gives k = 852
    // on ring 213, and 1 is held at 1699 on ring 424.
    k = std::clamp(k, 0, M - 5);
    const Vector3 n =
        Vector3::Cross(vertices[k + 1] - vertices[k], vertices[k + 1] - vertices[k + 4]).normalized();
    return SpiralPlacementModel(radiusSurfaceVertices[k / 4], n);
}

void SpiralPlotter::Awake() {
    spiral = GetComponent<Spiral>();
    UpdatePlotter();
}

SpiralPlacementModel SpiralPlotter::GetSpiralPlacement(float q) const {
    const float L = mappedLength;
    const float S = mappedSlice;
    if (S <= 0.0f) {
        // A slice of no length is a point at the end of the mapped length.
        Engine::Debug::LogWarning("SpiralPlotter: mappedSlice must be above 0; markers go to the ends");
        const float end = (L * q < L) ? 0.0f : 1.0f;
        if (const Spiral* s = spiral.get()) return s->GetPlacementAlongLength(end);
        return SpiralPlacementModel(Vector3::one(), Vector3::one());
    }
    // The ribbon stands for the last S units of L; anything earlier sits at its start. With L =
    // 100 and S = 20, q = 0.5 gives 0 and q = 0.9 gives (90 - 80) / 20 = 0.5.
    const float fraction = (L * q < L - S) ? 0.0f : (L * q - (L - S)) / S;
    if (const Spiral* s = spiral.get()) return s->GetPlacementAlongLength(fraction);
    return SpiralPlacementModel(Vector3::one(), Vector3::one());
}

void SpiralPlotter::UpdatePlotter() {
    for (SpiralPlot* plot : GetComponents<SpiralPlot>()) plot->UpdatePlot();
}

void SpiralPlot::Awake() {
    spiralPlotter = GetComponent<SpiralPlotter>();
    UpdatePlot();
}

void SpiralPlot::UpdatePlot() {
    const SpiralPlotter* plotter = spiralPlotter.get();
    // Null until this component's Awake has found the plotter, though the plotter may already call
    // in before that.
    if (!plotter) return;
    for (const SpiralPlotModel& plot : plots) {
        Engine::Transform* visual = plot.visual.get();
        if (!visual) continue;
        const SpiralPlacementModel placement = plotter->GetSpiralPlacement(plot.percent);
        visual->set_position(placement.position);
        visual->set_up(placement.angle);
    }
}

}  // namespace Ovani
