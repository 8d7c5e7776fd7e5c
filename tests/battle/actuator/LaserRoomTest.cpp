// Lasers in a room of two: the turn player fires a card's cross laser and its two twin lasers as
// their actuators do; both clients then hold the same parents and beams under the same Guids,
// each beam as long as the way to what stops it on either client, carrying the card's attack,
// hitting only on the turn player's judgement, and all of them gone on both by the skill's time
// + 0.4 s with no fade flag left. The beams' hits reach the abilities as the ball's do: each
// damage carries the beam's hit record, so a card's player-skill damage bonus raises it alike on
// both clients. While the beams fade the field, a special ball's skill time stands still unless
// its move is an active buff, and an active move's ball keeps its life.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/actuator/BulletCrossLaserController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletTwinLaserController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/BattleDigest.h"
#include "battle/flow/GameManager.h"
#include "battle/skill/AbilityManager.h"
#include "battle/skill/BallKinds.h"
#include "engine/scene/Transform.h"
#include "net/room/BarrierHolds.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleSetup;
using Engine::Vector3;
using Ovani::BulletCreateParam;
using Ovani::BulletLaserChildBaseController;
using Ovani::BulletLaserParentBaseController;
using Ovani::BulletManager;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kCross = 9601, kTwin = 9602, kLongTwin = 9607;  // tests/fixtures/master/lasers
// The card's attack × the cross laser's power / 1000: 1234 × 1500 / 1000.
constexpr int32_t kAttack = 1851;

void LoadLasers(BattleSetup& s, OvaniTest::RoomHarness& room) {
    s.Do([&] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/lasers"); });
    auto table =
        s.Do([&] { return s.pools->LoadTable<Ovani::PlayerSkillTable>(Engine::AssetReference("guid-playerskilltable")); });
    for (int i = 0; i < 30 && !table.IsCompleted(); ++i) room.Frames(1);
    ASSERT_TRUE(table.IsCompleted() && !table.IsFaulted() && table.Result());
    s.Do([&] { s.pools->cachedPlayerSkillTable = table.Result(); });
}

// Every live laser bullet of a world by Guid: its kind, its reach and its attack.
std::map<std::string, std::string> Lasers(BattleSetup& s) {
    std::map<std::string, std::string> out;
    s.Do([&] {
        for (const auto& ref : BulletManager::Of(s.world())->Lists()) {
            auto* b = ref.get();
            std::string line = std::to_string(static_cast<int32_t>(b->objectID));
            if (auto* beam = dynamic_cast<BulletLaserChildBaseController*>(b)) {
                line += " reach " + std::to_string(beam->maxLaserLength) + " attack " + std::to_string(beam->attackPower);
                line += " of " + (beam->parentObject ? beam->parentObject->guid().ToString() : std::string("none"));
            }
            out[b->guid().ToString()] = line;
        }
    });
    return out;
}

int CountKind(const std::map<std::string, std::string>& lasers, int kind) {
    int n = 0;
    for (const auto& [guid, line] : lasers) n += line.rfind(std::to_string(kind) + " ", 0) == 0 || line == std::to_string(kind);
    return n;
}

// The cross at the panel and the twins above and below it, as skill items.
void FireCrossAndTwins(BulletManager* bullets) {
    BulletCreateParam cross;
    cross.SkillTableID = kCross;
    cross.AttackPower = kAttack;
    cross.IsSkillItem = true;
    bullets->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::CrossLaser), 0, {0, 0, 0}, {}, &cross);
    BulletCreateParam twin = cross;
    twin.SkillTableID = kTwin;
    for (float z : {1.0f, -2.0f}) {
        bullets->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::TwinVerticalLaser), 0, {-1, 0, z}, {}, &twin);
    }
}

TEST(LaserRoom, BothClientsHoldTheSameLasersAndTheyAllEndOnTime) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    LoadLasers(a, room);
    LoadLasers(b, room);
    // A guarding enemy ahead of the cross stops its forward beam; one to its side does not.
    a.Do([&] {
        a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 3}, {0, 180, 0}, 0, std::nullopt);
        a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {3, 0, 0}, {0, 0, 0}, 0, std::nullopt);
    });
    room.Frames(10);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            const auto& enemies = s->standIns->enemies->objects();
            ASSERT_EQ(enemies.size(), 2u);
            for (const auto& e : enemies) dynamic_cast<EnemyBaseController*>(e.get())->SetUp(50000, Ovani::AttributeID::Blue, 0, 0, {});
            dynamic_cast<EnemyBaseController*>(enemies.front().get())->isGuardFront = true;
        });
    }
    room.Frames(10);

    // The cross at the panel, the twins above and below it, in play; only the turn player's
    // calls create.
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            s->director->set_isPlay(true);
            BulletManager* bullets = BulletManager::Of(s->world());
            FireCrossAndTwins(bullets);
        });
    }
    room.Frames(10);  // grown, and every creation event has come round
    const auto onA = Lasers(a), onB = Lasers(b);
    EXPECT_EQ(onA, onB);
    EXPECT_EQ(CountKind(onA, 129), 1);
    EXPECT_EQ(CountKind(onA, 157), 4);
    EXPECT_EQ(CountKind(onA, 225), 2);
    EXPECT_EQ(CountKind(onA, 226), 4);
    EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
    // Each beam is its parent's and carries the card's attack; the cross's beams run to the
    // guarding enemy ahead, past the open one to the right wall, to the back line and to the
    // left wall.
    b.Do([&] {
        std::map<int, float> crossReach;
        for (const auto& ref : BulletManager::Of(b.world())->Lists()) {
            auto* beam = dynamic_cast<BulletLaserChildBaseController*>(ref.get());
            if (!beam) continue;
            EXPECT_NE(beam->parentObject.get(), nullptr);
            EXPECT_EQ(beam->attackPower, kAttack);
            if (dynamic_cast<Ovani::BulletCrossLaserChildController*>(beam)) {
                crossReach[static_cast<int>(std::lround(beam->transform()->eulerAngles().y)) % 360] = beam->maxLaserLength;
            }
        }
        ASSERT_EQ(crossReach.size(), 4u);
        EXPECT_GT(crossReach[0], 1.5f);
        EXPECT_LT(crossReach[0], 3.0f);
        EXPECT_NEAR(crossReach[90], 5.5f, 1e-2f);
        EXPECT_NEAR(crossReach[180], 7.94f, 1e-2f);
        EXPECT_NEAR(crossReach[270], 5.5f, 1e-2f);
    });

    // The skill's 2 s after growing, then 0.2 s of narrowing: all gone on both, no fade left.
    room.Frames(63);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            BulletManager* bullets = BulletManager::Of(s->world());
            EXPECT_TRUE(bullets->Lists().empty()) << bullets->Lists().size();
            EXPECT_FALSE(bullets->IsAnyOneFadeFlag());
        });
    }
    EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
    // The open enemy took the beams' hits, judged on the turn player's client and sent to both;
    // the guarding one took none.
    std::vector<int32_t> lives[2];
    for (int i = 0; i < 2; ++i) {
        BattleSetup& s = i == 0 ? a : b;
        s.Do([&] {
            for (const auto& e : s.standIns->enemies->objects()) lives[i].push_back(e->life);
        });
    }
    EXPECT_EQ(lives[0], lives[1]);
    ASSERT_EQ(lives[0].size(), 2u);
    EXPECT_EQ(lives[0][0], 50000);
    EXPECT_LT(lives[0][1], 50000);
}

// The cross laser and its twins fired at an open enemy, with card 0's ball waiting on the pull
// floor and, when `bonus`, card 0 doubling its player skills' damage (UpPlayerSkillDamage 1000,
// always). What each client's enemy has lost, and the hit the abilities hold at the end.
struct LaserHits {
    int32_t lostOnA = 0, lostOnB = 0;
    std::optional<Ovani::EnemyHitInfomation> hitOnA, hitOnB;
};

// A room of two with the battle's rows, a deck of 1000 and the lasers' skill table on both.
bool StartWithLasers(battle_test::HarnessBattles& w) {
    if (!w.Start()) {
        ADD_FAILURE() << "no room";
        return false;
    }
    w.LoadMasterAndDeck(1000);
    LoadLasers(*w.a, w.room);
    LoadLasers(*w.b, w.room);
    return true;
}

// The field objects of a world's barrier digest.
std::string DigestField(BattleSetup& s) {
    const std::string line = s.Do([&] { return Ovani::Battle::SharedBattleState("check", *s.director, s.registry); });
    return line.substr(line.find(" objects="));
}

// Each client grows, shines and narrows its beams on its own clock from their creation events, and
// only the turn player's destroy event ends them for the room: a barrier passed while one client's
// beams have narrowed away (standing in their end state until that event) and the other's still
// shine finds the same lasers on both, as they came in.
TEST(LaserRoom, ABarrierComparesTheLasersAsTheyCameInUntilTheTurnPlayerDestroysThem) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(StartWithLasers(w));
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            s->director->set_isPlay(true);
            FireCrossAndTwins(BulletManager::Of(s->world()));
        });
    }
    room.Frames(10);  // grown, and every creation event has come round
    ASSERT_EQ(CountKind(Lasers(b), 157), 4);
    EXPECT_EQ(DigestField(a), DigestField(b));
    EXPECT_NE(DigestField(a).find(":7:"), std::string::npos);
    // The other client's beams reach their end first: they narrow away and wait there for the
    // turn player's destroy event, while the turn player's still shine.
    b.Do([&] {
        for (const auto& ref : BulletManager::Of(b.world())->Lists()) {
            if (auto* beam = dynamic_cast<BulletLaserChildBaseController*>(ref.get())) beam->DisAppear();
        }
    });
    room.Frames(8);
    int endedOnB = 0, shiningOnA = 0;
    b.Do([&] {
        for (const auto& ref : BulletManager::Of(b.world())->Lists()) {
            endedOnB += dynamic_cast<BulletLaserChildBaseController*>(ref.get()) && ref->IsState(Ovani::ObjectState::DisAppear);
        }
    });
    a.Do([&] {
        for (const auto& ref : BulletManager::Of(a.world())->Lists()) {
            shiningOnA += dynamic_cast<BulletLaserChildBaseController*>(ref.get()) && ref->IsState(Ovani::ObjectState::Attack);
        }
    });
    ASSERT_EQ(endedOnB, 8);
    ASSERT_EQ(shiningOnA, 8);
    EXPECT_EQ(DigestField(a), DigestField(b));
    // Once the turn player's own end and destroy events have come round, they are gone from both.
    room.Frames(63);
    EXPECT_EQ(DigestField(a), DigestField(b));
    EXPECT_EQ(DigestField(a).find(":7:"), std::string::npos);
}

LaserHits FireAtOpenEnemy(bool bonus) {
    LaserHits out;
    battle_test::HarnessBattles w;
    if (!StartWithLasers(w)) return out;
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    if (bonus) {
        for (BattleSetup* s : {&a, &b}) {
            s->standIns->quest->cards[0].abilityEffects = {{static_cast<uint32_t>(Ovani::AbilityEffectID::UpPlayerSkillDamage),
                                                             static_cast<uint32_t>(Ovani::AbilityTriggerID::AlWays), 0, 0, 1000}};
        }
    }
    constexpr int32_t kLife = 10000000;
    a.Do([&] {
        a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {3, 0, 0}, {0, 0, 0}, 0, std::nullopt);
        a.balls->Create(Ovani::ObjectIDs::Ball_Normal, 0, {-3, 0, -5}, {0, 0, 0}, 20000, Ovani::ObjectState::Wait, 1, 0.0f, 20000,
                        0.0f, 0, 0.0f);
    });
    room.Frames(10);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            const auto& enemies = s->standIns->enemies->objects();
            if (enemies.size() != 1u) {
                ADD_FAILURE() << "enemies: " << enemies.size();
                return;
            }
            dynamic_cast<EnemyBaseController*>(enemies.front().get())->SetUp(kLife, Ovani::AttributeID::Blue, 0, 0, {});
            s->director->set_isPlay(true);
        });
    }
    room.Frames(10);
    a.Do([&] {
        BulletManager* bullets = BulletManager::Of(a.world());
        FireCrossAndTwins(bullets);
    });
    room.Frames(90);
    auto read = [](BattleSetup& s, int32_t& lost, std::optional<Ovani::EnemyHitInfomation>& hit) {
        s.Do([&] {
            lost = kLife - s.standIns->enemies->objects().front()->life;
            hit = s.standIns->abilities->CurrentHitInfomation();
        });
    };
    read(a, out.lostOnA, out.hitOnA);
    read(b, out.lostOnB, out.hitOnB);
    return out;
}

TEST(LaserRoom, ABeamsHitCarriesItsRecordSoTheCardsSkillBonusRaisesItOnBothClients) {
    const LaserHits plain = FireAtOpenEnemy(false), doubled = FireAtOpenEnemy(true);
    ASSERT_GT(plain.lostOnA, 0);
    // The same hits, rolled from the same seeded source, on both clients of each room.
    EXPECT_EQ(plain.lostOnA, plain.lostOnB);
    EXPECT_EQ(doubled.lostOnA, doubled.lostOnB);
    // Each hit doubled, every one truncated on its own.
    EXPECT_GT(doubled.lostOnA, plain.lostOnA * 19 / 10);
    EXPECT_LE(doubled.lostOnA, plain.lostOnA * 2);
    // The record of the last hit, alike on both: the beam's shooter and skill effect, its attack and
    // the attributes of the laser and of the enemy.
    for (const auto* hit : {&doubled.hitOnA, &doubled.hitOnB}) {
        ASSERT_TRUE(hit->has_value());
        EXPECT_EQ((*hit)->ShooterType, Ovani::BulletShooterType::PlayerSkill);
        EXPECT_TRUE((*hit)->EntrySkillEffectID == kCross || (*hit)->EntrySkillEffectID == kTwin) << (*hit)->EntrySkillEffectID;
        EXPECT_EQ((*hit)->HitAttackPower, kAttack);
        EXPECT_EQ((*hit)->TargetAttributeId, Ovani::AttributeID::Blue);
    }
    EXPECT_EQ(doubled.hitOnA, doubled.hitOnB);
}

// Card 0's super ball (a move of `effectType`, 20 s) on the pull floor of a room in play; the
// cross laser fired beside it once its time has begun to run. Each client's ball's skill time and
// life as the beams stand, a second later, and after they are gone (each client counts its own
// ball's clock from when its copy of the ball came).
struct BallClock {
    float skillBefore = 0, skillDuring = 0, skillAfter = 0;
    int32_t lifeBefore = 0, lifeDuring = 0;
    bool fadingDuring = false;
};

std::vector<BallClock> RunBesideTheLaser(Ovani::SkillEffectTypeID effectType) {
    std::vector<BallClock> out(2);
    battle_test::HarnessBattles w;
    if (!StartWithLasers(w)) return out;
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    constexpr uint32_t kMove = 9901;
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            auto& card = s->standIns->quest->cards[0];
            card.specialMove = kMove;
            card.specialMoveBallSkill = static_cast<int32_t>(Ovani::BallSkillIDs::SuperBall);
            card.specialMoveTimeMs = 20000;
            card.specialMoveEffectType = static_cast<int32_t>(effectType);
            s->director->set_isPlay(true);
        });
    }
    a.Do([&] {
        a.balls->Create(Ovani::BallObjectIDs::Ball_SuperBall, 0, {0, 0, -5}, {0, 0, 0}, 20000, Ovani::ObjectState::Wait, kMove,
                        0.0f, 20000, 0.0f, 0, 0.0f);
    });
    room.Frames(10);
    auto ball = [](BattleSetup& s) { return s.balls->CurrentBallController(); };
    auto each = [&](auto&& f) {
        for (int i = 0; i < 2; ++i) {
            BattleSetup& s = i == 0 ? a : b;
            s.Do([&] {
                if (Ovani::BallBaseController* bc = ball(s)) {
                    f(out[i], *bc, *BulletManager::Of(s.world()));
                } else {
                    ADD_FAILURE() << "no ball on client " << i;
                }
            });
        }
    };
    a.Do([&] {
        BulletCreateParam cross;
        cross.SkillTableID = kCross;
        cross.AttackPower = kAttack;
        BulletManager::Of(a.world())->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::CrossLaser), 0, {3, 0, 0}, {}, &cross);
    });
    room.Frames(5);  // the beams made on both clients
    each([](BallClock& c, Ovani::BallBaseController& bc, BulletManager&) {
        c.skillBefore = bc.BallSkillLife;
        c.lifeBefore = bc.life();
    });
    room.Frames(30);
    each([](BallClock& c, Ovani::BallBaseController& bc, BulletManager& bullets) {
        c.skillDuring = bc.BallSkillLife;
        c.lifeDuring = bc.life();
        c.fadingDuring = bullets.IsAnyOneFadeFlag();
    });
    room.Frames(90);  // the beams gone, and more than a second since
    each([](BallClock& c, Ovani::BallBaseController& bc, BulletManager& bullets) {
        EXPECT_FALSE(bullets.IsAnyOneFadeFlag());
        c.skillAfter = bc.BallSkillLife;
    });
    return out;
}

TEST(LaserRoom, FadingBeamsHoldASpecialBallsTimeUnlessItsMoveIsAnActiveBuff) {
    using T = Ovani::SkillEffectTypeID;
    struct Case {
        T type;
        bool timeRunsWhileFading, lifeRuns;
    };
    for (const Case& c : {Case{T::Invalid, false, true}, Case{T::Active, false, false}, Case{T::Buff_Active, true, true},
                          Case{T::Buff_Passive, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const std::vector<BallClock> clients = RunBesideTheLaser(c.type);
        for (const BallClock& k : clients) {
            EXPECT_TRUE(k.fadingDuring);
            // The move's time had begun to run before the laser, and runs again once it is gone.
            EXPECT_LT(k.skillBefore, 20.0f);
            EXPECT_GT(k.skillBefore, 19.0f);
            EXPECT_LT(k.skillAfter, k.skillDuring - 1.0f);
            if (c.timeRunsWhileFading) {
                // At the pace of the ball's slowing near the player.
                EXPECT_LT(k.skillDuring, k.skillBefore - 0.5f);
            } else {
                EXPECT_FLOAT_EQ(k.skillDuring, k.skillBefore);
            }
            if (c.lifeRuns) {
                EXPECT_LT(k.lifeDuring, k.lifeBefore);
            } else {
                EXPECT_EQ(k.lifeDuring, k.lifeBefore);
            }
        }
    }
}

// The turn player fires two twin lasers of 6 s in play and taps the union vorch at once:
// her beams shine on through the show's gauge, whose barriers wait for Bob, who sits out
// `bobStalls` frames as the show begins. Her frames from the fire until her last laser is gone,
// and those of them in which her director stood held at a barrier (its polls grew).
struct LaserLife {
    int frames = -1;
    int held = 0;
    bool gaugeMet = false;
};

LaserLife LaserLifeAcrossTheGauge(int bobStalls) {
    LaserLife out;
    battle_test::HarnessBattles w;
    if (!StartWithLasers(w)) return out;
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.ToAlicesServe();
    battle_test::ReleaseShot(a);
    if (!room.Until([&] { return a.director->isPlay() && b.director->isPlay(); }, 60)) {
        ADD_FAILURE() << "no play";
        return out;
    }
    for (BattleSetup* s : {&a, &b}) s->Do([&] { s->director->SetupUnionVorchParameter(4, 4); });
    a.Do([&] {
        BulletCreateParam twin;
        twin.SkillTableID = kLongTwin;
        twin.AttackPower = kAttack;
        twin.IsSkillItem = true;
        for (float z : {1.0f, -2.0f}) {
            BulletManager::Of(a.world())->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::TwinVerticalLaser), 0, {-1, 0, z},
                                                       {}, &twin);
        }
    });
    if (!a.Do([&] { return a.director->RequestUnionVorch(); })) {
        ADD_FAILURE() << "the union vorch was refused";
        return out;
    }
    int stalled = 0;
    room.held = [&](size_t c) {
        if (c != 1 || stalled >= bobStalls || a.director->CurrentState() != Ovani::GameStateID::UnionVorchPerformance) return false;
        ++stalled;
        return true;
    };
    const auto polls = [&] { return a.world().Get<Ovani::BarrierHolds>().polls; };
    for (int frame = 0; frame < 900; ++frame) {
        if (Lasers(a).empty()) {
            out.frames = frame;
            break;
        }
        const uint64_t before = polls();
        room.Frames(1);
        out.held += polls() != before;
        out.gaugeMet = out.gaugeMet || a.director->CurrentState() == Ovani::GameStateID::UnionVorchPerformance;
    }
    room.held = nullptr;
    return out;
}

// How long the turn player's lasers stand decides whether they are still there, on every client
// (through her destroy events), at the room's next barrier: counted in the battle's own steps, not
// in the frames her battle spent held waiting for the others, it comes out the same however slow
// they were.
TEST(LaserRoom, LasersHeldAtABarrierLastAsManyBattleStepsHoweverLongTheHold) {
    const LaserLife prompt = LaserLifeAcrossTheGauge(0);
    ASSERT_GE(prompt.frames, 0) << "the lasers never ended";
    ASSERT_TRUE(prompt.gaugeMet);
    for (const int stalls : {20, 45}) {
        SCOPED_TRACE("Bob stalled " + std::to_string(stalls) + " frames");
        const LaserLife held = LaserLifeAcrossTheGauge(stalls);
        ASSERT_GE(held.frames, 0) << "the lasers never ended";
        // The stall held her at the gauge's barrier, and the lasers stood through it.
        EXPECT_GE(held.held, prompt.held + stalls / 2);
        EXPECT_EQ(held.frames - held.held, prompt.frames - prompt.held);
    }
}

}  // namespace
