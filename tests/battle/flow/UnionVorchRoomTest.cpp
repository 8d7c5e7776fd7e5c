// The union vorch in a room of two, through the real director: union souls taken by the turn
// player's ball charge both clients' gauges (the turn player's AssistInfo keeps them alike) up
// to the capacity; the union vorch button's TeamSkillPerformance starts the performance on both;
// both compute the same strike; its bullet stands on both under one Guid, slows the game to 0.4
// for 0.7 s of game time from its appearance, and damages only in its 2 s attack; the barrier
// after the strike releases both, and only the turn player sends the ball's return; the ball
// served again after it ends its turn as any other. Both clients' union vorch buttons show the
// gauge as it fills and 0 after the performance; the show moves the items and the game camera's
// layers in the performance's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/player/CharacterCutInManager.h"
#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletUnionVorchController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/GameStatesPerformance.h"
#include "battle/flow/UnionVorchStrike.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/skill/UnionVorchTriggerController.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "engine/core/Coverage.h"
#include "engine/loop/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkEvents.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/PythonMsgpack.h"

namespace {

using battle_test::BattleSetup;
using Ovani::GameStateID;
using Ovani::BulletUnionVorchController;
using Code = Ovani::AppNetworkEventCode;
using Sub = Ovani::Battle::UnionVorchPerformance::SubState;

uint64_t Sent(BattleSetup& s, Code code) {
    const auto counts = s.world().Get<Engine::Coverage>().Snapshot();
    const auto& codes = counts.Codes(Engine::Coverage::Family::EventSent);
    const auto it = codes.find(static_cast<int>(code));
    return it == codes.end() ? 0 : it->second;
}

Ovani::GameStateUnionVorchPerformance& UnionState(BattleSetup& s) {
    return static_cast<Ovani::GameStateUnionVorchPerformance&>(
        s.director->gameStateController->GetGameState(GameStateID::UnionVorchPerformance));
}

BulletUnionVorchController* Strike(BattleSetup& s) {
    const auto live = battle_test::LiveBullets<BulletUnionVorchController>(s);
    return live.empty() ? nullptr : live.front();
}

// What one client saw of its strike, frame by frame.
struct StrikeWatch {
    bool seen = false;
    double appearedAt = -1.0;   // game time of its first frame in Appear
    double slowUntil = -1.0;    // game time of its last frame at 0.4
    double firstNormal = -1.0;  // game time of its first frame back at 1 after the slow motion
    int32_t lifeAtAttack = -1;  // the enemy's life when the attack began
    bool damagedBeforeAttack = false;
    int32_t lifeInAppear = -1;  // the enemy's life as the strike appeared
    bool attacked = false;
};

void Watch(BattleSetup& s, StrikeWatch& w, Ovani::Battle::EnemyBaseController* enemy) {
    s.Do([&] {
        BulletUnionVorchController* bullet = Strike(s);
        const double now = Engine::Time::time();
        const float scale = Engine::Time::timeScale();
        if (bullet) w.seen = true;
        if (bullet && bullet->IsState(Ovani::ObjectState::Appear)) {
            if (w.appearedAt < 0) {
                w.appearedAt = now;
                w.lifeInAppear = enemy ? enemy->life : -1;
            }
            if (scale < 1.0f) w.slowUntil = now;
            if (enemy && enemy->life != w.lifeInAppear) w.damagedBeforeAttack = true;
        }
        if (w.appearedAt >= 0 && w.firstNormal < 0 && scale == 1.0f && w.slowUntil >= 0) w.firstNormal = now;
        if (bullet && bullet->IsState(Ovani::ObjectState::Attack) && !w.attacked) {
            w.attacked = true;
            w.lifeAtAttack = enemy ? enemy->life : -1;
        }
    });
}

constexpr const char* kSubNames[] = {"BGToneDown", "BallExplosion", "Appear", "Transition", "BGToneUp", "MoveBall",
                                     "WaitForGaugeInput", "Cutin", "WaitCutin", "AttackCutin", "AttackCutinWaitBeginBall",
                                     "WaitAttackCutin", "SkillExecute", "WaitEndSkillExecute", "EndSkillExecute", "Exit"};

// What one client's show did to the field, as "what=value@sub-state" at each change: the layer
// of its items and whether the game camera draws the players.
struct ShowWatch {
    std::string items, gameCameraPlayers;
    std::vector<std::string> changes;
};

void WatchShow(BattleSetup& s, ShowWatch& w) {
    s.Do([&] {
        std::string items = "none";
        for (const auto& item : s.standIns->items->objects()) {
            if (!item) continue;
            const std::string layer(Engine::LayerMask::LayerToName(item->sceneObject()->layer()));
            items = items == "none" || items == layer ? layer : "mixed";
        }
        const auto* cameras = s.world().Find<Ovani::BattlePorts::IBattleCameras>();
        const Engine::Camera* game = cameras ? cameras->GameCamera() : nullptr;
        const int players = Engine::LayerMask::NameToLayer("Player");
        std::string drawn = !game ? "none" : (game->cullingMask & (1 << players)) ? "on" : "off";
        const bool inShow = s.director->CurrentState() == GameStateID::UnionVorchPerformance;
        const std::string at =
            inShow ? std::string("@") + kSubNames[static_cast<int>(UnionState(s).performance.subState())] : std::string("@after");
        for (auto [now, was, name] : {std::tuple{&items, &w.items, "items"}, std::tuple{&drawn, &w.gameCameraPlayers, "players"}}) {
            if (!was->empty() && *now != *was) w.changes.push_back(std::string(name) + "=" + *now + at);
            *was = *now;
        }
    });
}

TEST(UnionVorchRoom, TheGaugeFillsTheStrikeIsAlikeAndOnlyTheTurnPlayerSendsTheReturn) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(10000);
    std::vector<std::shared_ptr<Ovani::Battle::BattleSoundRecorder>> sounds;
    for (BattleSetup* s : {&a, &b}) {
        battle_test::CachePlayerSkillTable(*s, [&] { room.Frames(1); });
        s->Do([&] {
            sounds.push_back(Ovani::Battle::BattleSoundRecorder::ProvideTo(s->world()));
            // Cards of dps 1000..4000 (attack × ball time ÷ 1000), the first blue.
            auto& cards = s->standIns->quest->cards;
            for (size_t i = 0; i < cards.size(); ++i) {
                cards[i].attack = static_cast<int32_t>(1000 * (i + 1));
                cards[i].ballTime = 1000;
            }
            cards[0].attribute = Ovani::AttributeID::Blue;
        });
    }
    w.ToAlicesServe();
    ASSERT_EQ(a.director->CurrentState(), GameStateID::ServiceShot);
    battle_test::ReleaseShot(a);
    ASSERT_TRUE(room.Until([&] { return a.director->isPlay() && b.director->isPlay(); }, 60));

    // Four union souls, each taken by the turn player's ball: the gauge reaches 4 of 4 on both
    // clients, silently (exactly the capacity); a fifth changes nothing.
    for (int i = 0; i < 5; ++i) {
        a.Do([&] { a.standIns->items->CreateSupplyItem(Ovani::ObjectIDs::Item_UnionSoul, -3.0f + i, 0.0f, 6.0f); });
        room.Frames(3);
        a.Do([&] {
            Ovani::ObjectBaseController* soul = nullptr;
            for (const auto& item : a.standIns->items->objects()) {
                if (item && item->objectID == Ovani::ObjectIDs::Item_UnionSoul) soul = item.get();
            }
            ASSERT_NE(soul, nullptr);
            Ovani::AppNetworkManager::Of(a.world()).ItemGet(soul, a.balls->CurrentBallController());
        });
        room.Frames(3);
        // Every client's union vorch button shows the charge of the capacity.
        for (BattleSetup* s : {&a, &b}) {
            EXPECT_EQ(s->standIns->ui->assistGauge.charge, std::min(i + 1, 4)) << "soul " << i;
            EXPECT_EQ(s->standIns->ui->assistGauge.max, 4);
        }
    }
    // The gauge as python writes the turn player's AssistInfo (then put back as it was).
    const auto assist = OvaniTest::PythonEncode("[({'AssistNum': 3, 'AssistMaxNum': 4}, False), ({'AssistNum': 1, 'AssistMaxNum': 4}, False)]");
    ASSERT_EQ(assist.size(), 2u);
    b.Do([&] {
        Ovani::AppNetworkManager& net = Ovani::AppNetworkManager::Of(b.world());
        net.EventExecutor().ExecuteBytes(Code::AssistInfo, assist[1], "uB");  // not the turn player's: dropped
        EXPECT_EQ(b.director->unionVorchParameter.ChargeNumber, 4);
        net.EventExecutor().ExecuteBytes(Code::AssistInfo, assist[0], "uA");
        EXPECT_EQ(b.director->unionVorchParameter.ChargeNumber, 3);
        b.director->SetupUnionVorchParameter(4, 4);
    });
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(s->director->unionVorchParameter.ChargeNumber, 4);
        EXPECT_EQ(s->director->unionVorchParameter.ChargeMaxNumber, 4);
    }
    EXPECT_EQ(sounds[0]->Count("SE(90000)"), 0);
    EXPECT_EQ(sounds[1]->Count("SE(90000)"), 0);
    // Only the turn player tells the room its gauge.
    EXPECT_GE(Sent(a, Code::AssistInfo), 4u);
    EXPECT_EQ(Sent(b, Code::AssistInfo), 0u);

    // An enemy where the attack ball strikes.
    auto* enemyA = battle_test::AddEnemy(a, {0, 0, 2.5f}, 1000000);
    ASSERT_NE(enemyA, nullptr);
    room.Frames(10);
    Ovani::Battle::EnemyBaseController* enemyB = b.Do([&] {
        return b.standIns->enemies->objects().empty()
                   ? nullptr
                   : dynamic_cast<Ovani::Battle::EnemyBaseController*>(b.standIns->enemies->objects().back().get());
    });
    ASSERT_NE(enemyB, nullptr);
    b.Do([&] { enemyB->SetUp(1000000, Ovani::AttributeID::Blue, 0, 0, {}); });

    // An item on the field through the show, away from the ball.
    a.Do([&] { a.standIns->items->CreateSupplyItem(Ovani::ObjectIDs::Item_UnionSoul, 5.0f, 0.0f, -7.0f); });
    room.Frames(3);
    ShowWatch showA, showB;
    WatchShow(a, showA);
    WatchShow(b, showB);
    for (ShowWatch* show : {&showA, &showB}) {
        EXPECT_EQ(show->items, "Item");
        EXPECT_EQ(show->gameCameraPlayers, "on");
    }

    EXPECT_FALSE(b.Do([&] { return b.director->RequestUnionVorch(); }));  // not Bob's turn
    ASSERT_TRUE(a.Do([&] { return a.director->RequestUnionVorch(); }));
    // The button's start as python writes it: from Bob, who does not hold the turn, it is
    // refused; Alice's own reaches both.
    const auto begin = OvaniTest::PythonEncode("[({'IsBegin': True}, False)]");
    ASSERT_EQ(begin.size(), 1u);
    b.Do([&] {
        Ovani::AppNetworkManager& net = Ovani::AppNetworkManager::Of(b.world());
        net.EventExecutor().ExecuteBytes(Code::TeamSkillPerformance, begin[0], "uB");
    });
    EXPECT_EQ(b.director->CurrentState(), GameStateID::Play);
    ASSERT_TRUE(room.Until(
        [&] {
            // Watched from the first frame each client is in the show, so that a change is put
            // down to the sub-state it happened in.
            const bool inA = a.director->CurrentState() == GameStateID::UnionVorchPerformance;
            const bool inB = b.director->CurrentState() == GameStateID::UnionVorchPerformance;
            if (inA) WatchShow(a, showA);
            if (inB) WatchShow(b, showB);
            return inA && inB;
        },
        30));
    EXPECT_EQ(Sent(a, Code::TeamSkillPerformance), 1u);

    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(s->director->unionVorchParameter.ChargeNumber, 0);
        // The trigger's cameras are shown while they close in on the ball.
        auto* trigger = Ovani::Battle::UnionVorchStrike::Trigger(*s->director);
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(s->Do([&] { return trigger->TargetCamera()->sceneObject()->activeSelf(); }));
    }

    StrikeWatch wa, wb;
    bool barrierA = false, barrierB = false;
    // The gauge's result on each client, as first shown: the character cut-ins it borrowed.
    using Place = Ovani::Battle::CharacterCutInPlaces::Place;
    std::vector<Ovani::Battle::InGameUIChracterCutInController*> resultA, resultB;
    auto watchResult = [](BattleSetup& s, std::vector<Ovani::Battle::InGameUIChracterCutInController*>& seen) {
        const auto& places = s.standIns->ui->cutIns;
        if (!seen.empty() || places.Held(Place::TeamSkillResult).empty()) return;
        for (const auto& view : places.Held(Place::TeamSkillResult)) seen.push_back(view.get());
        seen.push_back(places.HeldNavi(Place::TeamSkillResult));
    };
    ASSERT_TRUE(room.Until(
        [&] {
            watchResult(a, resultA);
            watchResult(b, resultB);
            Watch(a, wa, enemyA);
            Watch(b, wb, enemyB);
            WatchShow(a, showA);
            WatchShow(b, showB);
            barrierA = barrierA || UnionState(a).performance.subState() == Sub::WaitEndSkillExecute;
            barrierB = barrierB || UnionState(b).performance.subState() == Sub::WaitEndSkillExecute;
            return a.director->CurrentState() == GameStateID::BallReturn && b.director->CurrentState() == GameStateID::BallReturn;
        },
        900));
    EXPECT_TRUE(barrierA);
    EXPECT_TRUE(barrierB);
    // Both members, from the turn player's character on: the first as MainL, the second as SubR,
    // then the navigator; all given back once the gauge was hidden.
    for (auto [s, seen] : {std::pair{&a, &resultA}, std::pair{&b, &resultB}}) {
        const std::vector<int> members = s->standIns->ui->teamSkillGauge.characterIndices();
        ASSERT_EQ(members.size(), 2u);
        EXPECT_EQ(members[0], s->director->playerTurnIndex());
        EXPECT_EQ(members[1], (members[0] + 1) % 4);
        auto* cutins = s->Do([] { return Ovani::Battle::CharacterCutInManager::Instance(); });
        using Ovani::Battle::CutInType;
        EXPECT_EQ(*seen, (std::vector<Ovani::Battle::InGameUIChracterCutInController*>{
                             cutins->Views(CutInType::MainL)[static_cast<size_t>(members[0])].get(),
                             cutins->Views(CutInType::SubR)[static_cast<size_t>(members[1])].get(),
                             cutins->naviCutInController()}));
        EXPECT_TRUE(s->standIns->ui->cutIns.Held(Place::TeamSkillResult).empty());
        EXPECT_EQ(s->standIns->ui->cutIns.lent(), s->standIns->ui->cutIns.givenBack());
    }
    // On both clients: the items and the players go to the event camera from the start; the
    // gauge complete, the game camera draws the players again for the cut-in; after it the items
    // come back for the attack.
    const std::vector<std::string> show{"items=SkillEvent@BGToneDown", "players=off@BGToneDown", "players=on@Cutin",
                                        "items=Item@AttackCutin"};
    EXPECT_EQ(showA.changes, show);
    EXPECT_EQ(showB.changes, show);
    // The performance emptied the gauge: both buttons show 0.
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(s->standIns->ui->assistGauge.charge, 0);
        EXPECT_EQ(s->standIns->ui->assistGauge.max, 4);
    }
    // Only the turn player brings the ball back.
    EXPECT_EQ(Sent(a, Code::BallReturn), 1u);
    EXPECT_EQ(Sent(b, Code::BallReturn), 0u);
    // Both computed the same strike: two members at the stand-in gauge's score, in the turn
    // member's card colour.
    EXPECT_GT(a.director->unionVorchAttackPower(), 0);
    EXPECT_EQ(a.director->unionVorchAttackPower(), b.director->unionVorchAttackPower());
    EXPECT_EQ(a.director->unionVorchAttributeId, Ovani::AttributeID::Blue);
    EXPECT_EQ(b.director->unionVorchAttributeId, Ovani::AttributeID::Blue);

    // The strike plays out on both clients (its slow motion is each client's own).
    ASSERT_TRUE(room.Until(
        [&] {
            Watch(a, wa, enemyA);
            Watch(b, wb, enemyB);
            return !Strike(a) && !Strike(b) && wa.attacked && wb.attacked;
        },
        900));
    for (StrikeWatch* w : {&wa, &wb}) {
        EXPECT_TRUE(w->seen);
        ASSERT_GE(w->appearedAt, 0.0);
        // 0.4 from its appearance for 0.7 s of game time (a frame of 1/30 s at 0.4 is 1/75 s).
        EXPECT_NEAR(w->slowUntil - w->appearedAt, 0.7, 0.03);
        EXPECT_NEAR(w->firstNormal - w->appearedAt, 0.7, 0.03);
    }
    // The turn player judges the hits: nothing while its strike appears, the hit once it attacks.
    // (The other client's strike appears a little later and takes the same hit from the room.)
    EXPECT_FALSE(wa.damagedBeforeAttack);
    // The turn player's hits reach both clients: the strike damaged in its attack.
    EXPECT_LT(enemyA->life, wa.lifeInAppear);
    EXPECT_EQ(enemyA->life, enemyB->life);
    EXPECT_EQ(a.Do([] { return Engine::Time::timeScale(); }), 1.0f);
    EXPECT_EQ(b.Do([] { return Engine::Time::timeScale(); }), 1.0f);

    // The battle goes on: the turn's ball is served again from the turn player's client, and
    // once it has ended the turn passes on from both clients.
    bool served = false;
    ASSERT_TRUE(room.Until(
        [&] {
            if (!served && a.director->CurrentState() == GameStateID::ServiceShot) {
                battle_test::ReleaseShot(a);
                served = true;
            }
            return served && a.director->CurrentState() == GameStateID::WaitItemNextPosition &&
                   b.director->CurrentState() == GameStateID::WaitItemNextPosition;
        },
        3000))
        << "alice in " << static_cast<int>(a.director->CurrentState()) << ", bob in "
        << static_cast<int>(b.director->CurrentState()) << (served ? ", served" : ", not served");
}

// The director's strike from the scores the judge events bring: alike on every client.
TEST(UnionVorchRoom, BothClientsComputeTheSameStrikeFromTheScores) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    for (BattleSetup* s : {w.a.get(), w.b.get()}) {
        s->Do([&] {
            auto& cards = s->standIns->quest->cards;
            for (size_t i = 0; i < cards.size(); ++i) {
                cards[i].attack = static_cast<int32_t>(1000 * (i + 1));
                cards[i].ballTime = 1000;
            }
            s->director->CalcUnionVorchAttackPower({100, 50});
        });
        // (120·1000 + 120·3000 + 50·2000 + 50·4000) / 100 = 7800; × 2.5 = 19500; × 1.15 = 22425.
        EXPECT_EQ(s->director->unionVorchAttackPower(), 22425);
    }
}

// Alice's button can reach Bob while her release has put him in the wait for the play, before
// that wait steps him into it (the room's queue steps him in before its next event; a button run
// in the wait itself still finds him there). Bob steps into the play before the show, as Alice
// did, so the play's start (the enemies' play notice, the turn's ball among it) is had on both
// clients.
TEST(UnionVorchRoom, AButtonHeardBeforeThePlayBeganStillStartsThePlay) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(10000);
    w.ToAlicesServe();
    ASSERT_EQ(a.director->CurrentState(), GameStateID::ServiceShot);
    for (BattleSetup* s : {&a, &b}) s->Do([&] { s->director->SetupUnionVorchParameter(4, 4); });
    // How often a client has started a play: its coverage counts each entry to a state.
    auto plays = [](BattleSetup& s) {
        const auto counts = s.world().Get<Engine::Coverage>().Snapshot();
        const auto& states = counts.Names(Engine::Coverage::Family::State);
        const auto it = states.find("Play");
        return it == states.end() ? uint64_t{0} : it->second;
    };
    ASSERT_EQ(plays(b), 0u);

    // The release's run on Bob: the wait for the play, the play's flag set by the serve's end.
    ASSERT_EQ(b.director->stateMachine.GetCurrentState(), GameStateID::ServiceShotWait);
    b.Do([&] { b.director->PlayWait(); });
    ASSERT_EQ(b.director->stateMachine.GetCurrentState(), GameStateID::PlayWait);
    ASSERT_TRUE(b.director->isPlay());
    ASSERT_EQ(plays(b), 0u);
    // Alice's button, as python writes it, run on Bob before his next update.
    const auto begin = OvaniTest::PythonEncode("[({'IsBegin': True}, False)]");
    ASSERT_EQ(begin.size(), 1u);
    b.Do([&] { Ovani::AppNetworkManager::Of(b.world()).EventExecutor().ExecuteBytes(Code::TeamSkillPerformance, begin[0], "uA"); });

    EXPECT_EQ(b.director->stateMachine.GetCurrentState(), GameStateID::UnionVorchPerformance);
    EXPECT_EQ(plays(b), 1u);
    EXPECT_TRUE(b.director->isSkillPerformance);
}

}  // namespace
