// The skill bullets' gallery waves (quest 9001, dealt its deck of bullet cards) in a room of two,
// played the shipping way: both clients end the battle won, with the same digests at every
// barrier and the same bullets seen.
#include <gtest/gtest.h>

#include <set>

#include "battle/GalleryQuest.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"

namespace {

TEST(SkillBulletGallery, ItsWavesPlayAlikeInARoomOfTwo) {
    std::set<int32_t> kinds[2];
    const auto run = battle_test::PlayGalleryRoom(
        2, 9001, {95001}, 12000, battle_test::GalleryScript(), [&](battle_test::BattleRoom& room, long long) {
            for (size_t i = 0; i < 2; ++i) {
                room.battle(i).Do([&] {
                    if (auto* bullets = Ovani::BulletManager::Of(room.battle(i).world())) {
                        for (const auto& b : bullets->Lists()) {
                            if (b.get()) kinds[i].insert(static_cast<int32_t>(b->objectID));
                        }
                    }
                });
            }
        });
    battle_test::ExpectAllWonAlike(run, {.waves = 1, .minBarriers = 2});
    EXPECT_EQ(kinds[1], kinds[0]);
}

}  // namespace
