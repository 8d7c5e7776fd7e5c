// Where a parent's children are made: a daruma's stack, any parent's children, a cube's faces;
// and, in battles built the shipping way, the children a golem and a daruma make.
#include "battle/enemy/EnemyChildPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/InGameDataManager.h"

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

// Any other parent's children stand where it stands, turned as it is, whatever offsets they
// carry (the parent's kind takes them to their places); a cube's stand off the cube itself.
TEST(EnemyChildPlacementTest, AnyParentsChildrenStandAtItAndACubesStandOffTheCube) {
    const Engine::Vector3 parent(2.0f, 0.0f, 3.0f), euler(0.0f, 90.0f, 0.0f);
    const ChildPlacement any = AnyChildPlacement(parent, euler);
    EXPECT_EQ(any.position, parent);
    EXPECT_EQ(any.eulerAngles, euler);
    const ChildPlacement face =
        CubeChildPlacement(parent, euler, Child(Engine::Vector3(1.0f, 0.0f, 0.0f), Engine::Vector3(0.0f, 0.0f, 5.0f)),
                           Engine::Vector3(0.0f, 0.0f, 7.0f));
    EXPECT_EQ(face.position, Engine::Vector3(3.0f, 0.0f, 10.0f)) << "off the cube, not at the offset as a world place";
    EXPECT_EQ(face.eulerAngles, Engine::Vector3(0.0f, 90.0f, 5.0f));
}

// The gallery's golem (a parent of any kind) makes its two hands where it stands, turned as it is;
// the gallery's daruma makes its three bodies turned as its head, under it.
TEST(EnemyChildPlacementBattle, AGolemsHandsAreMadeAtItAndADarumasBodiesTurnedAsItsHead) {
    const struct {
        uint32_t quest, wave;
        size_t children;
        bool atParent;
    } cases[] = {{9007, 101001, 2, true}, {9000, battle_test::kGalleryDarumaWave, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        battle_test::BattleWorld battle;
        battle_test::UseGalleryQuest(battle, c.quest, {c.wave});
        battle.Start();
        struct Made {
            Engine::Vector3 position, parentPosition;
            Engine::Quaternion rotation, parentRotation;
        };
        std::vector<Made> made;
        bool hooked = false;
        battle_test::StepUntil(battle.world(), [&] {
            auto* enemies = EnemyManager::Of(battle.world());
            if (enemies && !hooked) {
                hooked = true;
                enemies->OnEnemyCreated += [&](const EnemyBaseController& e) {
                    const auto* parent = dynamic_cast<const EnemyBaseController*>(e.parentObject.get());
                    if (parent) made.push_back({e.appearPosition, parent->appearPosition, e.appearRotation, parent->appearRotation});
                };
            }
            return made.size() == c.children;
        }, 600);
        battle.Do([] { InGameDataManager::Instance().Dispose(); });
        ASSERT_EQ(made.size(), c.children);
        for (const Made& m : made) {
            EXPECT_TRUE(m.rotation == m.parentRotation) << "made turned as its parent";
            if (c.atParent) {
                EXPECT_EQ(m.position, m.parentPosition);
            } else {
                EXPECT_LT(m.position.y, m.parentPosition.y) << "under the head";
            }
        }
    }
}

}  // namespace
}  // namespace Ovani::Battle
