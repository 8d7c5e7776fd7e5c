// The bumpo gallery's big bumpo in a room of two built the shipping way: every copy counts the
// life it loses, but only the turn player's copy decides that the count has passed the threshold,
// and every copy arms as its step arrives. A watcher whose copy saw a hit and the heal that undid
// it a frame apart (the turn player's saw them in one) does not arm on its own.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyBigbumpoController.h"
#include "engine/math/Vector.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using BigBumpo = Ovani::Battle::EnemyBigbumpoController;

// tests/fixtures/master/gallery/bumpo: the big bumpo's wave (life 8000, armed past 20 %, 1600).
constexpr uint32_t kBumpoQuest = 9008, kBigBumpoWave = 102001;

BigBumpo* ArmableBumpo(BattleSetup& s) {
    for (BigBumpo* b : EnemiesOf<BigBumpo>(s.world())) {
        if (b->IsUseActiveSkillAttack()) return b;
    }
    return nullptr;
}

TEST(BigBumpoArmRoom, OnlyTheTurnPlayersCopyDecidesTheArmingAndEveryCopyArmsByItsStep) {
    BattleRoom room;
    for (size_t i = 0; i < room.size(); ++i) {
        UseGalleryQuest(room.battle(i), kBumpoQuest, {kBigBumpoWave});
        room.client(i).world.Get<Engine::GuidSource>().Seed(static_cast<uint32_t>(i + 1));
    }
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(room.Until([&] { return alice.director->CurrentState() == Ovani::GameStateID::ServiceShot; }, 900));
    room.Frames(5);
    ASSERT_TRUE(alice.Do([&] { return Ovani::AppNetworkManager::Of(alice.world()).IsMyTurn(); }));
    BigBumpo* alices = ArmableBumpo(alice);
    BigBumpo* bobs = ArmableBumpo(bob);
    ASSERT_TRUE(alices && bobs);
    ASSERT_EQ(alices->diffDamageMax, 1600);
    ASSERT_EQ(bobs->diffDamageMax, 1600);

    // Bob's copy loses more than its threshold for a frame and gets it back the next: the count
    // comes back to where it was, and his copy, not the turn player's, has no say in the arming.
    bob.Do([&] { bobs->life -= 1700; });
    room.Frames(1);
    EXPECT_EQ(bobs->diffDamage, 1700);
    bob.Do([&] { bobs->life += 1700; });
    room.Frames(10);
    EXPECT_EQ(bobs->diffDamage, 0);
    EXPECT_FALSE(bobs->bigbumpoFlags.IsActiveAttack());
    EXPECT_FALSE(alices->bigbumpoFlags.IsActiveAttack());

    // Alice's hit past the threshold, sent to the room, arms both copies by her step.
    alice.Do([&] {
        Ovani::AppNetworkManager::Current().EnemyDamage(*alices, 1700, false, Engine::Vector3(),
                                                        static_cast<int32_t>(alices->attributeID), true, 0, true, true,
                                                        std::nullopt);
    });
    ASSERT_TRUE(room.Until([&] { return alices->bigbumpoFlags.IsActiveAttack() && bobs->bigbumpoFlags.IsActiveAttack(); }, 30));
    EXPECT_EQ(alices->life, bobs->life);
    EXPECT_EQ(alices->diffDamage, bobs->diffDamage);
    EXPECT_EQ(alices->DigestState(), bobs->DigestState());
}

}  // namespace
}  // namespace battle_test
