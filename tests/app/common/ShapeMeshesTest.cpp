/*
 * Checks the vertices and indices that the quad and triangle graphics put into a mesh, both
 * through PopulateMesh on a given helper and through Mesh, which returns a new one.
 */
#include <gtest/gtest.h>

#include "app/common/ShapeMeshes.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

using namespace Engine;
using namespace Ovani;

namespace {

// The scope is declared after the world it refers to, so it is built later and destroyed first.
class ShapeMeshesTest : public ::testing::Test {
protected:
    ShapeMeshesTest() : scope_(world_) {}
    World world_;
    World::Scope scope_;
};

void ExpectDefaults(const UIVertex& v, Color32 colour) {
    EXPECT_EQ(v.color, colour);
    EXPECT_EQ(v.position.z, 0.0f);
    EXPECT_EQ(v.uv0, Vector4(0, 0, 0, 0));
    EXPECT_EQ(v.normal, Vector3(0, 0, -1));
    EXPECT_EQ(v.tangent, Vector4(1, 0, 0, -1));
}

TEST_F(ShapeMeshesTest, QuadAndTriangleLayOutTheirCornersInOrderInTheGraphicsColour) {
    SceneObject* node = SceneObject::CreateUI(world_.Get<SceneManager>().GetActiveScene(), "Shapes");
    auto* quad = node->AddComponent<QuadMesh>();
    // The half alpha becomes 128, as 0.5 * 255 = 127.5 is rounded up.
    quad->set_color(Color(1, 0, 0, 0.5f));
    VertexHelper vh;
    vh.AddVert(UIVertex{});  // a rebuild starts from an empty mesh
    quad->PopulateMesh(vh);
    ASSERT_EQ(vh.currentVertCount(), 4);
    const Vector2 quadCorners[] = {{-50, 50}, {50, 50}, {50, -50}, {-50, -50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vh.vertices()[i].position, Vector3(quadCorners[i].x, quadCorners[i].y, 0));
        ExpectDefaults(vh.vertices()[i], Color32(255, 0, 0, 128));
    }
    // The two triangles share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(vh.indices(), (std::vector<int32_t>{0, 1, 2, 2, 3, 0}));

    auto* tri = node->CreateChild("Tri")->AddComponent<TriangleMesh>();
    // Only the first corner is changed, so the other two show the defaults.
    tri->vertex1 = {0, 80};
    const VertexHelper t = tri->Mesh();
    ASSERT_EQ(t.currentVertCount(), 3);
    const Vector2 triCorners[] = {{0, 80}, {-50, -50}, {50, -50}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.vertices()[i].position, Vector3(triCorners[i].x, triCorners[i].y, 0));
        ExpectDefaults(t.vertices()[i], Color32(255, 255, 255, 255));
    }
    EXPECT_EQ(t.indices(), (std::vector<int32_t>{0, 1, 2}));
}

}  // namespace
