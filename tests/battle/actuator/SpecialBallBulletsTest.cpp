// The bullets of the special balls that act on the enemy they hit, on a loaded battle whose turn
// card carries their special move: each explosion's critical rate, scale, sound and timing (the
// bomb bursts at once with its own sound; the adrenaline-rush explosion waits a second and is
// silent; the life-consumption one drains its share of the deck HP for two seconds first, its souls
// homing on it, then bursts silently, changing its ball back as it goes, but never a ball made from
// that ball's body after it left), and the repeated-hit fist that stays on its enemy and, asked to
// go while enemies remain, goes at once.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleRoom.h"
#include "battle/actuator/SkillBulletWorld.h"
#include "battle/skill/StrikeSkillTables.h"
#include "battle/actuator/BulletAdrenalineRushBallControllaer.h"
#include "battle/actuator/BulletBomberBallController.h"
#include "battle/actuator/BulletLifeConsumptionBallControllaer.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletOptionController.h"
#include "battle/actuator/BulletRepeatedlyHitControllaer.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/SpecialBallController.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::BulletBaseController;
using Ovani::ObjectState;
using Ovani::PlayerSkillID;

constexpr uint32_t kMove = 9901;

class SpecialBallBullets : public battle_test::SkillBulletWorld {
protected:
    SpecialBallBullets() : SkillBulletWorld("battle") {}

    void SetUp() override {
        SkillBulletWorld::SetUp();
        if (HasFatalFailure()) return;
        battle.Do([&] {
            auto& card = battle.standIns->quest->cards[0];
            card.specialMove = kMove;
            card.specialMoveResourceId = 1;
            card.specialMoveSizeX = 2000;
            card.specialMoveCriticalRate = 0.4f;
            card.specialMoveParams = {1000, 250, 1500, 150};
            battle.director->deckHp->InitDeckHp(1000);
        });
        // The special balls' bullets, as a deck whose cards make those balls loads them.
        battle_test::LoadStrikeBulletTables(battle);
    }

    // What the ball does: its skill's bullet at the hit point with the ball's record.
    BulletBaseController* Fire(PlayerSkillID skill, float scale = 1.0f, int32_t index = 0) {
        battle.Do([&] {
            Ovani::BulletCreateParam p;
            p.EntryBallSkillID = kMove;
            p.AttackPower = 700;
            p.Scale = scale;
            p.ShooterType = static_cast<int32_t>(Ovani::BulletShooterType::SpecialMove);
            manager->CreateBullet(skill, index, {0, 0, 2}, {0, 0, 0}, &p);
        });
        battle.Frames(2);
        return battle.Do([&]() -> BulletBaseController* {
            return manager->Lists().empty() ? nullptr : manager->Lists().back().get();
        });
    }
    bool Gone(BulletBaseController* b) {
        return battle.Do([&] {
            for (const auto& ref : manager->Lists()) {
                if (ref.get() == b) return false;
            }
            return true;
        });
    }
    float Scale(BulletBaseController* b) { return battle.Do([&] { return b->transform()->localScale().x; }); }
};

TEST_F(SpecialBallBullets, EachExplosionTakesItsMovesNumbers) {
    struct Row {
        PlayerSkillID skill;
        float criticalRate, scale;
        int32_t sound;
        // Seconds from the bullet's appearance to its burst.
        float delay;
    };
    const std::vector<Row> rows = {
        {PlayerSkillID(Ovani::PlayerSkillIDs::BomberBall), 0.4f, 2.0f, 30006, 0.0f},          // the card's rate, SizeX
        {PlayerSkillID(Ovani::PlayerSkillIDs::AdrenalineRushBall), 0.25f, 1.5f, 0, 1.0f},     // Param2, Param3; silent
        {PlayerSkillID(Ovani::PlayerSkillIDs::LifeConsumptionBall), 0.25f, 1.5f, 0, 2.0f},    // after the drain; silent
        {PlayerSkillID(Ovani::PlayerSkillIDs::NapalmBall), 0.4f, 2.0f, 30005, 0.0f},          // the card's rate, SizeX
        {PlayerSkillID(Ovani::PlayerSkillIDs::ExpandingBall), 0.0f, 2.5f, 30005, 0.0f},       // Param5; the ball's size
        {PlayerSkillID(Ovani::PlayerSkillIDs::PoisonRupture), 0.0f, 1.5f, 30019, 0.0f},       // Param5, Param3
    };
    for (const Row& r : rows) {
        // The expanding ball sends its size in the record.
        auto* b = dynamic_cast<Ovani::BulletExplosionBaseController*>(
            Fire(r.skill, r.skill == PlayerSkillID(Ovani::PlayerSkillIDs::ExpandingBall) ? 2.5f : 1.0f));
        ASSERT_NE(b, nullptr) << static_cast<int>(r.skill);
        battle.Do([&] {
            EXPECT_TRUE(b->IsUseSpecialShotParam);
            EXPECT_FLOAT_EQ(b->SpecialShotCriticalRate, r.criticalRate) << static_cast<int>(r.skill);
            EXPECT_EQ(static_cast<int32_t>(b->explosionSE), r.sound) << static_cast<int>(r.skill);
            // No explosion holds the special shot's timer.
            EXPECT_FALSE(b->FadeFlag());
        });
        EXPECT_FLOAT_EQ(Scale(b), r.scale) << static_cast<int>(r.skill);
        // The burst's visual comes at its delay, and the bullet goes a second after it.
        if (r.delay > 0.0f) {
            battle.Frames(static_cast<int>(r.delay * SkillBulletWorld::kFramesPerSecond) - 6);
            EXPECT_EQ(battle.Do([&] { return b->explosionResource; }), nullptr) << static_cast<int>(r.skill);
        }
        battle.Frames(10);
        EXPECT_NE(battle.Do([&] { return b->explosionResource; }), nullptr) << static_cast<int>(r.skill);
        battle.Frames(SkillBulletWorld::kFramesPerSecond + 4);
        EXPECT_TRUE(Gone(b)) << static_cast<int>(r.skill);
    }
}

// The expanding burst strikes with the move's Param4, not the power the ball sent; a rupture
// leaves a poison floor where it bursts.
TEST_F(SpecialBallBullets, TheExpandingBurstTakesTheMovesPowerAndARuptureLeavesAFloor) {
    auto* burst = Fire(PlayerSkillID(Ovani::PlayerSkillIDs::ExpandingBall), 2.5f);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(battle.Do([&] { return burst->attackPower; }), 150);
    battle.Frames(2 * SkillBulletWorld::kFramesPerSecond);
    auto* rupture = Fire(PlayerSkillID(Ovani::PlayerSkillIDs::PoisonRupture));
    ASSERT_NE(rupture, nullptr);
    EXPECT_EQ(battle.Do([&] { return rupture->attackPower; }), 700);
    battle.Frames(2);
    const bool floorLeft = battle.Do([&] {
        for (const auto& ref : manager->Lists()) {
            if (ref.get() && ref->objectID == Ovani::ObjectID(460)) return true;
        }
        return false;
    });
    EXPECT_TRUE(floorLeft);
}

TEST_F(SpecialBallBullets, TheLifeDrainTakesItsShareOnceWithItsSoulsHomingIn) {
    auto* b = dynamic_cast<Ovani::BulletLifeConsumptionBallControllaer*>(Fire(PlayerSkillID(Ovani::PlayerSkillIDs::LifeConsumptionBall)));
    ASSERT_NE(b, nullptr);
    battle.Frames(3);
    // 150 per mille of 1000, taken at the drain's start through the room.
    EXPECT_EQ(battle.Do([&] { return battle.director->deckHp->DeckHp; }), 850);
    EXPECT_EQ(battle.Do([&] { return b->drainSoulList.size(); }), 10u);
    battle.Frames(SkillBulletWorld::kFramesPerSecond + 10);
    EXPECT_EQ(battle.Do([&] { return battle.director->deckHp->DeckHp; }), 850);
    // Every soul stands close to the bullet as its time runs out.
    battle.Do([&] {
        for (const auto& soul : b->drainSoulList) {
            if (soul.soulResource) {
                EXPECT_LT((soul.flight.position - b->position()).magnitude(), 6.0f);
            }
        }
    });
}

// On a client that is not the turn player's, the drain's bullet outlives its own end (the turn
// player's removal takes it away), so the ball it took as it appeared is still the one it changes
// back then. Bob's copy of Alice's life-consumption ball leaves his field while the drain runs and
// its body comes back as the copy of her next one; Alice is then held, so that her own end of the
// drain does not reach him before his does. His drain's end leaves the newcomer's move running.
TEST(SpecialBallBulletsRoom, TheDrainsEndOnAnotherClientLeavesABallMadeFromTheBodyOfTheOneThatStruck) {
    using Ovani::BallBaseController;
    battle_test::BattleRoom room;
    battle_test::BattleSetup& alice = room.battle(0);
    battle_test::BattleSetup& bob = room.battle(1);
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(room.Until([&] {
        return alice.director->CurrentState() == Ovani::GameStateID::Start && bob.director->CurrentState() == Ovani::GameStateID::Start;
    }));
    for (battle_test::BattleSetup* s : {&alice, &bob}) {
        ASSERT_NO_FATAL_FAILURE(battle_test::LoadStrikeBulletTables(*s, [&room](int n) { room.Frames(n); }));
        s->Do([&] {
            auto& card = s->standIns->quest->cards[0];
            card.specialMove = kMove;
            card.specialMoveResourceId = 1;
            card.specialMoveParams = {1000, 250, 1500, 150};
            s->director->deckHp->InitDeckHp(1000);
        });
        s->ForcePlay();
    }
    const auto make = [&] {
        return alice.Do([&]() -> Engine::Guid {
            const size_t before = alice.balls->Count();
            alice.balls->Create(Ovani::BallObjectIDs::Ball_LifeConsumptionBall, 0, {0, 0, -5}, {}, 20000, ObjectState::Wait, 1, 10.0f,
                                20000, 0.0f, 0, 0.0f);
            return alice.balls->Count() > before ? alice.balls->Balls().back()->guid() : Engine::Guid();
        });
    };
    const auto copyOf = [&](const Engine::Guid& guid) { return dynamic_cast<BallBaseController*>(bob.registry->FindObject(guid)); };
    const Engine::Guid struck = make();
    BallBaseController* copy = nullptr;
    ASSERT_TRUE(room.Until([&] { return (copy = copyOf(struck)) != nullptr; }, 10));
    alice.Do([&] {
        Ovani::BulletCreateParam p;
        p.EntryBallSkillID = kMove;
        p.AttackPower = 700;
        p.ShooterType = static_cast<int32_t>(Ovani::BulletShooterType::SpecialMove);
        Ovani::BulletManager::Of(alice.world())->CreateBullet(PlayerSkillID(Ovani::PlayerSkillIDs::LifeConsumptionBall), 0, {0, 0, 2},
                                                              {0, 0, 0}, &p);
    });
    Ovani::BulletLifeConsumptionBallControllaer* drain = nullptr;
    ASSERT_TRUE(room.Until(
        [&] {
            for (const auto& ref : Ovani::BulletManager::Of(bob.world())->Lists()) {
                if (auto* b = dynamic_cast<Ovani::BulletLifeConsumptionBallControllaer*>(ref.get())) drain = b;
            }
            return drain != nullptr;
        },
        10));
    room.Frames(2);
    ASSERT_EQ(bob.Do([&] { return drain->LifeConsumptionBall(); }), copy);
    // Alice's ball leaves and her next life-consumption ball is made.
    alice.Do([&] { alice.registry->DestroyObject(alice.registry->FindObject(struck)); });
    room.Frames(2);
    const Engine::Guid next = make();
    BallBaseController* newcomer = nullptr;
    ASSERT_TRUE(room.Until([&] { return (newcomer = copyOf(next)) != nullptr; }, 10));
    ASSERT_EQ(newcomer, copy) << "Bob's pool hands the next copy the body of the one that struck";
    room.held = [](size_t client, long long) { return client == 0; };
    ASSERT_TRUE(room.Until([&] { return bob.Do([&] { return drain->IsState(ObjectState::DisAppear); }); }, 4 * 30));
    room.Frames(2);
    bob.Do([&] {
        EXPECT_GT(newcomer->BallSkillLife, 0.0f);
        auto* special = dynamic_cast<Ovani::SpecialBallController*>(newcomer);
        ASSERT_NE(special, nullptr);
        EXPECT_FALSE(special->IsChanging());
        EXPECT_EQ(newcomer->objectID, Ovani::BallObjectIDs::Ball_LifeConsumptionBall);
    });
    room.held = nullptr;
}

TEST_F(SpecialBallBullets, TheFistStaysOnItsEnemyAndGoesAtOnceWhileEnemiesRemain) {
    auto* b = dynamic_cast<Ovani::BulletRepeatedlyHitControllaer*>(Fire(PlayerSkillID(Ovani::PlayerSkillIDs::RepeatedlyHit), 1.25f));
    ASSERT_NE(b, nullptr);
    battle.Frames(3 * SkillBulletWorld::kFramesPerSecond);
    battle.Do([&] {
        EXPECT_TRUE(b->IsState(ObjectState::Appear));
        EXPECT_FLOAT_EQ(b->SpecialShotCriticalRate, 0.4f);
        // It keeps the special shot's timer while it lives.
        EXPECT_TRUE(b->FadeFlag());
        EXPECT_NE(b->appearResource, nullptr);
        b->StartRepeatedlyHit();
        EXPECT_EQ(b->appearResource, nullptr);
        EXPECT_NE(b->repeatedlyResource, nullptr);
        b->FinishRepeatedlyHit();
        EXPECT_NE(b->finishResource, nullptr);
    });
    EXPECT_FLOAT_EQ(Scale(b), 1.25f);
    battle.Do([&] { b->DisAppear(); });
    battle.Frames(2);
    EXPECT_TRUE(Gone(b));
}

// Every bullet that strikes with its move's critical rate reads the same one, the rate of the turn
// card's move, whichever family of special balls it belongs to: the strike explosions and fist,
// the shots left on the way, and the companions' shots and beam.
TEST_F(SpecialBallBullets, EveryBulletOfTheMoveStrikesWithTheMovesOneCriticalRate) {
    auto more = battle.Do([&] {
        std::vector<PlayerSkillID> ids;
        for (int32_t id : {Ovani::PlayerSkillIDs::SwingPower, Ovani::PlayerSkillIDs::WallHitSpreadBullet, Ovani::PlayerSkillIDs::Option,
                           Ovani::PlayerSkillIDs::PlasmaBall}) {
            ids.push_back(PlayerSkillID(id));
        }
        return battle.pools->LoadSkills(ids, {}, nullptr);
    });
    for (int i = 0; i < 60 && !more.IsCompleted(); ++i) battle.Frames(1);
    ASSERT_TRUE(more.IsCompleted() && !more.IsFaulted());
    const std::vector<std::pair<int32_t, int32_t>> bullets = {
        {Ovani::PlayerSkillIDs::BomberBall, 0},  {Ovani::PlayerSkillIDs::NapalmBall, 0},
        {Ovani::PlayerSkillIDs::RepeatedlyHit, 0}, {Ovani::PlayerSkillIDs::PoisonFloor, 0},
        {Ovani::PlayerSkillIDs::SwingPower, 0},  {Ovani::PlayerSkillIDs::WallHitSpreadBullet, 0},
        {Ovani::PlayerSkillIDs::Option, Ovani::BulletOptionParentController::kShotIndex}, {Ovani::PlayerSkillIDs::PlasmaBall, 0},
    };
    for (const auto& [skillOfBullet, index] : bullets) {
        const auto& skill = skillOfBullet;  // a lambda captures variables, not bindings
        BulletBaseController* b = Fire(PlayerSkillID(skill), 1.0f, index);
        ASSERT_NE(b, nullptr) << skill;
        battle.Do([&] {
            EXPECT_TRUE(b->IsUseSpecialShotParam) << skill;
            EXPECT_FLOAT_EQ(b->SpecialShotCriticalRate, 0.4f) << skill;
        });
    }
}

}  // namespace
