// The sand family's kinds on single gallery waves of a solo battle built the shipping way: the
// underground boss's sink as python writes room event 1062 (and ours as python reads it), the
// invincibility windows the turn player decides, the pillars' shared lifetimes, the sand boss's
// hand-revive records, the hand-revive marker and the face cycle of the ice-flame boss.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MakeEnemy.h"
#include "battle/EventTap.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyIceFlameBossController.h"
#include "battle/enemy/kinds/EnemyOnionBossController.h"
#include "battle/enemy/kinds/EnemySandBossController.h"
#include "battle/enemy/kinds/EnemySandHandReviveController.h"
#include "battle/enemy/kinds/EnemyStagePillars.h"
#include "battle/enemy/kinds/EnemyUnderGroundBossAController.h"
#include "battle/enemy/kinds/EnemyUnderGroundBossBController.h"
#include "battle/flow/BattleDigest.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/events/EventRecords.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/PythonMsgpack.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace {

using namespace Ovani::Battle;

constexpr uint32_t kSandQuest = 9010;

// One gallery wave of the sand quest, played until its enemies stand.
class SandWave {
public:
    explicit SandWave(uint32_t wave) {
        battle_test::UseGalleryQuest(battle, kSandQuest, {wave});
        battle.Start();
    }
    ~SandWave() {
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }
    template <class Kind>
    Kind* Find() {
        Kind* found = nullptr;
        battle_test::StepUntil(battle.world(), [&] {
            battle.Do([&] {
                for (EnemyBaseController* e : EnemyManager::Of(battle.world())->Lists()) {
                    if (auto* k = dynamic_cast<Kind*>(e); k && !k->IsState(Ovani::ObjectState::Appear)) found = k;
                }
            });
            return found != nullptr;
        }, 600);
        return found;
    }
    battle_test::BattleWorld battle;
};

TEST(SandKinds, TheSinkPythonWritesAppliesAndOpensTheTurnPlayersWindow) {
    SandWave w(104005);
    auto* boss = w.Find<EnemyUnderGroundBossAController>();
    ASSERT_NE(boss, nullptr);
    // Param1 3000 of 100000 on a life of 3000: the sink comes past 90 damage since it came up.
    EXPECT_EQ(boss->diffDamageMax, 90);
    const std::string guid = boss->guid().ToString();
    const auto bytes = OvaniTest::PythonEncode("[({'guid': '" + guid + "', 'Life': 123}, True), ({'guid': '" + guid +
                                               "', 'Life': 99999}, True)]");
    ASSERT_EQ(bytes.size(), 2u);
    w.battle.Do([&] {
        Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::UndergroundBossSink, bytes[0],
                                                                        Ovani::AppNetworkManager::Current().selfPlayer().UserId);
    });
    EXPECT_EQ(boss->life, 123);
    EXPECT_EQ(boss->oldLife, 123);
    EXPECT_EQ(boss->diffDamage, 0);
    // The turn player's copy: it sinks, and it sends no damage while its window runs.
    EXPECT_EQ(boss->eventType, EnemyUnderGroundBossAController::EventType::Sink);
    EXPECT_TRUE(boss->IsHoldingDamage());
    // A damage event that reaches it meanwhile (sent before the window) is applied all the same.
    w.battle.Do([&] { boss->Damage(20, Engine::Vector3(), false, false); });
    EXPECT_LT(boss->life, 123);
    // A life beyond its maximum from the wire is held to the maximum.
    w.battle.Do([&] {
        Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::UndergroundBossSink, bytes[1],
                                                                        Ovani::AppNetworkManager::Current().selfPlayer().UserId);
    });
    EXPECT_EQ(boss->life, boss->maxlife);
    // The window closes after 5 s of play; the boss then has taken its group off the field.
    w.battle.Frames(30 * 6);
    EXPECT_FALSE(boss->IsHoldingDamage());
    EXPECT_TRUE(boss->isSink);
}

// The sink comes with more damage than its share since the boss came up, not with exactly its
// share: Param1 3000 of 100000 on a life of 3000 is 90.
TEST(SandKinds, TheUndergroundBossSinksPastItsShareOfDamageNotAtIt) {
    SandWave w(104005);
    auto* boss = w.Find<EnemyUnderGroundBossAController>();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->diffDamageMax, 90);
    std::shared_ptr<battle_test::EventTap<Ovani::EnemyUndergroundBossSinkParam>> sinks;
    w.battle.Do([&] {
        sinks = battle_test::EventTap<Ovani::EnemyUndergroundBossSinkParam>::On(Ovani::AppNetworkEventCode::UndergroundBossSink);
    });
    const auto hitAndWait = [&](int32_t damage) {
        const int32_t before = boss->life;
        w.battle.Do([&] { boss->Damage(damage, Engine::Vector3(), true, false); });
        EXPECT_EQ(boss->life, before - damage);
        battle_test::StepUntil(w.battle.world(), [&] { return boss->IsState(Ovani::ObjectState::Wait); }, 300);
    };
    hitAndWait(90);
    EXPECT_TRUE(boss->IsState(Ovani::ObjectState::Wait));
    EXPECT_TRUE(sinks->seen.empty()) << "exactly its share";
    hitAndWait(1);
    ASSERT_EQ(sinks->seen.size(), 1u) << "one point more";
    EXPECT_EQ(sinks->seen[0].guid, boss->guid());
    EXPECT_EQ(sinks->seen[0].Life, boss->life);
}

// The hole under the underground boss widens on the ground while the boss rises out of it and
// narrows back while the boss is gone; while the team attack pauses the field it hides with the
// boss, and it shows again when the performance ends.
TEST(SandKinds, TheUndergroundHoleWidensAsTheBossRisesNarrowsWhileItIsGoneAndHidesWithItsPause) {
    SandWave w(104005);
    auto* boss = w.Find<EnemyUnderGroundBossAController>();
    ASSERT_NE(boss, nullptr);
    const auto holes = w.battle.standIns->effects->Of(EnemyUnderGroundBossAController::kHoleEffect);
    ASSERT_EQ(holes.size(), 1u);
    const auto* hole = holes[0];
    const auto flat = [&](float across) {
        EXPECT_FLOAT_EQ(hole->scale.x, across);
        EXPECT_FLOAT_EQ(hole->scale.y, 1.0f);
        EXPECT_FLOAT_EQ(hole->scale.z, across);
    };
    // Made at its narrowest, it grew every frame of the rise, up to three times as wide.
    EXPECT_GT(hole->scalings, 3);
    flat(3.0f);
    const std::string guid = boss->guid().ToString();
    const auto sink = OvaniTest::PythonEncode("[({'guid': '" + guid + "', 'Life': 2000}, True)]");
    ASSERT_EQ(sink.size(), 1u);
    w.battle.Do([&] {
        Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::UndergroundBossSink, sink[0],
                                                                        Ovani::AppNetworkManager::Current().selfPlayer().UserId);
    });
    flat(3.0f);
    // 0.7 s of sinking, then it narrows by its widest a second: a third of a second later it is
    // a third narrower, and by the end of the wait it is back at its narrowest.
    w.battle.Frames(21 + 10);
    EXPECT_TRUE(boss->isSink);
    EXPECT_LT(hole->scale.x, 3.0f);
    EXPECT_GT(hole->scale.x, 1.0f);
    w.battle.Frames(60);
    flat(1.0f);
    EXPECT_FALSE(hole->destroyed) << "a sunk boss leaves its hole";
    w.battle.Do([&] { EnemyManager::Of(w.battle.world())->NotifyUnionVorchPerformance(true); });
    boss->isPaused = true;
    w.battle.Frames(1);
    EXPECT_FALSE(hole->active);
    boss->isPaused = false;
    w.battle.Frames(1);
    EXPECT_TRUE(hole->active);
    boss->isPaused = true;
    w.battle.Frames(1);
    EXPECT_FALSE(hole->active);
    w.battle.Do([&] { EnemyManager::Of(w.battle.world())->NotifyUnionVorchPerformance(false); });
    EXPECT_TRUE(hole->active) << "shown again when the performance ends, whatever its last frame";
    boss->isPaused = false;
}

TEST(SandKinds, OurSinkRecordIsTheTwoKeyMapPythonReads) {
    Ovani::RegisterBattleEventFormatters();
    Ovani::MessagePackResolverSetup::RegisterResolver();
    Ovani::EnemyUndergroundBossSinkParam p;
    p.guid = Engine::Guid::Parse("e0000001-0000-4000-8000-000000000000");
    p.Life = 250;
    const auto bytes = Ovani::MessagePack::MessagePackSerializer::Serialize(p);
    EXPECT_EQ(OvaniTest::PythonDecode({bytes})[0], "{str:guid:str:e0000001-0000-4000-8000-000000000000,str:Life:int:250}");
}

TEST(SandKinds, APillarsLifetimeIsTheSameWhateverEachClientDrewBefore) {
    SandWave w(104001);
    auto* pillar = w.Find<EnemySandPillarController>();
    ASSERT_NE(pillar, nullptr);
    // Param1 2000, Param2 2001: always 2 s of ball play.
    EXPECT_FLOAT_EQ(pillar->lifeTimer, 2.0f);
    std::vector<float> drawn;
    w.battle.Do([&] {
        for (int i = 0; i < 3; ++i) {
            // Other draws on either generator before the pillar's own change nothing.
            Engine::Random::Current().NextUInt();
            Engine::LocalRandom::Current().NextUInt();
            drawn.push_back(pillar->SharedSeconds(2000, 9000, 0, 3.0f));
        }
        // Outside 1 <= Param1 < Param2 the lifetime is the 3 s fallback.
        EXPECT_FLOAT_EQ(pillar->SharedSeconds(0, 2000, 0, 3.0f), 3.0f);
        EXPECT_FLOAT_EQ(pillar->SharedSeconds(2000, 2000, 0, 3.0f), 3.0f);
    });
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_EQ(drawn[1], drawn[2]);
    EXPECT_GE(drawn[0], 2.0f);
    EXPECT_LT(drawn[0], 9.0f);
}

TEST(SandKinds, TheSandBossWatchesItsHandGroupsFromTheCurrentPlayerTurn) {
    SandWave w(104001);
    auto* boss = w.Find<EnemySandBossController>();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->handReviveList.size(), 2u);
    EXPECT_EQ(boss->handReviveList[0].EnemyGroupIndex, 1);
    EXPECT_EQ(boss->handReviveList[1].EnemyGroupIndex, 2);
    // Param2 0: a dead group comes back on the first counted turn.
    EXPECT_EQ(boss->handReviveList[0].playerTurnSkillRestMax, 0);

    // The seed is the player-turn index the later steps compare, not the wave's index: at turn
    // index 1 in wave 0 the first step at that same index counts nothing.
    HandReviveController r;
    r.Init(1, 0, 1);
    EXPECT_EQ(r.playerTurn, 1);
    r.execType = HandReviveController::ExecType::Wait;
    r.isReviveStart = true;
    w.battle.Do([&] {
        for (EnemyBaseController* e : EnemyManager::Of(w.battle.world())->Lists()) {
            if (e->groupIndex == 1) e->Damage(1000000, Engine::Vector3(), true, true);
        }
    });
    // Counted while the killed hands are still on the manager's lists.
    w.battle.Frames(1);
    const int32_t turn = boss->PlayerTurnIndex();
    r.playerTurn = turn;
    w.battle.Do([&] { r.Step(*boss); });
    EXPECT_EQ(r.execType, HandReviveController::ExecType::Wait) << "the same turn index counts nothing";
    r.playerTurn = turn + 1;
    w.battle.Do([&] { r.Step(*boss); });
    size_t alive = 0, killed = 0;
    w.battle.Do([&] {
        const auto a = EnemyManager::Of(w.battle.world())->GetAliveEnemies(1);
        alive = a ? a->size() : 0;
        killed = EnemyManager::Of(w.battle.world())->GetKilledEnemies(1, -1).size();
    });
    EXPECT_EQ(r.execType, HandReviveController::ExecType::Revive)
        << "a new turn index with the group dead counts (alive " << alive << ", killed " << killed << ")";
    EXPECT_EQ(r.playerTurnSkillRest, 0);
}

// A dead hand group comes back on the counted turn after its revival count: `Param2` 0 on the
// first, 4 on the fifth; a turn index already counted counts nothing.
TEST(SandKinds, ADeadHandGroupComesBackOnTheTurnAfterItsCount) {
    SandWave w(104001);
    auto* boss = w.Find<EnemySandBossController>();
    ASSERT_NE(boss, nullptr);
    w.battle.Do([&] {
        for (EnemyBaseController* e : EnemyManager::Of(w.battle.world())->Lists()) {
            if (e->groupIndex == 1) e->Damage(1000000, Engine::Vector3(), true, true);
        }
    });
    w.battle.Frames(1);
    const int32_t turn = boss->PlayerTurnIndex();
    for (const auto& [countOfCase, revivesOn] : std::vector<std::pair<int32_t, int>>{{0, 1}, {4, 5}}) {
        const int32_t count = countOfCase;  // a lambda captures variables, not bindings
        SCOPED_TRACE(count);
        HandReviveController r;
        r.Init(1, count, turn);
        r.execType = HandReviveController::ExecType::Wait;
        r.isReviveStart = true;
        w.battle.Do([&] { r.Step(*boss); });
        EXPECT_EQ(r.execType, HandReviveController::ExecType::Wait) << "the turn it was set up in";
        int counted = 0;
        while (counted < 8 && r.execType == HandReviveController::ExecType::Wait) {
            r.playerTurn = turn - 1 - counted;  // the turn index moved on since the last count
            w.battle.Do([&] { r.Step(*boss); });
            ++counted;
        }
        EXPECT_EQ(r.execType, HandReviveController::ExecType::Revive);
        EXPECT_EQ(counted, revivesOn);
        EXPECT_EQ(r.playerTurnSkillRest, count);
    }
}

// The hand-revive marker stands unseen and out of the ball's reach. Coming on, it has the room
// bring back the group before its own once that group has fallen; while one of that group stands
// it asks nothing.
TEST(SandKinds, TheHandReviveMarkerBringsBackTheGroupBeforeItsOwnOnceThatGroupHasFallen) {
    SandWave w(104001);
    ASSERT_NE(w.Find<EnemySandBossController>(), nullptr);
    std::shared_ptr<battle_test::EventTap<Ovani::EnemyReviveParam>> revives;
    w.battle.Do([&] {
        revives = battle_test::EventTap<Ovani::EnemyReviveParam>::On(Ovani::AppNetworkEventCode::ReviveEnemyGroup);
    });
    const auto marker = [&](int32_t group) {
        return w.battle.Do([&]() -> EnemySandHandReviveController* {
            w.battle.registry->Entry(Ovani::ObjectID(EnemySandHandReviveController::kObjectId), Ovani::ObjectTypeID::Enemy,
                                     {0, 0, 4}, {0, 180, 0}, 0, std::nullopt);
            auto* e = dynamic_cast<EnemySandHandReviveController*>(w.battle.standIns->enemies->objects().back().get());
            if (!e) return nullptr;
            e->SetUp(100, Ovani::AttributeID::Red, group, 0, {});
            e->Appear();
            return e;
        });
    };
    // Group 1, the left hand, stands.
    const EnemySandHandReviveController* first = marker(2);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isHit);
    EXPECT_EQ(first->circleShadowScale, 0.0f);
    // Its first frame, which comes after its appearance began, leaves it out of reach too.
    w.battle.Frames(2);
    EXPECT_FALSE(first->isHit);
    EXPECT_TRUE(revives->seen.empty());
    w.battle.Do([&] {
        for (EnemyBaseController* e : EnemyManager::Of(w.battle.world())->Lists()) {
            if (e->groupIndex == 1) e->Damage(1000000, Engine::Vector3(), true, true);
        }
    });
    w.battle.Frames(1);
    ASSERT_NE(marker(2), nullptr);
    ASSERT_EQ(revives->seen.size(), 1u);
    EXPECT_EQ(revives->seen[0]._enemyGroupIndex, 1);
    EXPECT_FALSE(revives->seen[0]._isOnlyLoopGroups);
    // A marker of the first group has no group before it.
    ASSERT_NE(marker(0), nullptr);
    EXPECT_EQ(revives->seen.size(), 1u);
}

// A revive reaches each client at its own moment of the felled enemy's death: just hit and
// flying, vanishing, gone through its disappearance but not yet settled, or waiting off the field.
// Whichever it is, the enemy comes back where it first stood, whole, and stays (its death's vanish
// would otherwise take it off the field again on that client alone). Standing again, its group is
// no longer dead: the sturdy enemy's death that follows is not taken for the final wave's last.
TEST(SandKinds, ARevivedEnemyComesBackAndStaysWhateverItsDeathHadReached) {
    // Its death at 30 frames a second: 0.25 s of flight, 0.25 s of vanish, then its disappearance.
    struct Case {
        int framesAfterKill;
        Ovani::ObjectState stateAtRevive;
        bool settledOffField;
    };
    for (const Case& c : {Case{0, Ovani::ObjectState::Dead, false}, Case{11, Ovani::ObjectState::Dead, false},
                          Case{25, Ovani::ObjectState::DisAppear, false}, Case{200, Ovani::ObjectState::DisAppear, true}}) {
        SCOPED_TRACE(c.framesAfterKill);
        SandWave w(104006);
        ASSERT_NE(w.Find<EnemyBaseController>(), nullptr);
        const auto inGroup = [&](int32_t group) {
            return w.battle.Do([&]() -> EnemyBaseController* {
                for (EnemyBaseController* e : EnemyManager::Of(w.battle.world())->Lists()) {
                    if (e->groupIndex == group) return e;
                }
                return nullptr;
            });
        };
        EnemyBaseController* felled = inGroup(1);
        EnemyBaseController* sturdy = inGroup(0);
        ASSERT_NE(felled, nullptr);
        ASSERT_NE(sturdy, nullptr);
        const Engine::Vector3 stood = felled->position();
        w.battle.Do([&] { felled->Damage(1000000, Engine::Vector3(0.0f, 3.0f, 4.0f), true, true); });
        w.battle.Frames(c.framesAfterKill);
        ASSERT_TRUE(felled->IsState(c.stateAtRevive)) << static_cast<int>(felled->stateMachine.GetCurrentState());
        ASSERT_EQ(felled->IsEnemyFlags(EnemyFlags::DisAppeared), c.settledOffField);
        w.battle.Do([&] { Ovani::AppNetworkManager::Of(w.battle.world()).ReviveEnemyGroup(1, false); });
        w.battle.Frames(150);
        EXPECT_FALSE(felled->IsDisAppeared());
        EXPECT_FALSE(felled->IsState(Ovani::ObjectState::DisAppear));
        EXPECT_EQ(felled->life, felled->maxlife);
        EXPECT_EQ(felled->position(), stood);
        EXPECT_EQ(felled->sceneObject()->transform()->localScale(), Engine::Vector3(1.0f, 1.0f, 1.0f));
        EXPECT_TRUE(felled->isHit);
        w.battle.Do([&] { sturdy->Damage(1000000, Engine::Vector3(), true, true); });
        EXPECT_FALSE(sturdy->IsState(Ovani::ObjectState::EventDead)) << "the revived group stands";
    }
}

TEST(SandKinds, TheIceFlameBossSignalsHopsAndTurnsItsFace) {
    SandWave w(104003);
    auto* boss = w.Find<EnemyIceFlameBossController>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->activeFaceType, EnemyIceFlameBossController::FaceType::Flame);
    bool sawSignal = false, sawHold = false, sawJump = false;
    // The cycle runs in frames of ball play: the scripted player serves.
    OvaniClient::BattleDriver driver(w.battle.world(), battle_test::GalleryScript());
    driver.Observe(0);
    for (long long frame = 1; frame < 30 * 60 && boss->activeFaceType == EnemyIceFlameBossController::FaceType::Flame; ++frame) {
        driver.BeforeFrame();
        w.battle.Frames(1);
        driver.Observe(frame);
        sawSignal |= boss->execType == EnemyIceFlameBossController::ExecType::Signal;
        sawHold |= boss->IsHoldingDamage();
        sawJump |= boss->execType == EnemyIceFlameBossController::ExecType::Jump;
    }
    EXPECT_TRUE(sawSignal);
    EXPECT_TRUE(sawHold);
    EXPECT_TRUE(sawJump);
    ASSERT_EQ(boss->activeFaceType, EnemyIceFlameBossController::FaceType::Ice);
    // Every clip now comes from the ice face's names.
    const auto& ice = EnemyIceFlameBossController::Face(EnemyIceFlameBossController::FaceType::Ice);
    EXPECT_EQ(boss->GetWaitAnimeNameHash(0), ice.base.wait);
    EXPECT_EQ(boss->GetDamageAnimeNameHash(0), ice.base.damage);
    EXPECT_EQ(boss->GetDeadAnimeNameHash(0), ice.base.dead);
    EXPECT_EQ(boss->GetDeadFinishAnimeNameHash(0), ice.base.deadFinish);
    EXPECT_EQ(boss->GetSkillAnimeNameHash(0), ice.skill);
    EXPECT_NE(ice.base.wait, EnemyIceFlameBossController::Face(EnemyIceFlameBossController::FaceType::Flame).base.wait);
}

// The cycle's steps are the turn player's, while a hit ends on each client's own clock: a boss
// that waits again after a hit takes the cycle up where it stood, and a copy that has not waited
// yet when the first signal comes starts the cycle with the turn player's draw.
TEST(SandKinds, TheIceFlameBossKeepsItsCycleThroughAHitAndStartsItAtASignal) {
    using Boss = EnemyIceFlameBossController;
    SandWave w(104003);
    auto* boss = w.Find<Boss>();
    ASSERT_NE(boss, nullptr);
    OvaniClient::BattleDriver driver(w.battle.world(), battle_test::GalleryScript());
    driver.Observe(0);
    int32_t drawsAtSignal = -1, drawsAtTurn = -1;
    bool hit = false, waitedAfterHit = false;
    for (long long frame = 1; frame < 30 * 60 && boss->activeFaceType == Boss::FaceType::Flame; ++frame) {
        driver.BeforeFrame();
        w.battle.Frames(1);
        driver.Observe(frame);
        if (!hit && boss->execType == Boss::ExecType::Signal) {
            drawsAtSignal = boss->faceTimeDraws;
            w.battle.Do([&] {
                boss->SetInvincibleTimer(0.0f);
                boss->Damage(1, Engine::Vector3(), true, false);
            });
            ASSERT_TRUE(boss->IsState(Ovani::ObjectState::Damage));
            hit = true;
        } else if (hit && !waitedAfterHit && boss->IsState(Ovani::ObjectState::Wait)) {
            waitedAfterHit = true;
            EXPECT_EQ(boss->execType, Boss::ExecType::Signal) << "the wait after the hit keeps the cycle's step";
            EXPECT_EQ(boss->faceTimeDraws, drawsAtSignal);
        }
        drawsAtTurn = boss->faceTimeDraws;
    }
    ASSERT_TRUE(waitedAfterHit);
    ASSERT_EQ(boss->activeFaceType, Boss::FaceType::Ice);
    EXPECT_EQ(drawsAtTurn, drawsAtSignal) << "the turn came from the signal before the hit, with no cycle begun again";

    // A copy not yet waiting: the signal starts its cycle with the next draw.
    w.battle.Do([&] {
        boss->execType = Boss::ExecType::None;
        boss->faceTypeSignalWaitTimer.reset();
        boss->faceTypeChangeTimer.reset();
        const int32_t draws = boss->faceTimeDraws;
        EXPECT_FALSE(boss->ApplyStep(static_cast<int32_t>(Boss::ExecType::Jump), boss->position()));
        EXPECT_TRUE(boss->ApplyStep(static_cast<int32_t>(Boss::ExecType::Signal), boss->position()));
        EXPECT_EQ(boss->execType, Boss::ExecType::Signal);
        EXPECT_EQ(boss->faceTimeDraws, draws + 1);
    });
}

// The onion boss reads its row count from its skill's Param2 in whole thousands: the gallery's
// 2500 takes two rows a use, and 999 none (the skill still runs its timer).
TEST(SandKinds, TheOnionBossTakesWholeThousandsOfItsSkillsParam2AsItsRowCount) {
    SandWave w(104004);
    auto* boss = w.Find<EnemyOnionBossController>();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(boss->activeAttackInfos && boss->activeAttackInfos->size() == 1u);
    struct Row {
        uint32_t skill;
        int32_t rows;
    };
    // 104102: Param1 3000, Param2 2500; 104104: Param1 3000, Param2 999.
    for (const Row& r : {Row{104102, 2}, Row{104104, 0}, Row{104102, 2}}) {
        w.battle.Do([&] {
            (*boss->activeAttackInfos)[0].EnemySkillTableID = r.skill;
            boss->InitActiveAttackInfos();
        });
        EXPECT_EQ(boss->eliminationCount, r.rows) << r.skill;
        EXPECT_EQ(boss->activeTurnSkillTableID, r.skill);
        EXPECT_FLOAT_EQ(boss->activeSkillTime, 3.0f);
    }
}

// Boss B's second mesh shows when its dying performance asks for its last clip; a body the pool
// hands out again after that death comes on with the mesh hidden, as the first one did.
TEST(SandKinds, APooledBossBTakenAgainComesOnWithItsSecondMeshHidden) {
    SandWave w(104005);
    auto* boss = w.Find<EnemyUnderGroundBossBController>();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->meshRenderer01.get(), nullptr);
    Engine::SceneObject* second = boss->meshRenderer01->sceneObject();
    EXPECT_FALSE(second->activeSelf());
    w.battle.Do([&] { boss->GetDeadFinishAnimeNameHash(0); });
    ASSERT_TRUE(second->activeSelf());
    w.battle.Do([&] { w.battle.registry->DestroySub(boss->guid()); });
    EnemyUnderGroundBossBController* again = nullptr;
    w.battle.Do([&] {
        again = battle_test::MakeEnemy<EnemyUnderGroundBossBController>(w.battle, EnemyUnderGroundBossBController::kObjectId, 104015,
                                                                          {0.0f, 0.0f, 4.0f});
        if (again) again->Appear();
    });
    ASSERT_EQ(again, boss) << "the pool did not hand the boss out again";
    w.battle.Frames(2);
    EXPECT_FALSE(second->activeSelf());
    w.battle.Do([&] { again->GetDeadFinishAnimeNameHash(0); });
    EXPECT_TRUE(second->activeSelf()) << "its own death shows it again";
}

// A boss A gone below when its wave is won leaves with the wave's other enemies: the next wave
// starts without it, and no barrier of that wave lists it.
TEST(SandKinds, ABossASunkWhenItsWaveIsWonLeavesWithTheWave) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kSandQuest, {104005, 104006});
    battle.Start();
    EnemyUnderGroundBossAController* a = nullptr;
    EnemyUnderGroundBossBController* b = nullptr;
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] {
        for (EnemyBaseController* e : EnemyManager::Of(battle.world())->Lists()) {
            if (e->IsState(Ovani::ObjectState::Appear)) continue;
            if (auto* k = dynamic_cast<EnemyUnderGroundBossAController*>(e)) a = k;
            if (auto* k = dynamic_cast<EnemyUnderGroundBossBController*>(e)) b = k;
        }
        return a && b;
    }, 600));
    const Engine::Guid sunk = a->guid();
    const auto sink = OvaniTest::PythonEncode("[({'guid': '" + sunk.ToString() + "', 'Life': 2000}, True)]");
    ASSERT_EQ(sink.size(), 1u);
    battle.Do([&] {
        Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::UndergroundBossSink, sink[0],
                                                                        Ovani::AppNetworkManager::Current().selfPlayer().UserId);
    });
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return a->IsEnemyFlags(EnemyFlags::DisAppeared); }, 300));
    // Boss B falls to the first hit and wins the wave while A is below.
    b->life = 1;
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    const auto* waves = battle.director->gameWaveController.get();
    // What the room's barriers would compare as the next wave's first serve waits.
    std::string nextWave;
    bool stayed = false;
    battle_test::PlayBattle(battle, driver, 30 * 60 * 4, [&] {
        if (!nextWave.empty() || waves->WaveIndex < 1 || battle.director->CurrentState() != Ovani::GameStateID::ServiceShot) return;
        battle.Do([&] {
            nextWave = SharedBattleState("ServiceShot", *battle.director, battle.registry);
            stayed = battle.registry->Find(sunk) != nullptr;
        });
    });
    ASSERT_FALSE(nextWave.empty()) << "the next wave did not come";
    EXPECT_FALSE(stayed) << "boss A stayed into the next wave";
    EXPECT_EQ(nextWave.find(sunk.ToString()), std::string::npos) << nextWave;
}

}  // namespace
