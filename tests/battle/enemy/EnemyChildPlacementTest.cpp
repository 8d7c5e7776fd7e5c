// Where a parent's children are made: a daruma's stack, any parent's children, a cube's first.
#include "battle/enemy/EnemyChildPlacement.h"

#include <gtest/gtest.h>

namespace Ovani::Battle {
namespace {

Table::EnemyObjectChildIDInfo Child(Engine::Vector3 offset = {}, Engine::Vector3 rotation = {}) {
    Table::EnemyObjectChildIDInfo c;
    c.OffsetPosition = offset;
    c.OffsetRotation = rotation;
    return c;
}

TEST(EnemyChildPlacementTest, AThreeBodyDarumaRisesByThreeOffsetsAndStacksItsBodiesDownToItsFirstSpot) {
    const Engine::Vector3 offset(9.0f, 1.5f, 9.0f);  // only y counts
    EXPECT_EQ(DarumaHeadRaise(3, offset), Engine::Vector3(0.0f, 4.5f, 0.0f));
    const Engine::Vector3 spot(1.0f, 0.0f, 6.0f);
    const std::vector<Table::EnemyObjectChildIDInfo> children{
        Child(), Child(Engine::Vector3(0.25f, 0.0f, 0.0f), Engine::Vector3(0.0f, 10.0f, 0.0f)), Child()};
    std::vector<ChildPlacement> bodies;
    for (size_t k = 0; k < children.size(); ++k) {
        bodies.push_back(DarumaChildPlacement(spot, Engine::Vector3(0.0f, 180.0f, 0.0f), children, k, offset));
    }
    EXPECT_EQ(bodies[0].position, Engine::Vector3(1.0f, 3.0f, 6.0f));
    EXPECT_EQ(bodies[1].position, Engine::Vector3(1.25f, 1.5f, 6.0f));
    EXPECT_EQ(bodies[1].eulerAngles, Engine::Vector3(0.0f, 190.0f, 0.0f));
    EXPECT_EQ(bodies[2].position, spot);
}

TEST(EnemyChildPlacementTest, AnyParentsChildrenStandAtItAndACubeMakesOnlyItsFirstAtTheOffset) {
    const auto any = AnyChildPlacements(Engine::Vector3(2.0f, 0.0f, 3.0f), Engine::Vector3(0.0f, 90.0f, 0.0f),
                                        {Child(Engine::Vector3(5.0f, 5.0f, 5.0f)), Child()});
    ASSERT_EQ(any.size(), 2u);
    EXPECT_EQ(any[0].position, Engine::Vector3(2.0f, 0.0f, 3.0f)) << "the entry's offsets are not used";
    EXPECT_EQ(any[1].eulerAngles, Engine::Vector3(0.0f, 90.0f, 0.0f));
    const auto cube = CubeChildPlacements(Engine::Vector3(), {Child(Engine::Vector3(1.0f, 0.0f, 0.0f)), Child()},
                                          Engine::Vector3(0.0f, 0.0f, 7.0f));
    ASSERT_EQ(cube.size(), 1u);
    EXPECT_EQ(cube[0].position, Engine::Vector3(1.0f, 0.0f, 7.0f));
    EXPECT_TRUE(CubeChildPlacements(Engine::Vector3(), {}, Engine::Vector3()).empty());
}

}  // namespace
}  // namespace Ovani::Battle
