// An enemy gone off the field and waiting there for a revive, in the main job's battle built the
// shipping way and played by its scripted player: it waits at its appear place scaled to nothing
// and out of reach; a move or a speed given it while it waits is taken up by its next physics
// steps; and its group's revive brings it back to the field, whole and hittable.
#include <gtest/gtest.h>

#include <optional>

#include "BattleDriver.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/InGameDataManager.h"
#include "engine/core/Guid.h"
#include "engine/math/SameBits.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::ObjectState;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyFlags;

bool IsRestOffFieldWaiting(const EnemyBaseController& e) {
    return e.IsEnemyFlags(EnemyFlags::DisAppeared) && e.IsState(ObjectState::DisAppear);
}

EnemyBaseController* FindRestOffFieldEnemy(Ovani::Battle::EnemyManager& enemies, const Engine::Guid& guid) {
    for (EnemyBaseController* e : enemies.Lists()) {
        if (e->guid() == guid) return e;
    }
    return nullptr;
}

// What the test saw of the first enemy that went to wait off the field.
struct RestOffFieldPlay {
    bool found = false, lost = false;
    bool waitedInPlace = false, waitedAtZeroScale = false, waitedOutOfReach = false;
    bool followedTheMove = false, movedWithItsSpeed = false;
    bool cameBack = false, cameBackWhole = false, cameBackHittable = false, cameBackAtFullScale = false;
    bool revivedWithItsSound = false;
};

RestOffFieldPlay PlayRestOffField() {
    RestOffFieldPlay p;
    battle_test::BattleWorld battle;
    auto waves = battle_test::UseFixtureQuest(battle);
    battle.Start();
    OvaniClient::BattleScript script;
    script.shotAngles = {0.0f, 10.0f, -10.0f};
    script.swingTurns = {false, true, true, true};
    OvaniClient::BattleDriver driver(battle.world(), script);
    driver.Observe(0);
    Engine::Guid guid;
    long long restingSince = -1;
    int32_t appearCount = 0;
    Engine::Vector3 movedTo, before;
    constexpr long long kMoved = 20, kSped = 22, kRevived = 30, kBack = kRevived + 45;
    for (long long frame = 1; frame <= 30 * 60 * 10 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        bool done = false;
        battle.Do([&] {
            auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
            if (!enemies) return;
            if (restingSince < 0) {
                for (EnemyBaseController* e : enemies->Lists()) {
                    if (!IsRestOffFieldWaiting(*e)) continue;
                    p.found = true;
                    guid = e->guid();
                    appearCount = e->appearCount;
                    restingSince = frame;
                    break;
                }
                return;
            }
            EnemyBaseController* e = FindRestOffFieldEnemy(*enemies, guid);
            if (!e) {
                p.lost = true;
                done = true;
                return;
            }
            const long long t = frame - restingSince;
            if (t == kMoved) {
                p.waitedInPlace = IsRestOffFieldWaiting(*e) && Engine::SameBits(e->position(), e->appearPosition) &&
                                  Engine::SameBits(e->beforePosition, e->position());
                p.waitedAtZeroScale = e->transformCache()->localScale().x == 0.0f;
                p.waitedOutOfReach = e->IsDisAppeared() && !e->isGravity;
                // Moved while it waits, as a formation moves its places.
                movedTo = e->appearPosition + Engine::Vector3(0.5f, 0.0f, 0.0f);
                e->set_position(movedTo);
            } else if (t == kMoved + 1) {
                p.followedTheMove = IsRestOffFieldWaiting(*e) && Engine::SameBits(e->beforePosition, movedTo) &&
                                    Engine::SameBits(e->position(), movedTo);
                e->set_position(e->appearPosition);
            } else if (t == kSped) {
                before = e->position();
                e->speed = Engine::Vector3(0.0f, 0.0f, 0.25f);
            } else if (t == kSped + 1) {
                p.movedWithItsSpeed = IsRestOffFieldWaiting(*e) && e->position().z > before.z;
                e->speed = Engine::Vector3();
                e->set_position(e->appearPosition);
            } else if (t == kRevived) {
                // Its group's revive, as the enemies' revive skill and the room's event call it.
                enemies->ReviveGroup(e->groupIndex);
            } else if (t == kRevived + 1) {
                p.revivedWithItsSound = !e->IsUseReviveSE && e->appearCount == appearCount + 1;
            } else if (t == kBack) {
                p.cameBack = !e->IsEnemyFlags(EnemyFlags::DisAppeared) && !e->IsState(ObjectState::DisAppear);
                p.cameBackWhole = e->life == e->maxlife && e->life > 0;
                p.cameBackHittable = e->isHit && !e->IsDisAppeared();
                p.cameBackAtFullScale = e->transformCache()->localScale().x == 1.0f;
                done = true;
            }
        });
        if (done) break;
    }
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    return p;
}

TEST(EnemyRestOffField, AWaitingEnemyTakesUpWhatMovesItAndComesBackWhenItsGroupRevives) {
    const RestOffFieldPlay p = PlayRestOffField();
    ASSERT_TRUE(p.found);
    ASSERT_FALSE(p.lost);
    EXPECT_TRUE(p.waitedInPlace);
    EXPECT_TRUE(p.waitedAtZeroScale);
    EXPECT_TRUE(p.waitedOutOfReach);
    EXPECT_TRUE(p.followedTheMove);
    EXPECT_TRUE(p.movedWithItsSpeed);
    EXPECT_TRUE(p.revivedWithItsSound);
    EXPECT_TRUE(p.cameBack);
    EXPECT_TRUE(p.cameBackWhole);
    EXPECT_TRUE(p.cameBackHittable);
    EXPECT_TRUE(p.cameBackAtFullScale);
}

}  // namespace
