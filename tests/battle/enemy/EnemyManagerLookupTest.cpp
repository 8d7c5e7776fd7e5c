// An enemy's rules and icons read the enemy manager of its world many times a frame: on a loaded
// solo battle, a manager put in place, taken away or put back mid-frame is the one the next read
// sees, as is the director when a port changes between two of an object's asks.
#include <gtest/gtest.h>

#include <memory>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/OneEnemyBattle.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/flow/GameManager.h"
#include "engine/core/World.h"
#include "engine/math/SameBits.h"
#include "support/BattleFakes.h"

namespace {

using Ovani::ObjectTypeID;
using Ovani::ObjectTypeManagers;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyManager;

using OneEnemy = battle_test::OneEnemyBattle;

// The icon's place takes the manager's offset (the enemy sets none of its own), so it shows which
// manager the enemy read.
TEST(EnemyManagerLookup, TheIconFollowsTheManagerPutInPlaceTakenAwayOrPutBack) {
    OneEnemy b;
    ASSERT_NE(b.enemy, nullptr);
    b.battle.Frames(2);  // a few frames of reads under the first manager
    b.battle.Do([&] {
        const Engine::Vector3 at = b.enemy->position();
        // Whether the icon stands at the enemy's place moved by that offset.
        const auto placedBy = [&](const Engine::Vector3& offset) {
            return Engine::SameBits(b.enemy->AttentionIconPosition(), at + offset);
        };
        EXPECT_TRUE(placedBy(b.enemies->attentionIconPositionOffset));

        Engine::World& world = b.battle.world();
        {
            EnemyManager second(world);  // takes the first one's place
            second.attentionIconPositionOffset = Engine::Vector3(3.0f, 0.0f, -1.0f);
            EXPECT_TRUE(placedBy(second.attentionIconPositionOffset)) << "replaced";
            ObjectTypeManagers::Clear(world, ObjectTypeID::Enemy, &second);
            EXPECT_TRUE(placedBy(Engine::Vector3())) << "taken away: no manager";
            ObjectTypeManagers::Set(world, ObjectTypeID::Enemy, &second);
            EXPECT_TRUE(placedBy(second.attentionIconPositionOffset));
        }
        EXPECT_TRUE(placedBy(Engine::Vector3())) << "the second one gone with its end";
        ObjectTypeManagers::Set(world, ObjectTypeID::Enemy, b.enemies);
        EXPECT_TRUE(placedBy(b.enemies->attentionIconPositionOffset)) << "the first put back";
    });
    b.battle.Frames(1);
}

// A pause read asks the director: whichever port is in place at the ask answers it.
TEST(EnemyManagerLookup, AnObjectAsksTheDirectorInPlaceAtEachAsk) {
    namespace BP = Ovani::Network::Ports;
    OneEnemy b;
    ASSERT_NE(b.enemy, nullptr);
    auto fake = std::make_shared<OvaniTest::FakeDirector>(std::make_shared<OvaniTest::CallLog>());
    b.battle.Do([&] {
        Engine::World& world = b.battle.world();
        b.enemy->Paused();
        b.battle.director->set_isPlay(false);
        EXPECT_TRUE(b.enemy->SitsOutPausedStep());
        fake->play = true;
        world.Provide<BP::IBattleDirector>(fake);
        EXPECT_FALSE(b.enemy->SitsOutPausedStep()) << "replaced by one in play";
        fake->play = false;
        EXPECT_TRUE(b.enemy->SitsOutPausedStep());
        world.Withdraw<BP::IBattleDirector>(fake.get());
        EXPECT_TRUE(b.enemy->SitsOutPausedStep()) << "withdrawn: none is in play";
        EXPECT_EQ(b.enemy->DirectorIfAlive(), nullptr);
        world.ProvideUnowned<BP::IBattleDirector>(b.battle.director);
        b.battle.director->set_isPlay(true);
        EXPECT_FALSE(b.enemy->SitsOutPausedStep()) << "the battle's own back in place";
        b.battle.director->set_isPlay(false);
    });
}

}  // namespace
