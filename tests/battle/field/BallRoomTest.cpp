// The normal ball in a room of two worlds: the turn player's world flies and judges it, the
// other builds it from the creation event and follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/standin/TurnPresentationStandIn.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/math/Half.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkEvents.h"
#include "net/room/AppNetworkManager.h"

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
            // The stage mascot that the start made stands off the field throughout.
            if (const Ovani::ObjectBaseController* o = ref.get(); o && o->objectTypeID != Ovani::ObjectTypeID::EventCharacter) {
                rows.emplace_back(o->guid().ToString(), static_cast<int32_t>(o->objectID),
                                  static_cast<int32_t>(o->objectTypeID),
                                  static_cast<int32_t>(o->stateMachine.GetCurrentState()));
            }
        }
        return rows;
    });
}

// Both worlds in play, Alice with one normal ball flying and Bob with his copy built from her
// creation event.
class FieldBallRoom : public ::testing::Test {
protected:
    void StartWithBall(int32_t life = 3000, float speed = 16.0f) {
        room.Start();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(room.Until([&] {
            return alice.director->CurrentState() == Ovani::GameStateID::Start &&
                   bob.director->CurrentState() == Ovani::GameStateID::Start;
        }));
        alice.ForcePlay();
        bob.ForcePlay();
        ball = alice.EnterBall(start, 30.0f, life, speed);
        ASSERT_NE(ball, nullptr);
        enteredAt = alice.Do([&] { return ball->transform()->position(); });
        guid = ball->guid();
        ASSERT_TRUE(room.Until([&] {
            other = dynamic_cast<BallBaseController*>(bob.registry->FindObject(guid));
            return other != nullptr;
        }, 10));
    }

    const Vector3 start{0.1234f, 0.0f, -5.0101f};
    BattleRoom room;
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    BallBaseController* ball = nullptr;
    BallBaseController* other = nullptr;
    Vector3 enteredAt;
    Engine::Guid guid;
};

TEST_F(FieldBallRoom, TheOtherWorldBuildsAndFollowsTheBall) {
    StartWithBall();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(alice.Do([&] { return alice.director->IsMyTurn(); }));
    EXPECT_FALSE(bob.Do([&] { return bob.director->IsMyTurn(); }));
    // The turn player's own ball is listed at once, at the pose every world gets.
    const Vector3 sent = Engine::HalfRounded(start);
    EXPECT_EQ(enteredAt, sent);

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

// Stands in for the hit-stop handler of the world that sent the change: the sender must never
// get its own change back, or its object would stop twice as long.
struct NeverEchoed final : Ovani::AppNetworkRaiseEventBase {
    int received = 0;
    void OnRaiseEventBytes(Ovani::AppNetworkEventCode, std::span<const uint8_t>, const std::string&) override { ++received; }
    void OnRaiseEventObject(Ovani::AppNetworkEventCode, const void*, std::type_index, const std::string&) override {
        ++received;
    }
};

// A hit stop set on the turn player's object goes to the other world as the change it made, so
// the copy stops for as many physics steps though the change lands there frames later; a later
// change that shortens or lengthens a running stop does the same. Alice sets them inside a
// physics step, as contacts do. Each stop lasts a whole number of steps and a half, so
// rounding never moves the last step held.
TEST_F(FieldBallRoom, AHitStopHoldsTheOtherWorldsCopyForTheSameSteps) {
    StartWithBall(20000, 2.0f);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto echo = std::make_shared<NeverEchoed>();
    alice.Do([&] {
        auto& executor = Ovani::AppNetworkManager::Current().EventExecutor();
        executor.Remove(Ovani::AppNetworkEventCode::HitStopTime);
        executor.Add(Ovani::AppNetworkEventCode::HitStopTime, echo);
    });
    const auto steps = [](float n) { return (n + 0.5f) / 60.0f; };
    struct Case {
        const char* what;
        float first;
        int laterStep;  // -1: no second change
        float later;
        int held;  // physics steps the turn player's object holds
    };
    const Case cases[] = {
        {"one stop", steps(15), -1, 0.0f, 16},
        {"shortened", steps(27), 6, steps(9), 16},
        {"lengthened", steps(9), 2, steps(21), 24},
        {"cut to half a step", steps(27), 2, steps(0), 3},
    };
    for (const Case& c : cases) {
        room.Frames(3);
        ASSERT_FALSE(alice.Do([&] { return ball->IsHitStop(); })) << c.what;
        ASSERT_FALSE(bob.Do([&] { return other->IsHitStop(); })) << c.what;
        // Each world samples its object as a physics step begins; Alice changes hers once her
        // objects have taken a step.
        std::vector<int> held[2];
        int step[2] = {0, 0};
        Vector3 stoppedAt;
        std::vector<std::pair<BattleSetup*, Engine::PlayerLoop::HandlerId>> handlers;
        for (int w = 0; w < 2; ++w) {
            BattleSetup& battle = w == 0 ? alice : bob;
            BallBaseController* b = w == 0 ? ball : other;
            auto& loop = battle.Do([&]() -> Engine::PlayerLoop& { return battle.world().Get<Engine::PlayerLoop>(); });
            handlers.emplace_back(&battle, loop.AddHandler(Engine::LoopPhase::FixedUpdate, [&, w, b] {
                if (b->IsHitStop()) {
                    held[w].push_back(step[w]);
                    if (w == 0) {
                        EXPECT_EQ(b->transform()->position(), stoppedAt) << c.what << " step " << step[w];
                    }
                }
            }, Engine::LoopRank::ObjectPasses - 10));
            handlers.emplace_back(&battle, loop.AddHandler(Engine::LoopPhase::FixedContinuations, [&, w, b] {
                if (w == 0 && step[0] == 0) {
                    b->SetHitStop(c.first);
                    stoppedAt = b->transform()->position();
                }
                if (w == 0 && step[0] == c.laterStep) b->SetHitStop(c.later);
                ++step[w];
            }));
        }
        room.Frames(20);
        for (auto& [battle, id] : handlers) {
            BattleSetup* const target = battle;  // a lambda captures variables, not bindings
            const auto handlerId = id;
            battle->Do([&] { target->world().Get<Engine::PlayerLoop>().RemoveHandler(handlerId); });
        }
        EXPECT_EQ(static_cast<int>(held[0].size()), c.held) << c.what;
        EXPECT_EQ(held[1].size(), held[0].size()) << c.what;
        for (const auto& h : held) {
            // One unbroken stop each, the copy's from the step after the change lands.
            ASSERT_FALSE(h.empty()) << c.what;
            EXPECT_EQ(h.back() - h.front() + 1, static_cast<int>(h.size())) << c.what;
        }
        EXPECT_GT(held[1].front(), held[0].front()) << c.what;
    }
    EXPECT_EQ(echo->received, 0);
    EXPECT_EQ(Table(alice), Table(bob));
}

// A hit that stops the turn player's ball shakes the other clients' cameras as their copies take
// its stop; a course change without a stop shakes nothing.
TEST_F(FieldBallRoom, AHitsStopShakesTheOtherWorldsCamera) {
    StartWithBall(20000, 2.0f);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto shakes = [](BattleSetup& battle) {
        return battle.Do([&] {
            const auto& calls = battle.standIns->turnPresentation->calls;
            return std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("ShakeGameCamera("); });
        });
    };
    const long before = shakes(alice);
    alice.Do([&] { ball->SendBallInfo(false, 0.0f, false, false); });
    room.Frames(3);
    EXPECT_EQ(shakes(bob), 0);
    alice.Do([&] { ball->SendBallInfo(true, 0.2f, false, true); });
    room.Frames(3);
    EXPECT_TRUE(bob.Do([&] { return other->IsHitStop(); }));
    EXPECT_EQ(shakes(bob), 1);
    EXPECT_EQ(shakes(alice), before) << "the sender's contact shakes its own camera, not its event";
}

// Piercing in two worlds: each use of the count and the clear that ends it go to both through
// the turn player's events, so the copies count alike and stop piercing together, with no entry
// left in either ball manager. The watcher's own clear sends nothing.
TEST_F(FieldBallRoom, PiercingCountsAndEndsAlikeInBothWorlds) {
    StartWithBall(20000, 0.0f);  // resting: nothing but the events touches the count
    BallBaseController* copies[2] = {ball, other};
    BattleSetup* worlds[2] = {&alice, &bob};
    auto expect = [&](int32_t left, bool piercing, const char* what) {
        for (int i = 0; i < 2; ++i) {
            BattleSetup& s = *worlds[i];
            EXPECT_EQ(copies[i]->TransfixCounter(), left) << what << " " << i;
            EXPECT_EQ(s.Do([&] { return copies[i]->RemainingTransfixCount(); }), left) << what << " " << i;
            EXPECT_EQ(copies[i]->IsForceTransfix(), piercing) << what << " " << i;
            EXPECT_EQ(s.Do([&] { return s.balls->registers.GetTransfixCountNum(); }), piercing ? 1 : 0) << what << " " << i;
        }
    };
    // The launch starts it on every client.
    for (int i = 0; i < 2; ++i) {
        worlds[i]->Do([&] {
            worlds[i]->balls->transfixCount = 3;
            copies[i]->InitTransfix();
        });
    }
    alice.Do([&] { ball->DecTransfixCounter(); });
    room.Frames(3);
    expect(2, true, "after a hit");

    bob.Do([&] { other->ClearTransfixCounter(); });
    room.Frames(3);
    expect(2, true, "the watcher cannot clear it");
    alice.Do([&] { ball->ClearTransfixCounter(); });
    room.Frames(3);
    expect(0, false, "cleared");
    // A hit after the clear counts nothing anywhere.
    alice.Do([&] { ball->DecTransfixCounter(); });
    room.Frames(3);
    expect(0, false, "a hit after the clear");
}

// A warp's exit heading is the turn player's hole's, sent with the warp: Bob's copy of the hole
// pointing elsewhere (as a heading drawn on each client would) turns his ball no differently.
TEST_F(FieldBallRoom, AWarpLeavesAtTheSendersExitHeadingInBothWorlds) {
    StartWithBall(20000, 16.0f);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const Vector3 heading = alice.Do([&] { return ball->forward(); });
    const Vector3 at = enteredAt + heading * 2.0f;
    const Engine::Guid hole = alice.Do([&] {
        alice.registry->Entry(Ovani::ObjectIDs::Obstacle_WarpHole, Ovani::ObjectTypeID::Placement, at, {0, 0, 0}, 0,
                              std::nullopt);
        return alice.registry->lists().back()->guid();
    });
    Ovani::ObjectBaseController* bobsHole = nullptr;
    ASSERT_TRUE(room.Until([&] { return (bobsHole = bob.registry->FindObject(hole)) != nullptr; }, 10));
    bob.Do([&] { bobsHole->transform()->set_eulerAngles({0, 90, 0}); });
    const auto yaw = [](BattleSetup& s, BallBaseController* b) {
        return s.Do([&] { return std::fmod(b->transform()->eulerAngles().y + 360.0f, 360.0f); });
    };
    ASSERT_TRUE(room.Until([&] {
        return ball->ballWarpStatusID == BallBaseController::BallWarpStatusID::BallWait &&
               other->ballWarpStatusID == BallBaseController::BallWarpStatusID::BallWait;
    }, 60));
    const auto apart = [](float x, float y) { return std::fabs(std::fmod(x - y + 540.0f, 360.0f) - 180.0f); };
    EXPECT_LT(apart(yaw(alice, ball), 0.0f), 1e-3f) << "Alice's hole faces +z";
    EXPECT_LT(apart(yaw(bob, other), yaw(alice, ball)), 1e-3f);
}

// Bob's copy of Alice's ball counts its life down at Bob's own pace, so how far it has sunk
// when her word ends it depends on how many frames his client was held. When the turn passes to
// Bob and his pool hands that copy out again as his own ball, its path must not carry that
// depth: the same events give the same flight however long he was held.
std::vector<Vector3> BobsNextBallAfterHolding(int32_t life, int heldFrames, float& copySinkRate) {
    BattleRoom room;
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    std::vector<Vector3> path;
    room.Start();
    if (::testing::Test::HasFatalFailure()) return path;
    EXPECT_TRUE(room.Until([&] {
        return alice.director->CurrentState() == Ovani::GameStateID::Start &&
               bob.director->CurrentState() == Ovani::GameStateID::Start;
    }));
    alice.ForcePlay();
    bob.ForcePlay();
    BallBaseController* ball = alice.EnterBall({0.0f, 0.0f, -5.0f}, 10.0f, life, 2.0f);
    EXPECT_NE(ball, nullptr);
    if (!ball) return path;
    const Engine::Guid guid = ball->guid();
    BallBaseController* copy = nullptr;
    EXPECT_TRUE(room.Until([&] { return (copy = dynamic_cast<BallBaseController*>(bob.registry->FindObject(guid))); }, 10));
    if (!copy) return path;
    std::optional<long long> from;
    room.held = [&](size_t client, long long frame) {
        if (!from) from = frame;
        return client == 1 && frame < *from + heldFrames;
    };
    room.Frames(36);
    alice.Do([&] { ball->SetDead(); });
    EXPECT_TRUE(room.Until([&] { return !alice.registry->FindObject(guid) && !bob.registry->FindObject(guid); }, 90));
    copySinkRate = copy->decelerationRate;
    room.held = nullptr;

    // Bob's turn: his ball comes from the pool his copy went back to.
    for (BattleSetup* b : {&alice, &bob}) b->director->playerTurnIndex_ = 1;
    EXPECT_TRUE(bob.Do([&] { return bob.director->IsMyTurn(); }));
    BallBaseController* own = bob.EnterBall({0.0f, 0.0f, -5.0f}, 10.0f, 20000, 2.0f);
    EXPECT_EQ(own, copy) << "the pool gave Bob another ball";
    if (!own) return path;
    for (int i = 0; i < 4; ++i) {
        room.Frames(1);
        path.push_back(bob.Do([&] { return own->transform()->position(); }));
    }
    return path;
}

TEST(FieldBallRoomPool, TheTurnPlayersBallFromThePoolFliesAlikeHoweverLongItsCopyWasHeld) {
    struct Case {
        const char* what;
        int32_t life;  // the last 1000 of a ball's life sink it
        int held;
    };
    // Alice ends her ball after 36 frames, with about 1000 of 2400 left: Bob's copy sinks for
    // as long as her word takes to reach it and it takes to leave.
    const Case cases[] = {{"a copy that never sank", 60000, 0}, {"a copy sunk", 2400, 0}, {"a copy held and sunk less", 2400, 12}};
    std::vector<Vector3> first;
    float sinks[3] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::vector<Vector3> path = BobsNextBallAfterHolding(c.life, c.held, sinks[i]);
        ASSERT_EQ(path.size(), 4u) << c.what;
        if (i == 0) first = path;
        EXPECT_EQ(path, first) << c.what;
    }
    EXPECT_EQ(sinks[0], 1.0f);
    EXPECT_LT(sinks[1], 1.0f);
    EXPECT_GT(sinks[2], sinks[1]);
    EXPECT_LT(sinks[2], 1.0f);
}

}  // namespace
}  // namespace battle_test
