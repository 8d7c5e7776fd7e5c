// The normal ball in a room of two worlds: the turn player's world flies and judges it, the
// other builds it from the creation event and follows.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/ObjectBaseController.h"
#include "engine/math/Half.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::BallBaseController;
using Ovani::ObjectState;

using Row = std::tuple<std::string, int32_t, int32_t, int32_t>;  // guid, object id, kind, state

std::vector<Row> Table(BattleSetup& battle) {
    return battle.Do([&] {
        std::vector<Row> rows;
        for (const auto& ref : battle.registry->lists()) {
            if (const Ovani::ObjectBaseController* o = ref.get()) {
                rows.emplace_back(o->guid().ToString(), static_cast<int32_t>(o->objectID),
                                  static_cast<int32_t>(o->objectTypeID),
                                  static_cast<int32_t>(o->stateMachine.GetCurrentState()));
            }
        }
        return rows;
    });
}

float HalfOf(float v) { return Engine::HalfBitsToFloat(Engine::FloatToHalfBits(v)); }

TEST(FieldBallRoom, TheOtherWorldBuildsAndFollowsTheBall) {
    BattleRoom room;
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] {
        return alice.director->CurrentState() == Ovani::GameStateID::Start &&
               bob.director->CurrentState() == Ovani::GameStateID::Start;
    }));
    EXPECT_TRUE(alice.Do([&] { return alice.director->IsMyTurn(); }));
    EXPECT_FALSE(bob.Do([&] { return bob.director->IsMyTurn(); }));
    alice.ForcePlay();
    bob.ForcePlay();

    const Vector3 start{0.1234f, 0.0f, -5.0101f};
    BallBaseController* ball = alice.EnterBall(start, 30.0f, 3000, 16.0f);
    ASSERT_NE(ball, nullptr);
    // The turn player's own ball is listed at once, at the pose every world gets.
    const Vector3 sent{HalfOf(start.x), HalfOf(start.y), HalfOf(start.z)};
    EXPECT_EQ(alice.Do([&] { return ball->transform()->position(); }), sent);
    const Engine::Guid guid = ball->guid();

    BallBaseController* other = nullptr;
    ASSERT_TRUE(room.Until([&] {
        other = dynamic_cast<BallBaseController*>(bob.registry->FindObject(guid));
        return other != nullptr;
    }, 10));
    EXPECT_EQ(other->objectID, Ovani::ObjectIDs::Ball_Normal);
    // Built exactly where the event put it, at the pose both worlds got.
    EXPECT_EQ(other->appearPosition, sent);
    EXPECT_EQ(ball->appearPosition, sent);
    EXPECT_EQ(other->guid(), guid);
    EXPECT_TRUE(other->sphereCollider.get() && other->sphereCollider->isTrigger);
    EXPECT_FALSE(ball->sphereCollider->isTrigger);
    EXPECT_FALSE(bob.Do([&] { return other->IsCheckCollision(); }));
    EXPECT_TRUE(alice.Do([&] { return ball->IsCheckCollision(); }));

    // Bob's world replays Alice's ball a fixed delay behind: the first gap between her samples
    // (a tenth of a second) plus the events' travel, about a fifth of a second at 16 units a second.
    float worst = 0.0f;
    for (int i = 0; i < 90; ++i) {
        room.Frames(1);
        const Vector3 a = alice.Do([&] { return ball->transform()->position(); });
        const Vector3 b = bob.Do([&] { return other->transform()->position(); });
        EXPECT_EQ(b.y, 0.0f);
        if (i > 15) worst = std::max(worst, Vector3::Distance(a, b));
    }
    EXPECT_LT(worst, 4.0f);
    // Only the turn player judged contacts: the wall effects came from its events, once each.
    const auto aliceWalls = alice.standIns->effects->Of(Ovani::EffectIDs::HitWall).size();
    EXPECT_GE(aliceWalls, 1u);
    EXPECT_EQ(bob.standIns->effects->Of(Ovani::EffectIDs::HitWall).size(), aliceWalls);
    EXPECT_EQ(Table(alice), Table(bob));

    // The turn player ends the ball: it dies on both, finishes, and leaves both tables.
    alice.Do([&] { ball->SetDead(); });
    ASSERT_TRUE(room.Until([&] { return bob.Do([&] { return other->IsState(ObjectState::Dead); }); }, 10));
    EXPECT_EQ(Table(alice), Table(bob));
    ASSERT_TRUE(room.Until([&] { return !alice.registry->FindObject(guid) && !bob.registry->FindObject(guid); }, 60));
    EXPECT_TRUE(Table(alice).empty());
    EXPECT_EQ(Table(alice), Table(bob));
    EXPECT_EQ(bob.balls->Count(), 0u);
}

}  // namespace
}  // namespace battle_test
