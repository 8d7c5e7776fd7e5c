// Field events come from another client. A negative damage (of a hit, a state change or a
// multi-hit's blow), which would heal an enemy past its maximum or overflow its life, is
// refused; a damage of 0 or more is taken. A warp whose exit heading is not three finite numbers
// is refused; a good one turns the ball as sent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/events/WarpHeading.h"

namespace battle_test {
namespace {

using Ovani::ObjectBaseController;
using Ovani::ObjectState;

// Sends each damage through three calls of the network manager, to an enemy entered anew for every
// case, and compares the life left one frame later. Since the life is set by hand just before the
// call, no case depends on the one before it.
TEST(RoomDamageInput, NegativeDamageIsRefusedByEveryDamageEvent) {
    struct Case {
        const char* what;
        int32_t damage;
        int32_t lifeLost;
    };
    // Life starts at 1000, so 50 must leave 950. Taking off the smallest int would give 1000 +
    // 2147483648, which no int32_t can hold; like the -50, it must leave exactly 1000.
    const Case cases[] = {
        {"a damage", 50, 50},
        {"no damage", 0, 0},
        {"a heal", -50, 0},
        {"the smallest int", std::numeric_limits<int32_t>::min(), 0},
    };
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.ForcePlay();
    enum class Event { EnemyDamage, StateChange, MultiHitBlow };
    for (const Event event : {Event::EnemyDamage, Event::StateChange, Event::MultiHitBlow}) {
        for (const Case& c : cases) {
            // A failure names the event by its number: 0 for EnemyDamage, 1 for StateChange, 2 for
            // MultiHitBlow.
            SCOPED_TRACE(testing::Message() << static_cast<int>(event) << ": " << c.what);
            auto* enemy = battle.Do([&]() -> ObjectBaseController* {
                battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {3, 0, 3}, {0, 180, 0},
                                       0, std::nullopt);
                // The enemy is read back as the last in the list, in the same step as its entry,
                // so nothing else may be entered between the two.
                return battle.registry->lists().back().get();
            });
            ASSERT_NE(enemy, nullptr);
            battle.Frames(2);
            battle.Do([&] {
                // Life starts at its maximum, so an unclamped heal of 50 would show as 1050 and
                // fail both checks below.
                enemy->maxlife = enemy->life = 1000;
                enemy->isHit = true;
                enemy->SetInvincibleTimer(0.0f);
                auto& room = Ovani::AppNetworkManager::Of(battle.world());
                switch (event) {
                    case Event::StateChange:
                        room.CharacterStateChange(*enemy, ObjectState::Damage, c.damage, false, std::nullopt, 0, false);
                        break;
                    case Event::EnemyDamage:
                        room.EnemyDamage(*enemy, c.damage, false, Engine::Vector3(), 0, true, 0, true, true, std::nullopt);
                        break;
                    case Event::MultiHitBlow: room.RandaDamage(*enemy, c.damage, false, false, std::nullopt); break;
                }
            });
            battle.Frames(1);
            EXPECT_EQ(enemy->life, 1000 - c.lifeLost);
            EXPECT_LE(enemy->life, enemy->maxlife);
            battle.Do([&] { battle.registry->Remove(enemy); });
            battle.Frames(1);
        }
    }
}

// One hole serves all cases and each gets a new ball. Only the heading text varies; the exit
// position is the same good one throughout, so a ball that stays away was refused for its heading.
TEST(RoomFieldInput, AWarpTakesTheSentHeadingAndRefusesABrokenOne) {
    struct Case {
        std::optional<std::string> param;
        bool warps;
        float yaw;  // after the warp
    };
    const Case cases[] = {
        {Ovani::WarpHeadingText({1, 0, 0}), true, 90.0f},
        {Ovani::WarpHeadingText({0, 0, 0}), true, 45.0f},  // zero keeps the ball's heading
        {std::nullopt, true, 0.0f},                         // none sent: the hole's own (its forward)
        {"1,0", false, 45.0f},
        {"1,0,0,", false, 45.0f},
        {"nan,0,1", false, 45.0f},
        {"1e39,0,1", false, 45.0f},
        {"a,b,c", false, 45.0f},
        {"", false, 45.0f},
    };
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.ForcePlay();
    auto* hole = battle.Do([&]() -> ObjectBaseController* {
        battle.registry->Entry(Ovani::ObjectIDs::Obstacle_WarpHole, Ovani::ObjectTypeID::Placement, {4, 0, 4}, {0, 0, 0}, 0,
                               std::nullopt);
        return battle.registry->lists().back().get();
    });
    ASSERT_NE(hole, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param.value_or("(none)"));
        // The ball enters at 45 degrees, a yaw neither the sent heading (90) nor the hole (0)
        // gives, so an unchanged heading can be told from a new one.
        Ovani::BallBaseController* ball = battle.EnterBall({-3, 0, -3}, 45.0f, 20000, 0.0f, ObjectState::Wait);
        ASSERT_NE(ball, nullptr);
        battle.Do([&] {
            Ovani::AppNetworkManager::Of(battle.world())
                .ObstacleTrigger(*ball, hole, static_cast<int32_t>(Ovani::ObstacleID::WarpHole), false, {2, 0, -2}, -1, c.param,
                                 Ovani::ChannelMessageReceiverGroup::AllUsers);
        });
        // Refused warps wait as long as good ones, so a warp that came late would be seen too.
        battle.Frames(25);
        EXPECT_EQ(ball->position() == Engine::Vector3(2, 0, -2), c.warps);
        const float yaw = std::fmod(ball->transform()->eulerAngles().y + 360.0f, 360.0f);
        // Compares the angles around the circle: a yaw of 359.9999 against 0 gives 899.9999, then
        // 179.9999 after the remainder, and so a difference of 0.0001 rather than nearly 360.
        EXPECT_LT(std::fabs(std::fmod(yaw - c.yaw + 540.0f, 360.0f) - 180.0f), 1e-3f) << yaw;
        battle.Do([&] { battle.balls->DestroyAll(); });
        battle.Frames(1);
    }
}

}  // namespace
}  // namespace battle_test
