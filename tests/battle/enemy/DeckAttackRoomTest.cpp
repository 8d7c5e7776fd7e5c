// The enemy gallery in a room of two, a stacked daruma's wave before the wind boss's: the dead of
// the earlier wave wait off the field on each client's list with their group indices. The wind
// wave's deck attacks name the same groups; only the enemies standing in them may fire, on either
// client, so that the deck takes the standing enemies' hits in every run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/standin/FieldManagerStandIns.h"

namespace {


TEST(DeckAttackRoom, OnlyTheStandingEnemiesOfAGroupShootTheDeck) {
    // Per client: the deck bullets seen, and the shooters of those that came from an enemy
    // already down as it fired.
    std::vector<std::set<std::string>> seen(2);
    std::vector<std::set<std::string>> fromTheDown(2);
    const auto perFrame = [&](battle_test::BattleRoom& room, long long /*frame*/) {
        for (size_t i = 0; i < room.size(); ++i) {
            battle_test::BattleSetup& s = room.battle(i);
            for (const auto& ref : s.standIns->bullets->objects()) {
                const auto* bullet = dynamic_cast<const Ovani::BulletBaseController*>(ref.get());
                if (!bullet || bullet->objectID != Ovani::kBulletEnemyAttackDeckHP || !bullet->CreatorGuid) continue;
                if (!seen[i].insert(bullet->guid().ToString()).second) continue;
                const auto* shooter = dynamic_cast<const Ovani::Battle::EnemyBaseController*>(s.registry->FindObject(*bullet->CreatorGuid));
                if (shooter && shooter->IsDown()) fromTheDown[i].insert(bullet->CreatorGuid->ToString());
            }
        }
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, battle_test::kEnemyGalleryQuestId, {battle_test::kGalleryDarumaWave, battle_test::kGalleryWindWave},
                                                                     30000, battle_test::GalleryScript(), perFrame, {});
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    EXPECT_EQ(battle_test::FirstParting(run), "");
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        EXPECT_FALSE(seen[i].empty()) << "no deck attack was fired";
        EXPECT_TRUE(fromTheDown[i].empty()) << fromTheDown[i].size() << " enemies already down fired, the first "
                                            << (fromTheDown[i].empty() ? "" : *fromTheDown[i].begin());
    }
}

}  // namespace
