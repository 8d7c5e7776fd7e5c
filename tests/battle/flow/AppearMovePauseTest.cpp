// An appearance's enemies are made with their movement held: they stand where they came on
// through the appearance, the trigger sign and the items' appearance, and walk once the battle
// lets every enemy move again as the items' appearance ends. Shown on the gallery's drifting
// bubble (wave 91002) played by the scripted player the shipping way.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "BattleDriver.h"
#include "battle/FixtureQuest.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBubbleController.h"
#include "battle/flow/GameManager.h"

namespace {

using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyBubbleController;

TEST(AppearMovePause, TheBubbleStandsUntilTheItemsHaveComeAndThenDrifts) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, battle_test::kEnemyGalleryQuestId, {91002});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    // Each enemy as it was made: whether its movement was held, and the state the battle was in.
    std::map<Engine::Guid, bool> heldAtCreation;
    std::vector<GameStateID> createdIn;
    bool hooked = false;
    GameStateID released = GameStateID{};
    bool wasReleased = false, movedWhileHeld = false, movedBeforeItems = false, seenItems = false;
    float farthest = 0.0f;
    // Where each bubble stood at the end of the last frame, and whether it was held then.
    std::map<const EnemyBubbleController*, std::pair<Engine::Vector3, bool>> last;
    battle_test::PlayBattle(battle, driver, 30 * 60 * 8, [&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        if (!enemies) return;
        if (!hooked) {
            hooked = true;
            enemies->OnEnemyCreated += [&](const EnemyBaseController& e) {
                heldAtCreation[e.guid()] = e.IsMovePaused();
                createdIn.push_back(battle.director->CurrentState());
            };
        }
        const GameStateID now = battle.director->CurrentState();
        if (now == GameStateID::ItemAppear) seenItems = true;
        for (EnemyBubbleController* bubble : battle_test::EnemiesOf<EnemyBubbleController>(battle.world())) {
            if (bubble->IsDown()) continue;
            const float away = (bubble->position() - bubble->appearPosition).magnitude();
            farthest = std::max(farthest, away);
            // A frame that began and ended held does not move it.
            if (auto it = last.find(bubble); it != last.end() && it->second.second && bubble->IsMovePaused() &&
                                             (bubble->position() - it->second.first).magnitude() > 1e-6f) {
                movedWhileHeld = true;
            }
            last[bubble] = {bubble->position(), bubble->IsMovePaused()};
            if (!seenItems && away > 1e-5f) movedBeforeItems = true;
            if (!wasReleased && !bubble->IsMovePaused()) {
                wasReleased = true;
                released = now;
            }
        }
    });
    ASSERT_TRUE(driver.IsWon());
    ASSERT_FALSE(heldAtCreation.empty());
    // The wave's appearance made every enemy of it, each held.
    for (const auto& [guid, held] : heldAtCreation) EXPECT_TRUE(held) << guid.ToString();
    for (GameStateID state : createdIn) EXPECT_EQ(state, GameStateID::EnemyAppear);
    // The items' appearance ends into the enemies' prank: that is where the bubble may move.
    ASSERT_TRUE(wasReleased);
    EXPECT_EQ(released, GameStateID::EnemyPrank);
    EXPECT_FALSE(movedBeforeItems);
    EXPECT_FALSE(movedWhileHeld);
    // Its steps go 0.6 to each side: once let go it drifts along them.
    EXPECT_GT(farthest, 0.3f);
}

}  // namespace
