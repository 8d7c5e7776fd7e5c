/*
 * Drives a single character and the manager of the character list through fakes of the battle
 * world, checking states, clips, positions and bookkeeping. The first fixture builds one animated
 * character on which tests call Attack, Move or StateChange and then advance frames, because a
 * swing's end, a roll or a continued attack only shows up as time passes. The second fixture fills
 * a manager with bare characters and checks turn order, pausing, lookups, creation and placement
 * right after each call, without running frames. Both take the fakes and the world from the same
 * base fixture. A last test covers the JSON form of the creation parameter by itself.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/player/BattleWorld.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/PlayerManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Ovani::JudgeID;
using Ovani::ObjectState;
using Ovani::PlayerBaseController;
using Ovani::PlayerManager;
using Ovani::Battle::PlayerAnimID;

// One character with a model, an animator and short clips, already waiting when a test body
// begins. Tests reach into its public fields, such as the state machine and the animation hashes,
// to see which clip and state a call chose.
class PlayerTest : public OvaniTest::BattleWorldTest {
protected:
    PlayerTest() {
        // The room's copy of a character: what it plays does not go out again.
        fakes_.director->myTurn = false;
        object = Make("Player");
        // The object stays inactive until the animator, its clips and the player component are all
        // attached, so activation meets a complete character. Wait() comes last because it needs
        // that setup and gives each test the same starting state.
        object->SetActive(false);
        Engine::SceneObject* model = object->CreateChild("Model");
        model->AddComponent<Engine::Animator>();
        animator = model->AddComponent<Engine::SimpleAnimator>();
        for (PlayerAnimID loop : {PlayerAnimID::wait_loop, PlayerAnimID::move_run_forward}) Clip(loop, 1.0f, true);
        for (PlayerAnimID once : {PlayerAnimID::atk_normal_1st_r, PlayerAnimID::atk_normal_1st_l, PlayerAnimID::atk_spin_1st_r,
                                  PlayerAnimID::atk_spin_1st_l, PlayerAnimID::atk_spin_2nd_r, PlayerAnimID::atk_spin_2nd_l,
                                  PlayerAnimID::atk_backward_long_swing_r, PlayerAnimID::atk_backward_long_rolling_r,
                                  PlayerAnimID::damage}) {
            // Swings and the damage clip last 0.5 s and do not loop, so each one ends by itself.
            // That end is what takes the character back to waiting or on to the roll.
            Clip(once, 0.5f, false);
        }
        player = object->AddComponent<PlayerBaseController>();
        object->SetActive(true);
        player->Wait();
    }
    // Names the clip with NameOf(id), while the tests compare against HashOf(id). A new test that
    // plays another animation has to register its clip here, with a length that suits its frame
    // counts.
    void Clip(PlayerAnimID id, float length, bool loop) {
        animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(std::string(Ovani::Battle::NameOf(id)), length, loop));
    }
    // Puts the ball in the fake object list as well as returning it, so it is shared between the
    // list and the test. The judgement is preset on the ball rather than worked out from its
    // position, which lets a test combine any place with any judgement.
    std::shared_ptr<OvaniTest::FakeBall> Ball(Vector3 at, JudgeID judge) {
        auto ball = std::make_shared<OvaniTest::FakeBall>(fakes_.log, "Ball", Engine::Guid::NewGuid());
        ball->position_ = at;
        ball->judge_ = judge;
        fakes_.objects->objects.push_back(ball);
        return ball;
    }
    // One battle frame: the engine's (which plays the animations), then the character's.
    void Frames(int n) {
        // Each pass gives the character 1/30 s, so 20 passes are about 0.67 s, enough to outlast a
        // 0.5 s swing, while 10 are about 0.33 s and stop inside it.
        for (int i = 0; i < n; ++i) {
            Step();
            player->UpdateObject(1.0f / 30.0f);
        }
    }
    // Slot 0 of the hash array holds the clip that the tests treat as the one being played.
    int Layer0() const { return player->playerAnimHashID[0]; }
    static int Hash(PlayerAnimID id) { return Ovani::Battle::HashOf(id); }
    ObjectState State() const { return player->stateMachine.GetCurrentState(); }

    Engine::SceneObject* object = nullptr;
    Engine::SimpleAnimator* animator = nullptr;
    PlayerBaseController* player = nullptr;
};

// The first ball is at height 0.5 and depth 2. The expected length of 2.0 shows that height is
// left out, since with it the distance would be about 2.06. A ball straight ahead, x = 0, counts
// as the right side.
TEST_F(PlayerTest, ATapSwingTurnsToTheBallPlaysItsSideAndReturnsToWaitWhenTheSwingEnds) {
    auto ahead = Ball(Vector3(0, 0.5f, 2), JudgeID::Just);
    player->Attack(false, ahead.get(), 0);
    EXPECT_EQ(State(), ObjectState::Attack);
    EXPECT_EQ(player->AttackJudgeID(), JudgeID::Just);
    EXPECT_EQ(Layer0(), Hash(PlayerAnimID::atk_normal_1st_r));
    EXPECT_FALSE(player->isBackHandAttack);
    EXPECT_FLOAT_EQ(player->attackLength, 2.0f);
    ASSERT_TRUE(player->IsCheckContinuousAttack());
    EXPECT_FLOAT_EQ(player->continuousAttackTimer->Time(), 1.0f);

    // Attack during a swing starts it over with the new ball.
    auto left = Ball(Vector3(-0.5f, 0, 2), JudgeID::Early);
    // The new ball replaces everything the first swing set: x = -0.5 turns it into a backhand, and
    // the Early judgement closes the continued-attack check that Just had opened.
    player->Attack(false, left.get(), 0);
    EXPECT_EQ(Layer0(), Hash(PlayerAnimID::atk_normal_1st_l));
    EXPECT_TRUE(player->isBackHandAttack);
    EXPECT_FALSE(player->IsCheckContinuousAttack());
    Frames(20);
    EXPECT_EQ(State(), ObjectState::Wait);
    EXPECT_EQ(Layer0(), Hash(PlayerAnimID::wait_loop));
}

// With no ball there is nothing to turn to, so the rotation stays at identity and a tap falls back
// to the right-hand swing.
TEST_F(PlayerTest, ASwingWithoutABallHasNoJudgementAndTheDeadDoNotSwing) {
    player->Attack(false, nullptr, 0);
    EXPECT_EQ(player->AttackJudgeID(), JudgeID::Invalid);
    EXPECT_EQ(Layer0(), Hash(PlayerAnimID::atk_normal_1st_r));
    EXPECT_FALSE(player->IsCheckContinuousAttack());
    EXPECT_EQ(player->transform()->rotation(), Engine::Quaternion::identity());

    // A flick's side is its angle's sign: left is a forehand spin, right and straight a backhand.
    struct Case {
        float param;
        PlayerAnimID animation;
    };
    // Zero belongs with the positive angles, so a test for "less than zero" decides the side. No
    // reset is needed between cases because an attack during a swing starts it over.
    for (const Case& c : std::vector<Case>{{-10, PlayerAnimID::atk_spin_1st_r}, {10, PlayerAnimID::atk_spin_1st_l},
                                           {0, PlayerAnimID::atk_spin_1st_l}}) {
        player->Attack(true, nullptr, c.param);
        EXPECT_EQ(Layer0(), Hash(c.animation)) << c.param;
    }

    // The state is forced directly on the state machine. The ball is a Just one, so a refused
    // swing can only come from being dead and not from a missing or poor ball.
    player->stateMachine.SetState(ObjectState::Dead);
    auto ball = Ball(Vector3(0, 0, 2), JudgeID::Just);
    player->Attack(false, ball.get(), 0);
    EXPECT_EQ(State(), ObjectState::Dead);
}

TEST_F(PlayerTest, AFarLateBallIsChasedToItsPointThenHalfAsFarAgainWithinTheOuterRange) {
    Engine::SceneObject* stage = Make("Stage");
    auto* range = stage->AddComponent<Ovani::Battle::PlayerMoveRangeController>();
    Ovani::Battle::PlayerMoveRangeController::Rect outer;
    outer.limitLeft = -10;
    outer.limitRight = 10;
    outer.limitFront = 10;
    outer.limitBack = -5;
    range->set_OutRangeRect(outer);
    player->moveRange = range;

    auto behind = Ball(Vector3(0, 0, -4), JudgeID::LateBackFar);
    player->Attack(false, behind.get(), 0);
    EXPECT_EQ(Layer0(), Hash(PlayerAnimID::atk_backward_long_swing_r));
    Frames(10);  // the slide of 0.33 s
    EXPECT_NEAR(player->position().z, -4.0f, 1e-4f);
    // 22 frames have now passed, about 0.73 s. That is beyond the 0.5 s swing but still inside the
    // 0.5 s roll that follows it, so the roll clip can be observed.
    Frames(12);  // the swing ends and the roll begins
    EXPECT_EQ(Layer0(), Hash(PlayerAnimID::atk_backward_long_rolling_r));
    Frames(30);
    EXPECT_NEAR(player->position().z, -5.0f, 1e-4f);  // 6 units out, held at the back of the range
    EXPECT_EQ(State(), ObjectState::Wait);
}

// Both halves use the same Just ball and make the same request, so the flick flag is the only
// difference. A tap on a Just ball opens the continued-attack check too, as the first test shows,
// so an open check is not enough to allow the follow-up.
TEST_F(PlayerTest, AJustFlickCanBeFollowedByAContinuedAttackButATapCannot) {
    auto ball = Ball(Vector3(0, 0, 2), JudgeID::Just);
    player->Attack(true, ball.get(), -10);
    player->set_IsContinuousAttack(true);
    // The request is acted on during the next update, not inside the setter, so one frame has to
    // run before the state changes. The second spin keeps the side of the first and carries no
    // judgement of its own.
    Frames(1);
    EXPECT_EQ(State(), ObjectState::ContinuousAttack);
    EXPECT_EQ(Layer0(), Hash(PlayerAnimID::atk_spin_2nd_r));
    EXPECT_FALSE(player->IsCheckContinuousAttack());
    EXPECT_EQ(player->AttackJudgeID(), JudgeID::Invalid);

    player->Wait();
    player->Attack(false, ball.get(), 0);
    player->set_IsContinuousAttack(true);
    Frames(1);
    EXPECT_EQ(State(), ObjectState::Attack);
    Frames(20);
    EXPECT_EQ(State(), ObjectState::Wait);
    // The refused request is cleared when the character returns to waiting, so it cannot leak into
    // a later swing.
    EXPECT_FALSE(player->IsContinuousAttack());
}

TEST_F(PlayerTest, TheStickRunsTheCharacterByHowFarItIsPulledInsideTheMoveRange) {
    // Running needs the battle to be in play; the end of this test turns the flag off and the run
    // stops.
    fakes_.director->play = true;
    struct Case {
        Vector2 drag;
        float speed;  // units a second along x
    };
    // The character runs against the sign of the drag. A pull of 2 is too small to move it, 11.5
    // gives half speed and 40 gives 8 units a second. Over the 0.5 s update, 11.5 therefore moves
    // it to x = -2.
    for (const Case& c : std::vector<Case>{{{2, 0}, 0}, {{11.5f, 0}, -4}, {{40, 0}, -8}, {{-40, 0}, 8}}) {
        player->set_position(Vector3());
        player->set_DragDirection(c.drag);
        player->Move(Vector3());
        ASSERT_EQ(State(), ObjectState::Move);
        player->UpdateObject(0.5f);
        EXPECT_NEAR(player->position().x, c.speed * 0.5f, 1e-4f) << c.drag.x;
    }
    EXPECT_EQ(Layer0(), Hash(PlayerAnimID::move_run_forward));
    EXPECT_EQ(player->nextRotation, Engine::Quaternion::Euler(0, 90, 0));

    Engine::SceneObject* stage = Make("Stage");
    auto* range = stage->AddComponent<Ovani::Battle::PlayerMoveRangeController>();
    Ovani::Battle::PlayerMoveRangeController::Rect rect;
    rect.limitLeft = -1;
    rect.limitRight = 1;
    rect.limitFront = 1;
    rect.limitBack = -1;
    const_cast<Ovani::Battle::PlayerMoveRangeController::Rect&>(range->MoveRect()) = rect;
    player->moveRange = range;
    player->set_position(Vector3(0, 0.5f, 0));
    // The last drag of -40 is still held, so one second would carry the character to x = 8. The
    // move range stops it at 1 and leaves the height of 0.5 alone.
    player->UpdateObject(1.0f);
    EXPECT_EQ(player->position(), Vector3(1, 0.5f, 0));

    // Out of play the run stops.
    fakes_.director->play = false;
    player->UpdateObject(0.1f);
    EXPECT_EQ(State(), ObjectState::Wait);
}

TEST_F(PlayerTest, TheRoomChangesOnlyThePlainStatesOfAPlayer) {
    // Damage is ignored without an error and the state stays Wait, whereas Shot and Wait are taken
    // over.
    player->StateChange(ObjectState::Damage);
    EXPECT_EQ(State(), ObjectState::Wait);
    player->StateChange(ObjectState::Shot);
    EXPECT_EQ(State(), ObjectState::Shot);
    player->StateChange(ObjectState::Wait);
    EXPECT_EQ(State(), ObjectState::Wait);
    player->playerCharacterId = 1;
    EXPECT_EQ(player->GetPlayCue("shot_pull", 1), "vch_00101_shot_pull_01");
}

// A manager with players that have no model or animator, enough for list, turn and placement
// checks. The order of AddPlayer calls decides each player's index in the manager.
class PlayerManagerTest : public OvaniTest::BattleWorldTest {
protected:
    PlayerManagerTest() { manager = Make("PlayerManager")->AddComponent<PlayerManager>(); }
    PlayerBaseController* AddPlayer() {
        auto* p = Make("Player")->AddComponent<PlayerBaseController>();
        manager->Add(p);
        return p;
    }
    PlayerManager* manager = nullptr;
};

TEST_F(PlayerManagerTest, TurnsWrapAndResultStandsPutTheMainPlayerFirst) {
    // Index 0 wraps to the last player, 3 of 4, and a lone player is its own predecessor. For the
    // result, main player 2 comes first and the rest keep their order: 2, 0, 1, 3.
    EXPECT_EQ(PlayerManager::PreviousIndex(0, 4), 3);
    EXPECT_EQ(PlayerManager::PreviousIndex(2, 4), 1);
    EXPECT_EQ(PlayerManager::PreviousIndex(0, 1), 0);
    EXPECT_EQ(PlayerManager::ResultStandOrder(2, 4), (std::vector<int32_t>{2, 0, 1, 3}));
    EXPECT_EQ(PlayerManager::ResultStandOrder(0, 1), (std::vector<int32_t>{0}));

    PlayerBaseController* a = AddPlayer();
    PlayerBaseController* b = AddPlayer();
    manager->SetCurrentPlayerController(1);
    manager->SetCurrentPlayerController(0);
    EXPECT_EQ(manager->MyPlayerController(), a);
    EXPECT_EQ(manager->PrevPlayerController(), b);
    manager->SetCurrentPlayerController(2);  // past the end: reported, nothing changes
    EXPECT_EQ(manager->MyPlayerController(), a);
    // The same player must be visible through the network port found in the world, not just on the
    // manager itself.
    EXPECT_EQ(world_.Find<Ovani::Network::Ports::IPlayerManager>()->myPlayerController(), a);
    EXPECT_EQ(manager->PlayerStartPosition(), Vector3(-8, 0.5f, -28));
}

// Pauses are counted. Two pauses and one resume leave the count at 1, so the player is still
// paused; the third resume has no pause to match and leaves the count at 0 rather than -1.
TEST_F(PlayerManagerTest, NestedPausesNeedAsManyResumesAndAnExtraOneIsRepaired) {
    PlayerBaseController* p = AddPlayer();
    manager->PausedAll();
    manager->PausedAll();
    manager->UnPausedAll();
    EXPECT_TRUE(p->isPaused);
    manager->UnPausedAll();
    EXPECT_FALSE(p->isPaused);
    manager->UnPausedAll();
    EXPECT_EQ(manager->PauseRefCounter(), 0);
    EXPECT_FALSE(manager->IsPaused());
}

TEST_F(PlayerManagerTest, FootstepsFallBackByVoiceAndCancelTimesFollowTheJudgement) {
    using Ovani::Battle::StageFloorMaterial;
    // No table is set yet, so the defaults answer: 20008 when the first argument is true, 20009
    // when it is false. Once a table exists, a floor it does not list, such as Beach, still gets
    // the default.
    EXPECT_EQ(static_cast<int>(manager->GetFootStepSoundId(true, StageFloorMaterial::Wood)), 20008);
    EXPECT_EQ(static_cast<int>(manager->GetFootStepSoundId(false, StageFloorMaterial::Wood)), 20009);
    manager->playerFootStepSoundTable = std::make_shared<Ovani::Battle::PlayerFootStepSoundTable>();
    Ovani::Battle::PlayerFootStepSoundTableEntity grass;
    grass.id = StageFloorMaterial::Grass;
    grass.manSoundId = static_cast<Ovani::SoundID>(20011);
    grass.womanSoundId = static_cast<Ovani::SoundID>(20012);
    manager->playerFootStepSoundTable->list.push_back(grass);
    EXPECT_EQ(static_cast<int>(manager->GetFootStepSoundId(false, StageFloorMaterial::Grass)), 20012);
    EXPECT_EQ(static_cast<int>(manager->GetFootStepSoundId(true, StageFloorMaterial::Beach)), 20008);

    EXPECT_FLOAT_EQ(manager->GetAnimationCancelTime(JudgeID::Just), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetAnimationCancelTime(JudgeID::None), 0.0f);
    EXPECT_FLOAT_EQ(manager->GetAttackCancelTime(JudgeID::LateBackFar), 1.0f);
    EXPECT_FLOAT_EQ(manager->GetAttackCancelTime(JudgeID::Just), 0.0f);
}

// Missing input and an OrderIndex of the wrong type are both refused through the return value. The
// slot number and the list position are separate: this player has orderIndex 1 but is selected
// with index 0, being the first in the list.
TEST_F(PlayerManagerTest, ACreatedPlayerTakesItsSlotAndCharacterAndWaitsInCreationOrder) {
    std::any param;
    std::string why;
    EXPECT_FALSE(manager->ReadCreateParam(std::nullopt, param, why));
    EXPECT_FALSE(manager->ReadCreateParam(std::string(R"({"OrderIndex":[1]})"), param, why));
    ASSERT_TRUE(manager->ReadCreateParam(std::string(R"({"OrderIndex":1,"PlayerId":10201})"), param, why));
    auto* p = Make("Player")->AddComponent<PlayerBaseController>();
    manager->SetUpObject(*p, param, false);
    EXPECT_EQ(p->orderIndex, 1);
    EXPECT_EQ(p->playerId, 10201);
    EXPECT_TRUE(p->IsState(ObjectState::Wait));
    EXPECT_EQ(manager->Players(), (std::vector<PlayerBaseController*>{p}));
    EXPECT_EQ(manager->objects().size(), 1u);
    manager->SetCurrentPlayerController(0);
    manager->RemoveList(*p);
    EXPECT_EQ(manager->Count(), 0);
    // Removing the current player also clears the manager's reference to it, so callers must
    // expect null here.
    EXPECT_EQ(manager->MyPlayerController(), nullptr);
}

TEST_F(PlayerManagerTest, APlayerChangePassesTheGuideAndPlacesBothOnTheirStands) {
    std::vector<PlayerBaseController*> players;
    // Character ids run one ahead of the list indices, so players[3] has id 4.
    for (int32_t c : {1, 2, 3, 4}) {
        players.push_back(AddPlayer());
        players.back()->playerCharacterId = c;
    }
    Engine::SceneObject* guideObject = Make("Guide");
    guideObject->SetActive(false);
    auto* guide = guideObject->AddComponent<Ovani::Battle::JudgeGuideController>();
    players[3]->SetJudgeGuide(guide);
    Engine::SceneObject* prevStand = Make("Prev");
    prevStand->transform()->set_position(Vector3(-2, 0, 0));
    Engine::SceneObject* nextStand = Make("Next");
    nextStand->transform()->set_position(Vector3(2, 0, 0));

    // Turn 0 follows turn 3: the guide stays on for the next player although the previous one,
    // later in the list, lets go of it.
    manager->UpdatePlayers(0, guide, false, prevStand->transform(), nextStand->transform());
    EXPECT_EQ(players[0]->judgeGuideController.get(), guide);
    EXPECT_EQ(players[3]->judgeGuideController.get(), nullptr);
    EXPECT_TRUE(guide->IsActive());
    EXPECT_TRUE(players[0]->IsState(ObjectState::PlayerChange));
    EXPECT_TRUE(players[0]->isMyTurn);
    EXPECT_FALSE(players[3]->isMyTurn);
    EXPECT_EQ(players[0]->position(), Vector3(2, 0, 0));
    EXPECT_EQ(players[3]->position(), Vector3(-2, 0, 0));

    using Ovani::PlayerChangeType;
    // Of the pairs checked, 2 with 1 and 2 with 4 have a change type of their own; the others fall
    // back to Normal.
    EXPECT_EQ(PlayerManager::ChangeTypeOf(2, 1), PlayerChangeType::KeiToYou);
    EXPECT_EQ(PlayerManager::ChangeTypeOf(2, 4), PlayerChangeType::KeiToKoya);
    EXPECT_EQ(PlayerManager::ChangeTypeOf(2, 3), PlayerChangeType::Normal);
    EXPECT_EQ(PlayerManager::ChangeTypeOf(4, 1), PlayerChangeType::Normal);

    // The result: stand 0 takes the main player, the others follow in slot order.
    std::vector<Engine::SceneObject*> standObjects;
    std::vector<const Engine::Transform*> stands;
    for (int i = 0; i < 4; ++i) {
        standObjects.push_back(Make("Stand"));
        // Each stand's x equals its index, so a player's x afterwards tells which stand it was
        // given.
        standObjects.back()->transform()->set_position(Vector3(static_cast<float>(i), 0, 5));
        stands.push_back(standObjects.back()->transform());
    }
    manager->ResultEvent(2, stands);
    EXPECT_EQ(players[2]->position(), Vector3(0, 0, 5));
    EXPECT_TRUE(players[2]->isMainPlayer);
    EXPECT_EQ(players[0]->position(), Vector3(1, 0, 5));
    EXPECT_EQ(players[1]->position(), Vector3(2, 0, 5));
    EXPECT_EQ(players[3]->position(), Vector3(3, 0, 5));
    EXPECT_FALSE(players[3]->isMainPlayer);
    EXPECT_EQ(players[3]->eventType, Ovani::EventType::Result);
}

// With one player the previous and next player are the same, so there are no stands to use and
// null is passed for both, as for the guide. The player goes to the manager's default position and
// its turned rotation is reset.
TEST_F(PlayerManagerTest, AOnePlayerBattleOnlyComesBackHomeFacingForward) {
    PlayerBaseController* p = AddPlayer();
    p->set_position(Vector3(5, 0, 5));
    p->transform()->set_rotation(Engine::Quaternion::Euler(0, 90, 0));
    manager->UpdatePlayers(0, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(p->position(), manager->defaultPlayerPosition);
    EXPECT_EQ(p->transform()->rotation(), Engine::Quaternion::identity());
    EXPECT_EQ(p->eventType, Ovani::EventType::PlayerChangeOnePlayer);
}

// The middle constructor argument does not appear in the JSON. Text that is not JSON, or an
// OrderIndex that is not a number, gives an empty optional, so a caller has to check the result
// before reading it.
TEST(PlayerCreateParamTest, TravelsAsTwoNumbersAndRefusesWhatIsNotOne) {
    const Ovani::PlayerCreateParam p(2, "ignored", 10101);
    EXPECT_EQ(p.ToJson(), R"({"OrderIndex":2,"PlayerId":10101})");
    const auto back = Ovani::PlayerCreateParam::FromJson(p.ToJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->OrderIndex, 2);
    EXPECT_EQ(back->PlayerId, 10101);
    EXPECT_FALSE(Ovani::PlayerCreateParam::FromJson(R"({"OrderIndex":"two"})").has_value());
    EXPECT_FALSE(Ovani::PlayerCreateParam::FromJson("not json").has_value());
}

}  // namespace
