// An enemy gone off the field and waiting there for a revive, in the main job's battle built the
// shipping way and played by its scripted player: it waits at its appear place scaled to nothing
// and out of reach; a move or a speed given it while it waits is taken up by its next physics
// steps; its group's revive brings it back to the field, whole and hittable; and paused out of
// play it takes no physics step at all, a move and a speed given it meanwhile taken up once in play.
#include <gtest/gtest.h>

#include <optional>

#include "BattleDriver.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/OutOfPlay.h"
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

// Within rounding: a world position written goes through the parents' space and back.
bool IsRestOffFieldNear(const Engine::Vector3& a, const Engine::Vector3& b) {
    return (a - b).magnitude() < 1e-4f;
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

// Plays the main job's battle, built the shipping way, with its scripted player; after each frame
// `step` is given the enemies' manager and the frame's number, and ends the play by returning true.
template <class Step>
void PlayRestOffFieldFrames(Step step) {
    battle_test::BattleWorld battle;
    auto waves = battle_test::UseFixtureQuest(battle);
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::MainJobScript());
    driver.Observe(0);
    for (long long frame = 1; frame <= 30 * 60 * 10 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        bool done = false;
        battle.Do([&] {
            if (auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world())) done = step(*enemies, frame);
        });
        if (done) break;
    }
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

RestOffFieldPlay PlayRestOffField() {
    RestOffFieldPlay p;
    Engine::Guid guid;
    int32_t appearCount = 0;
    // The steps: found; stepped by physics (unpaused) for 10 frames while it waits; moved; given a
    // speed; put back; revived; back.
    int phase = 0;
    long long since = 0;
    Engine::Vector3 movedTo, before;
    PlayRestOffFieldFrames([&](Ovani::Battle::EnemyManager& enemies, long long frame) {
        if (phase == 0) {
            for (EnemyBaseController* e : enemies.Lists()) {
                if (!IsRestOffFieldWaiting(*e)) continue;
                p.found = true;
                guid = e->guid();
                appearCount = e->appearCount;
                phase = 1;
                since = frame;
                break;
            }
            return false;
        }
        EnemyBaseController* e = FindRestOffFieldEnemy(enemies, guid);
        if (!e) {
            p.lost = true;
            return true;
        }
        const long long t = frame - since;
        switch (phase) {
            case 1:
                // Paused out of play, no physics step runs at all: it waits for play.
                if (!IsRestOffFieldWaiting(*e) || e->isPaused) {
                    since = frame;
                    return false;
                }
                if (t < 10) return false;
                p.waitedInPlace = IsRestOffFieldNear(e->position(), e->appearPosition) &&
                                  Engine::SameBits(e->beforePosition, e->position());
                p.waitedAtZeroScale = e->transformCache()->localScale().x == 0.0f;
                p.waitedOutOfReach = e->IsDisAppeared() && !e->isGravity;
                // Moved while it waits, as a formation moves its places.
                movedTo = e->appearPosition + Engine::Vector3(0.5f, 0.0f, 0.0f);
                e->set_position(movedTo);
                phase = 2;
                return false;
            case 2:
                p.followedTheMove = IsRestOffFieldWaiting(*e) && IsRestOffFieldNear(e->position(), movedTo) &&
                                    Engine::SameBits(e->beforePosition, e->position());
                e->set_position(e->appearPosition);
                before = e->position();
                e->speed = Engine::Vector3(0.0f, 0.0f, 0.25f);
                phase = 3;
                since = frame;
                return false;
            case 3:
                p.movedWithItsSpeed = p.movedWithItsSpeed || e->position().z > before.z + 0.1f;
                if (t < 3) return false;
                e->speed = Engine::Vector3();
                e->set_position(e->appearPosition);
                phase = 4;
                since = frame;
                return false;
            case 4:
                if (t < 5) return false;
                // Its group's revive, as the enemies' revive skill and the room's event call it.
                enemies.ReviveGroup(e->groupIndex);
                phase = 5;
                since = frame;
                return false;
            case 5:
                if (t == 1) p.revivedWithItsSound = !e->IsUseReviveSE && e->appearCount == appearCount + 1;
                if (t < 45) return false;
                p.cameBack = !e->IsEnemyFlags(EnemyFlags::DisAppeared) && !e->IsState(ObjectState::DisAppear);
                p.cameBackWhole = e->life == e->maxlife && e->life > 0;
                p.cameBackHittable = e->isHit && !e->IsDisAppeared();
                p.cameBackAtFullScale = e->transformCache()->localScale().x == 1.0f;
                return true;
            default: return false;
        }
    });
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

namespace {

// What the test saw of a waiting enemy moved while paused out of play.
struct PausedMovePlay {
    bool satOutPaused = false, stayedWhilePaused = false, followedOnceInPlay = false;
};

PausedMovePlay PlayPausedMove() {
    PausedMovePlay p;
    Engine::Guid guid;
    // The steps: a waiting enemy found resting through its physics steps in play; then paused out
    // of play, moved and given a speed; the move held while the pause lasts; taken up once in
    // play, and the speed with it. One that leaves its wait on the way (its wave came) is given
    // up for the next.
    int phase = 0;
    long long since = 0;
    bool pausedHere = false;
    int framesInPlay = 0;
    Engine::Vector3 movedTo;
    PlayRestOffFieldFrames([&](Ovani::Battle::EnemyManager& enemies, long long frame) {
        EnemyBaseController* e = phase == 0 ? nullptr : FindRestOffFieldEnemy(enemies, guid);
        if (phase != 0 && (!e || !IsRestOffFieldWaiting(*e))) phase = 0;
        switch (phase) {
            case 0:
                for (EnemyBaseController* w : enemies.Lists()) {
                    if (!IsRestOffFieldWaiting(*w) || w->SitsOutPausedStep()) continue;
                    guid = w->guid();
                    since = frame;
                    phase = 3;
                    break;
                }
                return false;
            case 3:
                if (!e->SitsOutPausedStep()) {
                    // Out of play between two plays of its wave, its movement is paused as the
                    // battle's pauses do (a pause held over the wave's end would find it sent off
                    // with its wave).
                    if (frame - since >= 3 && Ovani::OutOfPlay(e->GameManager()) && !e->GameManager()->IsWaveCleared()) {
                        e->isPaused = true;
                        pausedHere = true;
                    }
                    return false;
                }
                // Rested in play for a few steps, then paused.
                if (frame - since < 3) {
                    phase = 0;
                    return false;
                }
                p.satOutPaused = true;
                movedTo = e->appearPosition + Engine::Vector3(0.5f, 0.0f, 0.0f);
                e->set_position(movedTo);
                e->speed = Engine::Vector3(0.0f, 0.0f, 0.25f);
                phase = 1;
                return false;
            case 1:
                if (e->SitsOutPausedStep()) {
                    // No physics step runs: the move stands, and the position the last step
                    // started from is still the one before it.
                    p.stayedWhilePaused = IsRestOffFieldNear(e->position(), movedTo) &&
                                          !IsRestOffFieldNear(e->beforePosition, movedTo);
                    return false;
                }
                phase = 2;
                return false;
            case 2:
                // The frame the pause ends in may have stepped before it ended: a few frames are
                // given for its first step in play.
                if (IsRestOffFieldNear(e->position(), movedTo) && ++framesInPlay < 3) return false;
                // From the place it was moved to, on along its speed.
                p.followedOnceInPlay = e->position().z > movedTo.z + 0.1f &&
                                       IsRestOffFieldNear(Engine::Vector3(e->position().x, 0.0f, 0.0f),
                                                          Engine::Vector3(movedTo.x, 0.0f, 0.0f));
                e->speed = Engine::Vector3();
                e->set_position(e->appearPosition);
                if (pausedHere) e->isPaused = false;
                return true;
            default: return false;
        }
    });
    return p;
}

}  // namespace

// Paused out of play, a waiting enemy's physics step does nothing; a move and a speed given it
// meanwhile are taken up by its steps once something is in play, as if it had never rested.
TEST(EnemyRestOffField, AWaitingEnemyMovedWhilePausedTakesTheMoveUpOnceInPlay) {
    const PausedMovePlay p = PlayPausedMove();
    ASSERT_TRUE(p.satOutPaused);
    EXPECT_TRUE(p.stayedWhilePaused);
    EXPECT_TRUE(p.followedOnceInPlay);
}
