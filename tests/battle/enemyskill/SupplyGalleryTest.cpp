// The supply family's gallery quest in a room of two through the real director and the scripted
// player: the thunder boss's followers charge it in live play, the thunder strikes the deck and
// leaves its obstacle on both worlds, the quest is won, and every barrier's digest agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyTheThunderer.h"
#include "battle/standin/FieldObjectStandIns.h"

namespace {

constexpr uint32_t kSupplyQuest = 9016;
constexpr int32_t kThunderObstacleObject = 58;

TEST(SupplyGallery, TheThunderStrikesAndTheRoomOfTwoPlaysAlike) {
    std::vector<size_t> mostObstacles(2, 0);
    std::vector<int32_t> lowestDeck(2, 1 << 30);
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(
        2, kSupplyQuest, {}, 20000, battle_test::GalleryScript(), [&](battle_test::BattleRoom& room, long long) {
            for (size_t i = 0; i < 2; ++i) {
                battle_test::BattleSetup& s = room.battle(i);
                size_t obstacles = 0;
                for (const auto& ref : s.registry->lists()) {
                    if (ref && static_cast<int32_t>(ref->objectID) == kThunderObstacleObject &&
                        dynamic_cast<Ovani::Battle::ObstacleStandIn*>(ref.get())) {
                        ++obstacles;
                    }
                }
                mostObstacles[i] = std::max(mostObstacles[i], obstacles);
                lowestDeck[i] = std::min(lowestDeck[i], s.director->deckHp->DeckHp);
            }
        });
    battle_test::ExpectAllWonAlike(run);
    // The thunder struck and left its obstacle on each world.
    for (size_t i = 0; i < 2; ++i) EXPECT_GE(mostObstacles[i], 1u) << "client " << i;
    EXPECT_EQ(lowestDeck[1], lowestDeck[0]);
}

}  // namespace
