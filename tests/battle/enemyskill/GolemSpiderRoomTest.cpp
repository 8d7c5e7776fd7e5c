// The golem's and the spider's skills on the whole road, in a room of two built the shipping way
// and held at the first serve of their gallery waves: the turn player sends each skill as the
// room's enemy-turn action (1050), the registry finds its actuator on both worlds, and the kind
// plays it there. The golem brings its sunk hand back; a spider leg goes onto the living enemy
// the message's seed picks, the same one on both; the charged attack buffs the legs that stay.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GalleryWaveRoom.h"
#include "battle/enemy/kinds/EnemyGolemBossController.h"
#include "battle/enemy/kinds/EnemyGolemHandController.h"
#include "battle/enemy/kinds/EnemySpiderBoss.h"

namespace battle_test {
namespace {

using Ovani::ObjectState;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyGolemBossController;
using Ovani::Battle::EnemyGolemHandController;
using Ovani::Battle::EnemyManager;
using Ovani::Battle::EnemySpiderBossController;
using Ovani::Battle::EnemySpiderBossLegController;
using Ovani::Battle::SpiderBossLegBits;

// tests/fixtures/master/gallery/move: wave 107002 the golem with two hands, 107111 its revival.
constexpr uint32_t kMoveQuest = 9013, kGolemWave = 107002, kReviveHands = 107111;
// tests/fixtures/master/gallery/magus: wave 99002 the spider boss with a leg in each of groups 1
// to 4; 99014 a leg's walk, 99013 the charged attack.
constexpr uint32_t kMagusQuest = 9005, kSpiderWave = 99002, kLegWalk = 99014, kSpiderAttack = 99013;

std::vector<EnemyGolemHandController*> Hands(BattleSetup& s) {
    std::vector<EnemyGolemHandController*> out;
    for (auto* e : EnemyManager::Of(s.world())->Lists()) {
        if (auto* h = dynamic_cast<EnemyGolemHandController*>(e)) out.push_back(h);
    }
    return out;
}

template <class Kind = EnemyBaseController>
Kind* InGroup(BattleSetup& s, int32_t group) {
    for (auto* e : EnemyManager::Of(s.world())->Lists()) {
        auto* k = dynamic_cast<Kind*>(e);
        if (k && k->enemyGroupIndex() == group) return k;
    }
    return nullptr;
}

bool Both(BattleRoom& room, const std::function<bool(BattleSetup&)>& f) {
    return room.battle(0).Do([&] { return f(room.battle(0)); }) && room.battle(1).Do([&] { return f(room.battle(1)); });
}

TEST(GolemSpiderRoom, TheGolemBringsItsSunkHandBackOnBothWorldsAndAnEmptyRevivalEndsAtOnce) {
    BattleRoom room;
    StartAtFirstServe(room, kMoveQuest, kGolemWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    ASSERT_TRUE(room.Until([&] {
        return Both(room, [](BattleSetup& s) {
            const auto hands = Hands(s);
            return hands.size() == 2 && hands[0]->IsState(ObjectState::Wait) && hands[1]->IsState(ObjectState::Wait);
        });
    }, 300));
    const auto golem = [](BattleSetup& s) { return FirstEnemy<EnemyGolemBossController>(s); };
    const std::string guid = alice.Do([&] { return golem(alice)->guid().ToString(); });
    // With no hand down, the revival holds nothing on either world.
    SendEnemyTurnAction(alice, kReviveHands, guid, std::vector<int32_t>{0});
    room.Frames(10);
    EXPECT_TRUE(Both(room, [&](BattleSetup& s) { return !golem(s)->IsProcessingTurnSkill() && !s.standIns->enemies->IsProcessingTurnSkill(); }));
    // The turn player's ball takes the right hand's last life on both worlds: it sinks and waits.
    for (size_t i = 0; i < 2; ++i) {
        BattleSetup& s = room.battle(i);
        s.Do([&] {
            EnemyGolemHandController* h = Hands(s)[0];
            h->Damage(h->life, Engine::Vector3(), true, true);
        });
    }
    // A client that plays its frames later than the turn player sees the hand sink later; the
    // barriers' digests are equal all the same, as the sink is only its look.
    room.held = [](size_t i, long long) { return i == 1; };
    ASSERT_TRUE(room.Until([&] { return alice.Do([&] { return Hands(alice)[0]->IsSunk(); }); }, 300));
    BattleSetup& bob = room.battle(1);
    EXPECT_FALSE(bob.Do([&] { return Hands(bob)[0]->IsSunk(); }));
    EXPECT_EQ(alice.Do([&] { return Hands(alice)[0]->DigestState(); }), bob.Do([&] { return Hands(bob)[0]->DigestState(); }));
    room.held = nullptr;
    ASSERT_TRUE(room.Until([&] { return Both(room, [](BattleSetup& s) { return Hands(s)[0]->IsSunk(); }); }, 300));
    SendEnemyTurnAction(alice, kReviveHands, guid, std::vector<int32_t>{0});
    // Both worlds hold the enemies' turn while the hand comes up, then stand it at full life.
    ASSERT_TRUE(room.Until([&] { return Both(room, [&](BattleSetup& s) { return golem(s)->IsProcessingTurnSkill(); }); }, 60));
    ASSERT_TRUE(room.Until([&] { return Both(room, [&](BattleSetup& s) { return !golem(s)->IsProcessingTurnSkill(); }); }, 300));
    room.Frames(10);
    for (size_t i = 0; i < 2; ++i) {
        BattleSetup& s = room.battle(i);
        s.Do([&] {
            const auto hands = Hands(s);
            ASSERT_EQ(hands.size(), 2u);
            EXPECT_TRUE(hands[0]->IsState(ObjectState::Wait)) << "seat " << i;
            EXPECT_EQ(hands[0]->life, hands[0]->maxlife) << "seat " << i;
            EXPECT_GT(hands[0]->life, 0) << "seat " << i;
            EXPECT_EQ(golem(s)->handCount, 2) << "seat " << i;
        });
    }
    EXPECT_EQ(ObjectTable(room.battle(1)), ObjectTable(alice));
}

TEST(GolemSpiderRoom, ALegGoesOntoTheSameSeededEnemyOnBothWorldsAndTheChargeBuffsTheLegsThatStay) {
    BattleRoom room;
    StartAtFirstServe(room, kMagusQuest, kSpiderWave);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    // Every leg has found its slot on the boss.
    ASSERT_TRUE(room.Until([&] {
        return Both(room, [](BattleSetup& s) {
            for (int32_t g = 1; g <= 4; ++g) {
                auto* leg = InGroup<EnemySpiderBossLegController>(s, g);
                if (!leg || leg->IsAdjustLegPosAppear || leg->spiderBoss == nullptr) return false;
            }
            return true;
        });
    }, 300));
    // The legs of groups 1 and 3 walk, each onto one of the boss and the legs of groups 2 and 4,
    // as the message's seed picks: a list of four, the same on both worlds.
    const std::vector<int32_t> candidates{0, 2, 4};
    std::vector<Engine::Vector3> places;
    alice.Do([&] {
        for (int32_t g : candidates) places.push_back(InGroup(alice, g)->position());
    });
    for (int32_t g : {1, 3}) {
        const std::string leg = alice.Do([&] { return InGroup(alice, g)->guid().ToString(); });
        SendEnemyTurnAction(alice, kLegWalk, leg, candidates);
    }
    ASSERT_TRUE(room.Until([&] {
        return Both(room, [](BattleSetup& s) {
            return InGroup<EnemySpiderBossLegController>(s, 1)->IsSeparatedBody() &&
                   InGroup<EnemySpiderBossLegController>(s, 3)->IsSeparatedBody();
        });
    }, 300));
    for (int32_t g : {1, 3}) {
        const Engine::Vector3 a = alice.Do([&] { return InGroup(alice, g)->position(); });
        const Engine::Vector3 b = bob.Do([&] { return InGroup(bob, g)->position(); });
        EXPECT_EQ(a.x, b.x) << g;
        EXPECT_EQ(a.y, b.y) << g;
        EXPECT_EQ(a.z, b.z) << g;
        bool onOne = false;
        for (const Engine::Vector3& p : places) onOne = onOne || (p - a).sqrMagnitude() < 1e-6f;
        EXPECT_TRUE(onOne) << "the leg of group " << g << " stands on none of the candidates";
    }
    EXPECT_TRUE(Both(room, [](BattleSetup& s) { return !s.standIns->enemies->IsProcessingTurnSkill(); }));
    // The charged attack on all four leg groups buffs the two that stay, on both worlds.
    const std::string boss = alice.Do([&] { return FirstEnemy<EnemySpiderBossController>(alice)->guid().ToString(); });
    SendEnemyTurnAction(alice, kSpiderAttack, boss, std::vector<int32_t>{1, 2, 3, 4});
    const auto buffed = [](BattleSetup& s, int32_t g) { return InGroup<EnemySpiderBossLegController>(s, g)->Is(SpiderBossLegBits::AddBuffEffect); };
    ASSERT_TRUE(room.Until([&] { return Both(room, [&](BattleSetup& s) { return buffed(s, 2) && buffed(s, 4); }); }, 120));
    EXPECT_TRUE(Both(room, [&](BattleSetup& s) { return !buffed(s, 1) && !buffed(s, 3); }));
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
}

// The answer to the spider's ask comes to the other client at whatever step its own clock has
// come to: its play not ended yet, ended with its event not run yet, or its charge full where
// the asking client's was cut at the turn's end and asked for again. Each takes it as the
// asking client does: the same bits, step and turn to come, from the same pose.
TEST(GolemSpiderRoom, EveryClientTakesTheAnswerToTheSpidersAskAsTheAskingOneDoes) {
    using Spider = EnemySpiderBossController;
    using B = Ovani::Battle::SpiderBossBits;
    const auto asksAtPlayEnd = [](Spider& s) {
        s.spiderBossFlags.Set(B::ActiveAttack);
        s.NotifyGameStateExitPlay();
    };
    const auto asksAgainAfterItsCut = [](Spider& s) {
        // What the attack's end leaves after a cut at the turn's end: the ask is due again, the
        // boss still watching its legs.
        s.spiderBossFlags.Set(B::ActiveAttack);
        s.spiderBossFlags.Set(B::ActiveSkillAttackCancelCheck);
        s.eventType = Spider::EventType::Request;
        s.Event();
    };
    struct Case {
        const char* what;
        std::function<void(Spider&)> asker, other;
    } cases[] = {
        {"its play not ended yet", asksAtPlayEnd, [](Spider& s) { s.spiderBossFlags.Set(B::ActiveAttack); }},
        {"its play ended, its event not run yet",
         asksAtPlayEnd,
         [](Spider& s) {
             s.spiderBossFlags.Set(B::ActiveAttack);
             s.spiderBossFlags.Set(B::ActiveSkillAttackCancelCheck);
             s.eventType = Spider::EventType::Request;
         }},
        {"its charge full", asksAgainAfterItsCut,
         [](Spider& s) {
             s.spiderBossFlags.Set(B::ActiveAttack);
             s.spiderBossFlags.Set(B::ActiveSkillAttackCancelCheck);
             s.spiderBossFlags.Set(B::FrontAttack);
             s.eventType = Spider::EventType::Attack;
             s.rTimeAttack = 1.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleRoom room;
        StartAtFirstServe(room, kMagusQuest, kSpiderWave);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        BattleSetup& alice = room.battle(0);
        BattleSetup& bob = room.battle(1);
        const auto boss = [](BattleSetup& s) { return FirstEnemy<Spider>(s); };
        ASSERT_TRUE(room.Until([&] { return Both(room, [&](BattleSetup& s) { return boss(s) && boss(s)->IsSpiderBossFlags(B::CheckStart); }); }, 300));
        bob.Do([&] { c.other(*boss(bob)); });
        alice.Do([&] { c.asker(*boss(alice)); });
        const auto waits = [&](BattleSetup& s) { return boss(s)->eventType == Spider::EventType::NextTurnWait; };
        ASSERT_TRUE(room.Until([&] { return Both(room, waits); }, 120));
        room.Frames(3);
        const auto seen = [&](BattleSetup& s) {
            return s.Do([&] {
                const Spider& b = *boss(s);
                return fmt::format("bits {} step {} turn {} from {}/{}/{}/{}", b.spiderBossFlags.value, static_cast<int32_t>(b.eventType),
                                   b.rTimeAttack, b.backupRotationAttack.x, b.backupRotationAttack.y, b.backupRotationAttack.z,
                                   b.backupRotationAttack.w);
            });
        };
        EXPECT_EQ(seen(bob), seen(alice));
        EXPECT_TRUE(alice.Do([&] { return boss(alice)->IsSpiderBossFlags(B::RotatingAttack) && boss(alice)->IsSpiderBossFlags(B::NextTurnWait); }));
    }
}

}  // namespace
}  // namespace battle_test
