// The visuals special moves leave on the field (the time increase's clocks) shrink away over the
// ball manager's disappear time once a ball ends, and only then go; the turn's clear meanwhile
// leaves a fading one to its fade and gives one that is not fading back at once.
#include <gtest/gtest.h>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/SpecialMoveHits.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace battle_test {
namespace {

// A visual that is destroyed on release, as an unpooled resource is.
class FadingVisual final : public Framework::Utility::ObjectPool::PoolableComponent {
public:
    bool DoUsePool() const override { return false; }
    void NotifyAllocated(bool) override {}
    void NotifyReleased() override {}
};

TEST(SpecialMoveResources, AVisualShrinksAwayOverTheDisappearTimeOnceABallEnds) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    battle.ForcePlay();
    auto visual = [&](const char* name) {
        return battle.Do([&] {
            Engine::SceneObject* o = battle.world().Get<Engine::SceneManager>().GetActiveScene().CreateObject(name);
            auto* v = o->AddComponent<FadingVisual>();
            Ovani::SpecialMoveHits::Of(battle.world()).AddResource(v);
            return Engine::Ref<FadingVisual>(v);
        });
    };
    const Engine::Ref<FadingVisual> clock = visual("clock");
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, 0}, 0.0f, 3000, 8.0f);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] {
        ASSERT_FLOAT_EQ(battle.balls->specialMoveResourceDisappearDuration, 1.0f);
        ball->Dead();
    });
    // A visual left after the ball's end is not fading: the turn's clear gives it back at once.
    const Engine::Ref<FadingVisual> late = visual("late");
    battle.Frames(15);  // half the disappear time
    ASSERT_NE(clock.get(), nullptr);
    EXPECT_NEAR(clock->transform()->localScale().x, 0.5f, 0.07f);
    battle.Do([&] { Ovani::SpecialMoveHits::Of(battle.world()).Clear(); });
    battle.Frames(1);
    EXPECT_EQ(late.get(), nullptr);
    ASSERT_NE(clock.get(), nullptr) << "the clear leaves a fading visual to its fade";
    battle.Frames(14);
    ASSERT_NE(clock.get(), nullptr);
    EXPECT_NEAR(clock->transform()->localScale().x, 0.0f, 1e-4f) << "shrunk away at the end of the disappear time";
    battle.Frames(1);
    EXPECT_EQ(clock.get(), nullptr) << "gone once the disappear time is over";
}

}  // namespace
}  // namespace battle_test
