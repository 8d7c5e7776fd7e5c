// One whole solo turn on a loaded battle: the served ball leaves on the aim's release, the slope
// brings it back to the turn player, whose Just swing sends it at the Just speed into the basic
// enemy (one hit at the combo's rate, combo 1), and it rolls back past the player for a back-line
// miss, which the crowd groans at; its life drains, its end moves the turn to the item move, the
// enemy turn lands the deck attack at the attribute's rate, and the turn passes to the next player
// and card. In a room of two worlds the watching one ends the same turn holding the same deck,
// combo, score, turn indices, enemy life and object table.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/flow/SoundIds.h"
#include "battle/EventTap.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerStage.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"
#include "battle/BattleRoom.h"
#include "support/MasterFixtureLoader.h"
#include "support/KeptLists.h"

namespace {

using battle_test::BattleWorld;
using Engine::Vector2;
using Framework::Touch::TouchGesture;
using Ovani::AttributeID;
using Ovani::GameStateID;
using Ovani::JudgeID;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kDeckAttack = 9201;  // 120 to the deck (tests/fixtures/master/battle)

// Life 5000, blue, one deck attack due at every enemy turn.
void SetUpEnemy(EnemyBaseController& enemy) {
    Ovani::Table::EnemyTurnAttackInfo attack;
    attack.Param->EnemyTurnSkillTableID = kDeckAttack;
    attack.Param->Interval = 1;
    attack.TargetGroupIndexes = std::vector<int32_t>{0};
    attack.GroupCount = 1;
    enemy.SetUp(5000, AttributeID::Blue, 0, 0, OvaniTest::KeptAttacks({attack}));
    // Its deck-HP bullet carries attack x the skill's percentage: 100 x 120%.
    enemy.attackPower = enemy.defaultAttackPower = 100;
}

EnemyBaseController* EnemyOf(battle_test::BattleSetup& s) {
    const auto& enemies = s.standIns->enemies->objects();
    return enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
}

using battle_test::Aim;

Ovani::PlayerBaseController* MakePlayer() { return OvaniTest::MakeSwingPlayer(OvaniTest::MakeJudgeGuide()); }

TEST(SoloTurn, ServedSwungHitAttackedAndPassedOn) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    EnemyBaseController* enemy = nullptr;
    Ovani::PlayerBaseController* player = nullptr;
    battle.Do([&] {
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
        battle.director->deckHp->InitDeckHp(1000);
        // The field's slope toward the players, which brings a served ball back to the racket.
        battle.balls->addForce = Engine::Vector3(0, 0, 6);
        battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0}, 0,
                               std::nullopt);
        enemy = EnemyOf(battle);
        if (enemy) SetUpEnemy(*enemy);
        player = MakePlayer();
    });
    ASSERT_NE(enemy, nullptr);
    // The deck damages sent, each applied as the room's handler does.
    auto deckDamage = battle.Do([&] {
        return battle_test::EventTap<Ovani::DecrementDeckHpParameter>::On(
            Ovani::AppNetworkEventCode::DecrementDeckHp, [&](const Ovani::DecrementDeckHpParameter& p) {
                battle.director->deckHp->DecDeckHp(p.decValue, static_cast<AttributeID>(p.attributeId), p.damageParam);
            });
    });

    auto sound = std::make_shared<battle_test::SoundIds>();
    battle.Do([&] { battle.world().Provide<Ovani::Battle::Ports::IBattleSound>(sound); });

    // The turn's ball waits at the player until the shot is released.
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, 0}, 0.0f, 3000, 0.0f, Ovani::ObjectState::Wait);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] {
        ball->attackPower = 1234;
        battle.director->GoShot();
    });
    battle.Frames(1);
    ASSERT_EQ(battle.director->CurrentState(), GameStateID::ServiceShot);
    battle.Frames(30);  // the floor hint's second
    ASSERT_TRUE(battle.director->gameShotController->isActive);
    // Pulled straight down: served straight ahead.
    Aim(battle, TouchGesture::Began, 540, 900);
    Aim(battle, TouchGesture::Drag, 540, 700);
    Aim(battle, TouchGesture::Tap, 540, 700);
    EXPECT_FLOAT_EQ(battle.director->shotPower, 0.5f);
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::Play; }, 5));
    EXPECT_TRUE(ball->IsState(Ovani::ObjectState::Move));

    // Away on the serve, then down the slope back to the racket.
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return ball->position().z > 0.01f; }, 10));
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return ball->forward().z < 0.0f && ball->position().z < 0.5f; }, 60));
    battle.Do([&] {
        player->OnTouchEvent(OvaniTest::Touch(TouchGesture::Began, Vector2(100, 100)));
        player->OnTouchEvent(OvaniTest::Touch(TouchGesture::Tap, Vector2(100, 100)));
    });
    EXPECT_EQ(player->attackJudgeID, JudgeID::Just);
    EXPECT_FLOAT_EQ(ball->speedPower, 16.0f);
    EXPECT_GT(ball->forward().z, 0.0f);

    // Into the enemy: one hit of attack 1234 at the combo's 1000, spread below 50 per mille,
    // resisted by the blue enemy (x 0.75).
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return enemy->life < 5000; }, 60));
    battle.Frames(5);
    const int32_t dealt = 5000 - enemy->life;
    EXPECT_GE(dealt, 1234 * 3 / 4);
    EXPECT_LE(dealt, 1294 * 3 / 4);
    EXPECT_EQ(battle.director->deckHp->ComboCount(), 1u);
    EXPECT_FALSE(battle.director->isWaveClear);

    // The ball's life drains out by itself, and the lifeless ball ends on the director's checks.
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return ball->IsBuzzerBeater(); }, 120));
    EXPECT_EQ(ball->life(), 0);
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::WaitItemNextPosition; }, 60));
    EXPECT_FALSE(battle.director->isPlay());
    // The turn's end ran its hooks once (the director's own hides the special-shot card gauge).
    const auto& calls = battle.standIns->ui->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "HideSpecialShotCardGauge()"), 1);

    // The item move hands over to the enemy turn: one deck damage, blue on red cards at 800.
    battle.Do([&] { battle.director->ExitItemNextPosition(GameStateID::EnemyAttack); });
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::PlayerChange; }, 150));
    // Before it, the returned ball rolled back past the player unswung: the back line's miss, of
    // the quest's back-wall damage (none in this quest) and no attribute.
    ASSERT_EQ(deckDamage->seen.size(), 2u);
    EXPECT_EQ(deckDamage->seen[0].attributeId, static_cast<int32_t>(AttributeID::None));
    EXPECT_EQ(deckDamage->seen[0].decValue, battle.standIns->quest->backWallDamage);
    // The crowd groans once, at the miss.
    EXPECT_EQ(sound->Count(500012), 1);
    EXPECT_EQ(deckDamage->seen[1].attributeId, static_cast<int32_t>(AttributeID::Blue));
    EXPECT_EQ(deckDamage->seen[1].decValue, 120);
    // Every hit on the deck costs at least 1, the miss of no damage too.
    EXPECT_EQ(battle.director->deckHp->DeckHp, 1000 - 1 - 96);
    // The next turn: the next player slot and card, the combo over.
    EXPECT_EQ(battle.director->playerTurnIndex(), 1);
    EXPECT_EQ(battle.director->cardIndex(), 1);
    EXPECT_EQ(battle.director->turnIndex, 1u);
    EXPECT_EQ(battle.director->deckHp->ComboCount(), 0u);
}


// The same turn in a room: Alice has the turn and plays it; Bob's world follows by the room's
// events alone and ends the turn holding what Alice's holds.
TEST(RoomTurn, BothWorldsEndTheTurnAlike) {
    using battle_test::BattleSetup;
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    for (BattleSetup* s : {&a, &b}) s->Do([&] { s->balls->addForce = Engine::Vector3(0, 0, 6); });
    Ovani::PlayerBaseController* player = nullptr;
    a.Do([&] {
        a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 4}, {0, 180, 0}, 0, std::nullopt);
        a.balls->Create(Ovani::ObjectIDs::Ball_Normal, 0, {0, 0, 0}, {0, 0, 0}, 3000, Ovani::ObjectState::Wait, 1, 0.0f, 3000,
                        0.0f, 0, 0.0f);
        player = MakePlayer();
    });
    room.Frames(3);
    for (BattleSetup* s : {&a, &b}) {
        ASSERT_NE(EnemyOf(*s), nullptr);
        s->Do([&] { SetUpEnemy(*EnemyOf(*s)); });
        ASSERT_EQ(s->Do([&] { return s->balls->ControlBallCount(); }), 1);
    }
    Ovani::BallBaseController* ball = a.Do([&] { return a.balls->ControlBalls().front(); });
    a.Do([&] { ball->attackPower = 1234; });
    for (BattleSetup* s : {&a, &b}) s->Do([&] { s->director->GoShot(); });
    room.Frames(1);
    ASSERT_EQ(a.director->CurrentState(), GameStateID::ServiceShot);
    ASSERT_EQ(b.director->CurrentState(), GameStateID::ServiceShotWait);
    room.Frames(30);  // the floor hint's second
    Aim(a, TouchGesture::Began, 540, 900);
    Aim(a, TouchGesture::Drag, 540, 700);
    Aim(a, TouchGesture::Tap, 540, 700);
    ASSERT_TRUE(room.Until([&] {
        return a.director->CurrentState() == GameStateID::Play && b.director->CurrentState() == GameStateID::Play;
    }, 10));

    // Back down the slope to Alice's racket, and the Just swing.
    ASSERT_TRUE(room.Until([&] { return ball->forward().z < 0.0f && ball->position().z < 0.5f; }, 60));
    a.Do([&] {
        player->OnTouchEvent(OvaniTest::Touch(TouchGesture::Began, Vector2(100, 100)));
        player->OnTouchEvent(OvaniTest::Touch(TouchGesture::Tap, Vector2(100, 100)));
    });
    EXPECT_FLOAT_EQ(ball->speedPower, 16.0f);
    ASSERT_TRUE(room.Until([&] { return EnemyOf(b)->life < 5000; }, 60));
    ASSERT_TRUE(room.Until([&] { return ball->IsBuzzerBeater(); }, 150));
    ASSERT_TRUE(room.Until([&] {
        return a.director->CurrentState() == GameStateID::WaitItemNextPosition &&
               b.director->CurrentState() == GameStateID::WaitItemNextPosition;
    }, 60));
    // The item move's hand-over, sent by the turn player to both.
    a.Do([&] { Ovani::AppNetworkManager::Current().ExitItemNextPosition(static_cast<int32_t>(GameStateID::EnemyAttack)); });
    ASSERT_TRUE(room.Until([&] {
        return a.director->CurrentState() == GameStateID::PlayerChange && b.director->CurrentState() == GameStateID::PlayerChange;
    }, 200));
    room.Frames(2);

    EXPECT_LT(EnemyOf(a)->life, 5000);
    EXPECT_EQ(EnemyOf(b)->life, EnemyOf(a)->life);
    EXPECT_EQ(a.director->deckHp->DeckHp, 1000 - 1 - 96);
    EXPECT_EQ(b.director->deckHp->DeckHp, a.director->deckHp->DeckHp);
    EXPECT_EQ(b.director->deckHp->TotalHitDamage(), a.director->deckHp->TotalHitDamage());
    EXPECT_EQ(b.director->deckHp->Score(), a.director->deckHp->Score());
    EXPECT_EQ(b.director->deckHp->ComboCount(), a.director->deckHp->ComboCount());
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(s->director->playerTurnIndex(), 1);
        EXPECT_EQ(s->director->cardIndex(), 1);
        EXPECT_EQ(s->director->turnIndex, 1u);
    }
    EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
}

}  // namespace
