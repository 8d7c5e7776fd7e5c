// An object of the battle's content that this client cannot build (its template went, or never
// came) is one the other clients of a room build: the battle ends with the reason, as a failed
// load does, instead of going on without it. An id the object table does not name only logs.
#include <gtest/gtest.h>

#include <string>

#include "BattleDriver.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/GalleryQuest.h"
#include "engine/assets/AssetReference.h"
#include "engine/core/Guid.h"

namespace {

namespace Pool = Framework::Utility::ObjectPool;
using Ovani::ObjectTypeID;

constexpr int32_t kBumpo = 101;
constexpr const char* kBumpoTemplate = "guid-enemy-bumpo";

// The template leaves both pools, with the instances made of it that are free.
void DropTemplate(const char* key) {
    auto* pools = Pool::ObjectPoolManager::Instance();
    for (Pool::PoolType type : {Pool::PoolType::Permanent, Pool::PoolType::Temporary}) {
        // Each load of it holds a count: released until the asset goes.
        for (int i = 0; i < 16 && pools->IsSceneObjectLoaded(Engine::AssetReference(key)); ++i) {
            pools->UnloadSceneObject(Engine::AssetReference(key), type, false);
        }
    }
}

TEST(MissingTemplate, ABattleThatCannotBuildAnEnemyOfItsContentEndsWithTheReason) {
    battle_test::BattleWorld battle;
    battle_test::UseFixtureQuest(battle);
    battle.Start();
    ASSERT_TRUE(battle.LoadFailure().empty()) << battle.LoadFailure();
    battle.Do([&] {
        // A peer's id outside the object table is refused with its line, and the battle goes on.
        battle.registry->EntrySub(Engine::Guid::NewGuid(), 424242, static_cast<int32_t>(ObjectTypeID::Enemy), {0, 0, 0},
                                  {0, 0, 0}, 0, 0, std::nullopt, 0, 0, false);
    });
    EXPECT_TRUE(battle.LoadFailure().empty()) << battle.LoadFailure();
    battle.Do([] { DropTemplate(kBumpoTemplate); });
    ASSERT_FALSE(battle.Do([] { return Pool::ObjectPoolManager::Instance()->IsSceneObjectLoaded(Engine::AssetReference(kBumpoTemplate)); }));
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    driver.Observe(0);
    for (long long frame = 1; frame <= 30 * 60 * 3 && !driver.IsOver() && battle.LoadFailure().empty(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
    }
    EXPECT_EQ(battle.LoadFailure(), "ObjectID " + std::to_string(kBumpo) + " (Enemy) has no template on this client");
    EXPECT_FALSE(driver.IsWon());
}

}  // namespace
