// The bomb enemies' explosions, the big bumpo's charged attack and the gauge downer's throw on
// their whole road: the kind (or the enemy turn) sends 1050, the registry's actuator acts on every
// client, and the blast bullet, the deck HP and the gauge come out alike in a room of two. The
// explosion's deck hit is checked at its edges through the room as well (a small attack at the
// smallest rate takes nothing, the largest attack does not wrap), with the blast's exact damage;
// and the lit lamp's light zone reveals the hidden ghost, solo.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/actuator/BulletEnemyBombSelfExplosionCollisionController.h"
#include "battle/actuator/BulletEnemyChargeAttackController.h"
#include "battle/actuator/BulletGhostLightZoneController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBigbumpoController.h"
#include "battle/enemy/kinds/EnemyBombBumpoController.h"
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/enemy/kinds/EnemySkillGaugeDownerController.h"
#include "battle/flow/InGameDataManager.h"
#include "engine/core/Coverage.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace {

using Ovani::ActuateSkillParam;
using Ovani::BulletEnemyBombSelfExplosionCollisionController;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyManager;
using Blast = BulletEnemyBombSelfExplosionCollisionController;
using Bomb = Ovani::Battle::EnemyBombBumpoController;
using Downer = Ovani::Battle::EnemySkillGaugeDownerController;

constexpr uint32_t kQuest = 9014;
constexpr uint32_t kBombWave = 108001;
// tests/fixtures/master/gallery/blast
constexpr uint32_t kThrow = 108011, kSelfExplosion = 108012, kThrowAtRateOne = 108015, kBigBumpoAttack = 108013;

uint64_t Handled(Engine::World& world, int32_t code) {
    const auto codes = world.Get<Engine::Coverage>().Snapshot().Codes(Engine::Coverage::Family::EventHandled);
    const auto it = codes.find(code);
    return it == codes.end() ? 0 : it->second;
}

// What each world of the room showed while the gallery played.
struct Seen {
    // Each blast by Guid: its scale and power.
    std::map<std::string, std::pair<float, int32_t>> blasts;
    int blastHitsSent = 0;
    std::set<std::string> bigBumpoAttacks;
    int32_t gaugeRemoved = 0;
    uint64_t actionsHandled = 0;
};

class BlastGallery : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        seen_ = new std::vector<Seen>(2);
        std::vector<Seen>* seen = seen_;
        run_ = new battle_test::GalleryRun(battle_test::PlayGalleryRoom(
            2, kQuest, {}, 36000, battle_test::GalleryScript(), [seen](battle_test::BattleRoom& room, long long) {
                for (size_t i = 0; i < 2; ++i) {
                    Seen& s = (*seen)[i];
                    Engine::World& world = room.client(i).world;
                    room.battle(i).Do([&] {
                        if (Ovani::BulletManager* bullets = Ovani::BulletManager::Of(world)) {
                            for (const auto& b : bullets->Lists()) {
                                if (auto* blast = dynamic_cast<Blast*>(b.get())) {
                                    s.blasts[blast->guid().ToString()] = {blast->transform()->localScale().x, blast->TotalAttackPower()};
                                    s.blastHitsSent = std::max(s.blastHitsSent, blast->hitsSent);
                                }
                                if (dynamic_cast<Ovani::BulletBigBumpoAttackController*>(b.get())) s.bigBumpoAttacks.insert(b->guid().ToString());
                            }
                        }
                        for (Downer* d : battle_test::EnemiesOf<Downer>(world)) s.gaugeRemoved = std::max(s.gaugeRemoved, d->gaugeRemoved);
                        s.actionsHandled = Handled(world, 1050);
                    });
                }
            }));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete seen_;
    }
    static battle_test::GalleryRun* run_;
    static std::vector<Seen>* seen_;
};

battle_test::GalleryRun* BlastGallery::run_ = nullptr;
std::vector<Seen>* BlastGallery::seen_ = nullptr;

TEST_F(BlastGallery, TheQuestIsWonAlikeOnBothClients) {
    battle_test::ExpectAllWonAlike(*run_);
    // The skills came through the room's enemy-turn action on both.
    EXPECT_GT((*seen_)[0].actionsHandled, 0u);
    EXPECT_EQ((*seen_)[1].actionsHandled, (*seen_)[0].actionsHandled);
}

TEST_F(BlastGallery, TheSelfExplosionStandsAtItsScaleAndStrikesWithTheBombsShareOfItsAttack) {
    const Seen& a = (*seen_)[0];
    const Seen& b = (*seen_)[1];
    ASSERT_FALSE(a.blasts.empty());
    // One blast for the room, under one Guid on both: scale 2500/1000, power 301 x 500 / 1000.
    EXPECT_EQ(b.blasts, a.blasts);
    for (const auto& [guid, blast] : a.blasts) {
        EXPECT_FLOAT_EQ(blast.first, 2.5f) << guid;
        EXPECT_EQ(blast.second, 150) << guid;
    }
    // The bumpos beside the bomb were struck, by the turn player's client only.
    EXPECT_GE(a.blastHitsSent + b.blastHitsSent, 1);
}

TEST_F(BlastGallery, TheBigBumpoChargesAndTheDownerCutsTheGaugeOnBoth) {
    const Seen& a = (*seen_)[0];
    const Seen& b = (*seen_)[1];
    EXPECT_FALSE(a.bigBumpoAttacks.empty());
    EXPECT_EQ(b.bigBumpoAttacks, a.bigBumpoAttacks);
    EXPECT_GT(a.gaugeRemoved, 0);
    EXPECT_EQ(b.gaugeRemoved, a.gaugeRemoved);
}

// The explosion's deck hit at its edges, the blast's exact damage, and a charged attack named
// without its root, each sent through the room by the turn player as the enemy turn sends it.
TEST(BlastSkillsRoom, TheDeckHitAtItsEdgesTheBlastsExactDamageAndAMessageWithoutRootsThroughTheRoom) {
    battle_test::BattleRoom room(2);
    for (size_t i = 0; i < 2; ++i) battle_test::UseGalleryQuest(room.battle(i), kQuest, {kBombWave});
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    battle_test::BattleSetup& alice = room.battle(0);
    battle_test::BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] { return alice.director->CurrentState() == GameStateID::ServiceShot; }, 600));
    room.Frames(5);
    const auto bombOf = [](battle_test::BattleSetup& s) {
        return s.Do([&] {
            const auto bombs = battle_test::EnemiesOf<Bomb>(s.world());
            return bombs.empty() ? nullptr : bombs.front();
        });
    };
    // Weak handles: the bomb falls in its own blast below.
    const Engine::Ref<Bomb> aliceBomb(bombOf(alice));
    const Engine::Ref<Bomb> bobBomb(bombOf(bob));
    ASSERT_TRUE(aliceBomb && bobBomb);
    const std::string caster = alice.Do([&] { return aliceBomb->guid().ToString(); });
    const auto send = [&](uint32_t skill, Ovani::IntList groups, Ovani::IntList roots) {
        alice.Do([&] {
            ActuateSkillParam p;
            p.isEnemy = true;
            p.skillTableID = skill;
            p.guidString = caster;
            p.targetGroupIndices = groups;
            p.targetRootIndices = roots;
            Ovani::AppNetworkManager::Current().EnemyTurnAction(p);
        });
        room.Frames(5);
    };
    struct Row {
        const char* what;
        int32_t attack;
        uint32_t skill;
        int32_t deckAfter;
    };
    const Row rows[] = {
        // Kept as the tables mean it: 999 x 1 / 1000 truncates to 0.
        {"999 at rate 1 takes nothing", 999, kThrowAtRateOne, 1000},
        {"301 at rate 1000 takes 301", 301, kThrow, 699},
        // In 64 bits: the largest attack at rate 1000 takes the whole deck, it does not wrap.
        {"the largest attack takes all", INT_MAX, kThrow, 0},
    };
    for (const Row& row : rows) {
        for (battle_test::BattleSetup* s : {&alice, &bob}) {
            Bomb* bomb = s == &alice ? aliceBomb.get() : bobBomb.get();
            s->Do([&] {
                s->director->deckHp->InitDeckHp(1000);
                bomb->attackPower = row.attack;
            });
        }
        const int throwsBefore = alice.Do([&] { return aliceBomb->explosionRequests; });
        send(row.skill, std::nullopt, std::nullopt);
        EXPECT_EQ(alice.director->deckHp->DeckHp, row.deckAfter) << row.what;
        EXPECT_EQ(bob.director->deckHp->DeckHp, row.deckAfter) << row.what;
        // The bomb's throw ended on both: it waits again, with no bomb in flight.
        for (Bomb* bomb : {aliceBomb.get(), bobBomb.get()}) {
            EXPECT_EQ(bomb->activeSkillState, Bomb::ActiveSkillState::None) << row.what;
            EXPECT_FALSE(bomb->bombShown) << row.what;
        }
        EXPECT_EQ(alice.Do([&] { return aliceBomb->explosionRequests; }), throwsBefore) << row.what;
    }
    // The self-explosion at attack 301 and rate 500: a blast of scale 2.5 whose touch takes 150,
    // no more and no less (no combo, no spread, no critical), from each bumpo beside the bomb, on
    // both clients; the turn player's client alone sends the hits.
    const auto bumpoLives = [](battle_test::BattleSetup& s) {
        return s.Do([&] {
            std::vector<int32_t> lives;
            for (auto* e : EnemyManager::Of(s.world())->Lists()) {
                if (e->objectID == static_cast<Ovani::ObjectID>(101)) lives.push_back(e->life);
            }
            return lives;
        });
    };
    ASSERT_EQ(bumpoLives(alice), (std::vector<int32_t>{400, 400}));
    for (Bomb* bomb : {aliceBomb.get(), bobBomb.get()}) bomb->attackPower = 301;
    // In play, where the enemies take hits.
    alice.ForcePlay();
    bob.ForcePlay();
    int blastHits = -1;
    float blastScale = 0.0f;
    send(kSelfExplosion, std::nullopt, std::nullopt);
    for (int i = 0; i < 40; ++i) {
        room.Frames(1);
        alice.Do([&] {
            for (const auto& b : Ovani::BulletManager::Of(alice.world())->Lists()) {
                if (auto* blast = dynamic_cast<Blast*>(b.get())) {
                    blastHits = std::max(blastHits, blast->hitsSent);
                    blastScale = blast->transform()->localScale().x;
                }
            }
        });
    }
    EXPECT_FLOAT_EQ(blastScale, 2.5f);
    // The two bumpos, and the bomb itself: sent the skill directly, it still stands in its blast.
    EXPECT_EQ(blastHits, 3);
    EXPECT_EQ(bumpoLives(alice), (std::vector<int32_t>{250, 250}));
    EXPECT_EQ(bumpoLives(bob), (std::vector<int32_t>{250, 250}));
    // Its armed skill ended on both (the bomb itself may have left the field since).
    for (const Engine::Ref<Bomb>* bomb : {&aliceBomb, &bobBomb}) {
        if (*bomb) {
            EXPECT_TRUE((*bomb)->execDeadSkill);
        }
    }
    // A charged attack whose message lacks its root names no big bumpo: nothing starts, nothing
    // breaks, on either client.
    const uint64_t handledBefore = alice.Do([&] { return Handled(alice.world(), 1050); });
    send(kBigBumpoAttack, std::vector<int32_t>{0}, std::nullopt);
    send(kBigBumpoAttack, std::nullopt, std::vector<int32_t>{0});
    EXPECT_EQ(alice.Do([&] { return Handled(alice.world(), 1050); }), handledBefore + 2);
    EXPECT_EQ(alice.Do([&] { return Ovani::BulletManager::Of(alice.world())->BulletCount(); }), 0);
    EXPECT_EQ(bob.Do([&] { return Ovani::BulletManager::Of(bob.world())->BulletCount(); }), 0);
    for (battle_test::BattleSetup* b : {&alice, &bob}) b->Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

// The lit lamp's light zone in the wood quest's ghost wave, solo, on the shipping road: the lamp
// makes the zone under its area's Guid at the area's size, the zone reveals the hidden ghost it
// touches, and while the zone is paused outside a special shot's loop it reports nothing.
TEST(GhostLightZone, TheLampsZoneRevealsTheGhostAndAPausedZoneReportsNothing) {
    using Zone = Ovani::BulletGhostLightZoneController;
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, 9006, {100002});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    driver.Observe(0);
    const auto zoneOf = [&]() -> Zone* {
        Ovani::BulletManager* bullets = Ovani::BulletManager::Of(battle.world());
        for (const auto& b : bullets ? bullets->Lists() : std::vector<Engine::Ref<Ovani::BulletBaseController>>{}) {
            if (auto* z = dynamic_cast<Zone*>(b.get())) return z;
        }
        return nullptr;
    };
    int zonesSeen = 0, reportsWhilePaused = 0, reveals = 0;
    bool pausedOnce = false;
    std::set<const Zone*> zones;
    for (long long frame = 1; frame <= 30LL * 60 * 4 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            for (auto* e : EnemyManager::Of(battle.world())->Lists()) {
                if (auto* g = dynamic_cast<Ovani::Battle::EnemyGhostController*>(e)) reveals = std::max(reveals, g->reveals);
            }
            Zone* zone = zoneOf();
            if (!zone) return;
            if (zones.insert(zone).second) {
                ++zonesSeen;
                EXPECT_FLOAT_EQ(zone->transform()->localScale().x, 1.0f);
                ASSERT_TRUE(zone->BulletParameter.has_value());
                EXPECT_FALSE(zone->BulletParameter->GuidString.empty());
            }
        });
        // Once the ghost has been revealed, the zone is paused for three seconds: no report comes.
        const Engine::Ref<Zone> zone(battle.Do([&] { return zoneOf(); }));
        if (reveals > 0 && !pausedOnce && zone) {
            pausedOnce = true;
            battle.Do([&] { zone->Paused(); });
            const int before = zone->lightHits;
            battle.Frames(90);
            if (zone) reportsWhilePaused = zone->lightHits - before;
            battle.Do([&] {
                if (zone) zone->UnPaused();
            });
        }
    }
    EXPECT_TRUE(driver.IsWon());
    EXPECT_GE(zonesSeen, 1);
    EXPECT_GE(reveals, 1);
    EXPECT_TRUE(pausedOnce);
    EXPECT_EQ(reportsWhilePaused, 0);
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

}  // namespace
