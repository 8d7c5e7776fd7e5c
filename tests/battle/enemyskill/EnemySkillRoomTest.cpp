// The enemy skills in a room of two built the shipping way: the turn player sends each as the
// room's enemy-turn action (1050); both clients, the sender from the event it receives too, run
// the same actuator with the same seed, so both take the same groups off the field, bring the
// same group back, and see one deck-HP attack lower the deck once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/actuator/BulletEnemyAttackDeckHPController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemyskill/EnemyGroupSkillActuators.h"
#include "battle/flow/AppearFixture.h"
#include "battle/flow/GameManager.h"
#include "battle/standin/BattleStandIns.h"
#include "net/room/AppNetworkManager.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {
namespace {

using Ovani::ActuateSkillParam;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;

// tests/fixtures/master/quest
constexpr uint32_t kEliminationMulti = 9211, kGeneralEliminationMulti = 9212, kRevive = 9207, kDeckAttack = 9201;
// What a back-line miss costs this quest's deck.
constexpr int32_t kBackWallDamage = 30;

// Which of groups 1..4 have a standing enemy, as "1 2 4".
std::string StandingGroups(BattleSetup& s) {
    return s.Do([&] {
        std::string out;
        for (int32_t g = 1; g <= 4; ++g) {
            for (const auto& r : s.standIns->enemies->objects()) {
                auto* e = dynamic_cast<EnemyBaseController*>(r.get());
                if (e && e->groupIndex == g && !e->IsDown()) {
                    out += std::to_string(g) + " ";
                    break;
                }
            }
        }
        return out;
    });
}

// The group-skills wave in a room of two, at the turn player's first serve (out of play, as in
// the enemies' turn), every group standing; group 0's enemy casts what the test sends.
class EnemySkillRoom : public ::testing::Test {
protected:
    void SetUp() override {
        room.Start();
        for (size_t i = 0; i < 2; ++i) {
            UseWave(room.battle(i), host);
            room.battle(i).Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/quest"); });
        }
        ASSERT_TRUE(room.Until([&] { return alice.director->CurrentState() == GameStateID::ServiceShot; }, 600));
        room.Frames(5);
        ASSERT_EQ(StandingGroups(alice), "1 2 3 4 ");
        ASSERT_EQ(StandingGroups(bob), StandingGroups(alice));
        for (BattleSetup* s : {&alice, &bob}) {
            s->standIns->quest->backWallDamage = kBackWallDamage;
            s->Do([&] { s->director->deckHp->InitDeckHp(1000); });
        }
        caster = alice.Do([&] {
            for (const auto& r : alice.standIns->enemies->objects()) {
                auto* e = dynamic_cast<EnemyBaseController*>(r.get());
                if (e && e->groupIndex == 0) return e->guid().ToString();
            }
            return std::string();
        });
        ASSERT_FALSE(caster.empty());
    }
    void send(BattleSetup& from, uint32_t skill, std::vector<int32_t> groups, int32_t groupCount) {
        from.Do([&] {
            ActuateSkillParam p;
            p.isEnemy = true;
            p.skillTableID = skill;
            p.targetGroupIndices = groups;
            p.groupCount = groupCount;
            p.guidString = caster;
            Ovani::AppNetworkManager::Current().EnemyTurnAction(p);
        });
    }

    OneWaveHost host{WaveBytes("groupskills", 51)};
    BattleRoom room;
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    std::string caster;
};

TEST_F(EnemySkillRoom, BothClientsRunTheTurnPlayersEnemySkillsAlike) {
    // Bob has no turn: what he would send is not sent, and nothing runs.
    send(bob, kEliminationMulti, {1, 2, 3, 4}, 2);
    room.Frames(5);
    EXPECT_EQ(StandingGroups(alice), "1 2 3 4 ");
    EXPECT_EQ(StandingGroups(bob), "1 2 3 4 ");
    // Two groups' first formations, then one or two more, in the seeded order every client draws.
    send(alice, kEliminationMulti, {1, 2, 3, 4}, 2);
    room.Frames(5);
    const std::string afterFirst = StandingGroups(alice);
    EXPECT_EQ(afterFirst.size(), 4u) << afterFirst;
    EXPECT_EQ(StandingGroups(bob), afterFirst);
    send(alice, kGeneralEliminationMulti, {1, 2, 3, 4}, 0);
    room.Frames(5);
    EXPECT_EQ(StandingGroups(bob), StandingGroups(alice));
    EXPECT_LT(StandingGroups(alice).size(), afterFirst.size());
    // The caster revives group 1 a second later on both, and then holds the turn no more.
    room.Frames(40);
    send(alice, kRevive, {1}, 1);
    room.Frames(3);
    EXPECT_TRUE(alice.Do([&] { return alice.standIns->enemies->IsProcessingTurnSkill(); }));
    ASSERT_TRUE(room.Until([&] { return StandingGroups(alice).rfind("1 ", 0) == 0 && StandingGroups(bob).rfind("1 ", 0) == 0; }, 90));
    room.Frames(3);
    EXPECT_FALSE(alice.Do([&] { return alice.standIns->enemies->IsProcessingTurnSkill(); }));
    EXPECT_FALSE(bob.Do([&] { return bob.standIns->enemies->IsProcessingTurnSkill(); }));
    EXPECT_EQ(StandingGroups(bob), StandingGroups(alice));
    // The deck-HP attack is the enemy skills' own actuator in the battle's set-up.
    for (BattleSetup* s : {&alice, &bob}) {
        const auto* actuator = s->standIns->skills->actuateSkillExec().FindEnemySkill(
            Ovani::EnemySkillID(Ovani::EnemySkillIDs::AttackDeckHp));
        EXPECT_NE(dynamic_cast<const Ovani::Battle::ActuateEnemySkillAttackDeckHp*>(actuator), nullptr);
    }
    // Group 1's enemy shoots the deck. Alice's own copy of the room's event runs it on her client
    // as she sends it (the same record, seed included, that Bob receives a frame later).
    const auto processing = [](BattleSetup& s) { return s.Do([&] { return s.standIns->enemies->IsProcessingTurnSkill(); }); };
    const auto deckBullets = [](BattleSetup& s) {
        return s.Do([&] {
            size_t n = 0;
            for (const auto& r : s.standIns->bullets->objects()) n += dynamic_cast<Ovani::BulletEnemyAttackDeckHPController*>(r.get()) != nullptr;
            return n;
        });
    };
    // Every fall of each client's deck from here on, sampled each frame.
    struct DeckFalls {
        int32_t last = 1000;
        std::vector<int32_t> falls;
    };
    DeckFalls aliceDeck, bobDeck;
    const auto look = [&] {
        for (auto [s, d] : {std::pair{&alice, &aliceDeck}, std::pair{&bob, &bobDeck}}) {
            const int32_t hp = s->director->deckHp->DeckHp;
            if (hp != d->last) d->falls.push_back(d->last - hp);
            d->last = hp;
        }
    };
    const auto watchedUntil = [&](const std::function<bool()>& done, int maxFrames) {
        return room.Until([&] {
            look();
            return done();
        }, maxFrames);
    };
    send(alice, kDeckAttack, {1}, 1);
    EXPECT_TRUE(processing(alice));
    EXPECT_FALSE(processing(bob));
    ASSERT_TRUE(watchedUntil([&] { return deckBullets(alice) == 1 && deckBullets(bob) == 1; }, 10));
    EXPECT_TRUE(processing(alice));
    EXPECT_TRUE(processing(bob));
    ASSERT_TRUE(watchedUntil([&] { return alice.director->deckHp->DeckHp < 1000 && bob.director->deckHp->DeckHp < 1000; }, 150));
    // 120 % of the enemy's attack of 100 (tests/fixtures/master/battle 9001), on both.
    EXPECT_EQ(alice.director->deckHp->DeckHp, 880);
    EXPECT_EQ(bob.director->deckHp->DeckHp, 880);
    // The bullet counts as live until 0.15 s after its hit (a frame more for the other world).
    for (BattleSetup* s : {&alice, &bob}) EXPECT_TRUE(s->Do([&] { return s->standIns->bullets->IsExistAttackDeckHp(); }));
    int frames = 0;
    watchedUntil([&] { return ++frames > 6; }, 7);
    for (BattleSetup* s : {&alice, &bob}) EXPECT_FALSE(s->Do([&] { return s->standIns->bullets->IsExistAttackDeckHp(); }));
    ASSERT_TRUE(watchedUntil([&] { return !processing(alice) && !processing(bob); }, 150));
    // Alice's serve was never released, so in a room it left by itself at the shot's time-out,
    // before the attack; it comes back unswung and crosses the back line, a miss that costs the
    // quest's back-wall damage. That is the deck's one other fall: the attack took it once.
    EXPECT_TRUE(alice.director->isExitShot);
    ASSERT_TRUE(watchedUntil([&] { return aliceDeck.falls.size() >= 2 && bobDeck.falls.size() >= 2; }, 300));
    frames = 0;
    watchedUntil([&] { return ++frames > 30; }, 31);
    EXPECT_EQ(aliceDeck.falls, (std::vector<int32_t>{120, kBackWallDamage}));
    EXPECT_EQ(bobDeck.falls, aliceDeck.falls);
    EXPECT_EQ(bob.director->deckHp->DeckHp, 880 - kBackWallDamage);
}

// Group 1's enemies on this world: those still appearing, and those standing.
struct GroupCount {
    int appearing = 0, standing = 0;
};
GroupCount GroupOne(BattleSetup& s) {
    return s.Do([&] {
        GroupCount n;
        for (const auto& r : s.standIns->enemies->objects()) {
            auto* e = dynamic_cast<EnemyBaseController*>(r.get());
            if (!e || e->groupIndex != 1 || e->IsDown()) continue;
            ++(e->IsState(Ovani::ObjectState::Appear) ? n.appearing : n.standing);
        }
        return n;
    });
}

TEST_F(EnemySkillRoom, AGroupRevivedOutOfPlayDigestsAlikeWhileALateClientStillRaisesIt) {
    // The turn player holds her serve: the field stays out of play.
    alice.director->isShotTimeOut = false;
    ASSERT_FALSE(alice.Do([&] { return alice.director->isPlay(); }));
    send(alice, kEliminationMulti, {1, 2, 3, 4}, 2);
    room.Frames(5);
    send(alice, kGeneralEliminationMulti, {1, 2, 3, 4}, 0);
    room.Frames(45);
    ASSERT_EQ(GroupOne(alice).standing + GroupOne(alice).appearing, 0);
    ASSERT_EQ(StandingGroups(bob), StandingGroups(alice));
    // Out of play, as in the enemies' turn, the caster brings group 1 back on both worlds.
    send(alice, kRevive, {1}, 1);
    ASSERT_TRUE(room.Until([&] { return GroupOne(alice).appearing > 0 && GroupOne(bob).appearing > 0; }, 90));
    const int revived = GroupOne(alice).appearing;
    // The second client then runs late: it raises the group a few frames after the first.
    int sitOut = 6;
    room.held = [&](size_t client, long long) { return client == 1 && sitOut > 0 && sitOut-- > 0; };
    ASSERT_TRUE(room.Until([&] { return GroupOne(alice).standing == revived; }, 90));
    ASSERT_GT(GroupOne(bob).appearing, 0);
    // A barrier met now finds the group standing on one world and appearing on the other: the
    // digests agree all the same, and leave the group out.
    const std::string guid = alice.Do([&] {
        for (const auto& r : alice.standIns->enemies->objects()) {
            auto* e = dynamic_cast<EnemyBaseController*>(r.get());
            if (e && e->groupIndex == 1 && !e->IsDown()) return e->guid().ToString();
        }
        return std::string();
    });
    ASSERT_FALSE(guid.empty());
    EXPECT_EQ(DigestNow(alice), DigestNow(bob));
    EXPECT_EQ(DigestNow(alice).find(guid), std::string::npos);
    ASSERT_TRUE(room.Until([&] { return GroupOne(bob).standing == revived; }, 30));
    EXPECT_EQ(DigestNow(alice), DigestNow(bob));
    ASSERT_FALSE(alice.Do([&] { return alice.director->isPlay(); }));
    // From the next play on the group is compared again, standing on both.
    for (BattleSetup* s : {&alice, &bob}) s->Do([&] { Ovani::Battle::EnemyManager::Of(s->world())->NotifyGameStateInitPlay(); });
    EXPECT_NE(DigestNow(alice).find(guid), std::string::npos);
    EXPECT_EQ(DigestNow(alice), DigestNow(bob));
}

}  // namespace
}  // namespace battle_test
