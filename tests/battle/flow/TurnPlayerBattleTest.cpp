// The turn player's battle as the scripted player plays the fixture quest on the stand-ins: the
// judge guide follows the balls in play, the enemies stand from the end of each play until the
// next serve, the characters carry their slot's name, character and costume and run inside the
// stage's range, a Just return is felt and seen on the turn player's own client and holds its
// character in the swing, and the turn's counters and the screen's current card follow the
// director's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BattleDriver.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/FlowFixtures.h"
#include "battle/flow/GameTurnOrder.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerControl.h"
#include "battle/player/PlayerMoveRangeController.h"
#include "battle/player/PlayerVoiceController.h"
#include "battle/flow/SoundIds.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/standin/PlayerControlGuideStandIn.h"
#include "battle/standin/PresentationStandIns.h"
#include "battle/standin/TurnPresentationStandIn.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::GameStateID;
using S = GameStateID;

class TurnPlayerBattle : public ::testing::Test {
protected:
    TurnPlayerBattle() {
        waves_ = battle_test::UseFixtureQuest(battle);
        battle.Do([&] { EXPECT_EQ(OvaniTest::UseFlowGame(battle_test::kFixtureQuestId), ""); });
        battle.Start();
    }
    ~TurnPlayerBattle() override {
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }

    // Plays with the scripted player (the first serve let by, every later one returned Just),
    // calling `each` after every frame until it returns false or the battle is over.
    void Play(long long maxFrames, const std::function<bool(const OvaniClient::BattleDriver&)>& each) {
        OvaniClient::BattleScript script;
        script.shotAngles = {0.0f, 10.0f, -10.0f};
        script.swingTurns = {false, true, true, true};
        OvaniClient::BattleDriver driver(battle.world(), script);
        driver.Observe(0);
        for (long long frame = 0; frame < maxFrames && !driver.IsOver();) {
            driver.BeforeFrame();
            battle.Frames(1);
            driver.Observe(++frame);
            if (!each(driver)) return;
        }
    }
    GameStateID State() const { return battle.director->CurrentState(); }
    Ovani::Battle::JudgeGuideController* Guide() const {
        Engine::SceneObject* o = battle.director->judgeGuideObject.get();
        return o ? o->GetComponent<Ovani::Battle::JudgeGuideController>() : nullptr;
    }

    battle_test::BattleWorld battle;
    std::shared_ptr<Ovani::Battle::QuestWavesStandIn> waves_;
};

TEST_F(TurnPlayerBattle, TheJudgeGuidesJustFrameFollowsTheBallsInPlayAndItsPlaneFollowsIsDisp) {
    std::set<int> scales;  // the just frame's scale in play, in thousandths
    bool checkedDisp = false;
    Play(30 * 60 * 3, [&](const OvaniClient::BattleDriver&) {
        Ovani::Battle::JudgeGuideController* guide = Guide();
        if (!guide || !guide->judgeGuideJustFrameController) return true;
        if (State() == S::Play) {
            scales.insert(static_cast<int>(guide->judgeGuideJustFrameController->scaleRoot->localScale().x * 1000.0f + 0.5f));
        }
        if (!checkedDisp && State() == S::ServiceShot && guide->guideRenderer()) {
            checkedDisp = true;
            Engine::SceneObject* plane = guide->guideRenderer()->sceneObject();
            battle.Do([&] { guide->set_IsDisp(false); });
            battle.Frames(1);
            EXPECT_FALSE(plane->activeSelf());
            battle.Do([&] { guide->set_IsDisp(true); });
            battle.Frames(1);
            EXPECT_TRUE(plane->activeSelf());
        }
        return scales.size() < 6;
    });
    EXPECT_TRUE(checkedDisp);
    // The frame shrinks from 2.4 as a ball comes near the Just zone, to 1.2 on it: in play it
    // takes many sizes between.
    ASSERT_GE(scales.size(), 6u);
    const int between = static_cast<int>(std::count_if(scales.begin(), scales.end(), [](int s) { return s > 1200 && s < 2400; }));
    EXPECT_GE(between, 3);
}

TEST_F(TurnPlayerBattle, TheEnemiesStandFromTheEndOfPlayUntilTheNextServe) {
    auto& enemies = *battle.standIns->enemies;
    int plays = 0, servesAfterPlay = 0;
    GameStateID last = State();
    bool sawPausedEnemy = false;
    Play(30 * 60 * 4, [&](const OvaniClient::BattleDriver&) {
        const GameStateID now = State();
        if (now == S::Play && last != S::Play) {
            ++plays;
            EXPECT_TRUE(battle.standIns->controlGuide->visible);
        }
        if (last == S::Play && now != S::Play) {
            // Play has just ended: the notices, the hold, the button and the guide.
            EXPECT_TRUE(enemies.isMovePausedAll);
            EXPECT_EQ(enemies.exitPlayNotices, plays);
            EXPECT_FALSE(battle.standIns->ui->playButtonInteractable);
            EXPECT_FALSE(battle.standIns->controlGuide->visible);
            EXPECT_TRUE(battle.standIns->skills->skillQue().empty());
            for (const auto& ref : enemies.objects()) {
                if (auto* e = dynamic_cast<Ovani::Battle::EnemyBaseController*>(ref.get()); e && !e->IsDisAppeared()) {
                    EXPECT_TRUE(e->IsMovePaused());
                    sawPausedEnemy = true;
                }
            }
        }
        if (now == S::EnemyAttack || now == S::WaitNextTurn) {
            EXPECT_TRUE(enemies.isMovePausedAll) << static_cast<int>(now);
        }
        if (now == S::ServiceShot && plays > 0) {
            if (last != S::ServiceShot) ++servesAfterPlay;
            EXPECT_FALSE(enemies.isMovePausedAll);
        }
        last = now;
        return servesAfterPlay < 2;
    });
    EXPECT_GE(plays, 2);
    EXPECT_EQ(enemies.initPlayNotices, plays);
    EXPECT_TRUE(sawPausedEnemy);
    // (A serve let by no longer comes back to the back line within these turns now that nothing
    // pushes it there; the miss's groan is checked where the miss is made, in the deck's tests.)
}

TEST_F(TurnPlayerBattle, ThePlayersCarryTheirSlotsNameCharacterAndCostumeAndRunInsideTheStagesRange) {
    // The players' names come from the game the out-game handed over, as the battle scene gives it.
    auto* quest = battle.Do([] { return &Ovani::Battle::InGameDataManager::Instance(); });
    battle.Do([&] { battle.world().ProvideUnowned<Ovani::Battle::Ports::IBattleQuestData>(quest); });
    struct Withdraw {
        battle_test::BattleWorld& b;
        Ovani::Battle::InGameDataManager* q;
        ~Withdraw() {
            b.Do([&] { b.world().Withdraw<Ovani::Battle::Ports::IBattleQuestData>(q); });
        }
    } withdraw{battle, quest};
    Play(30 * 60, [&](const OvaniClient::BattleDriver&) { return State() != S::ServiceShot; });
    ASSERT_EQ(State(), S::ServiceShot);
    ASSERT_NE(battle.playerManager, nullptr);
    const auto& players = battle.playerManager->Players();
    ASSERT_EQ(players.size(), 4u);
    auto* range = battle.Do([] { return Engine::SceneObject::FindFirstObjectOfType<Ovani::Battle::PlayerMoveRangeController>(); });
    ASSERT_NE(range, nullptr);
    const std::vector<std::string> names = battle.Do([] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < 4; ++i) out.emplace_back(Ovani::Battle::InGameDataManager::Instance().PlayerName(i));
        return out;
    });
    const std::vector<int32_t> ids = battle.Do([&] { return quest->characterIds(); });
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(i);
        const Ovani::PlayerBaseController* p = players[i];
        // The slot's player id names the character and its costume: 10301 is character 3, costume 1.
        const int32_t id = ids.at(i);
        EXPECT_EQ(p->playerId, id);
        EXPECT_EQ(p->playerCharacterId, (id / 100) % 100);
        EXPECT_EQ(p->playerCostumeId, id % 100);
        EXPECT_NE(p->playerCharacterId, 0);
        EXPECT_EQ(std::string_view(p->userName), names[i]);
        EXPECT_EQ(p->GetPlayCue("shot_pull", 1), "vch_0010" + std::to_string(p->playerCharacterId) + "_shot_pull_01");
        EXPECT_EQ(p->moveRange.get(), range);
    }
    EXPECT_FALSE(players[0]->userName.empty());

    // A run pushed toward the right wall in play stops at the range's edge.
    Ovani::PlayerBaseController* runner = battle.playerManager->MyPlayerController();
    ASSERT_NE(runner, nullptr);
    battle.ForcePlay();
    const float right = range->MoveRect().LimitRight();
    battle.Do([&] {
        runner->set_position({right - 0.1f, runner->position().y, runner->position().z});
        runner->set_DragDirection({-200.0f, 0.0f});
        runner->set_IsDragDirection(true);
        static_cast<Ovani::CharacterBaseController*>(runner)->Move();
    });
    float furthest = -100.0f;
    for (int i = 0; i < 15; ++i) {
        battle.Frames(1);
        furthest = std::max(furthest, battle.Do([&] { return runner->position().x; }));
    }
    EXPECT_GT(furthest, right - 0.05f) << "the run went toward the wall";
    EXPECT_LE(furthest, right);
}

// An entrance starts the character's voices afresh, and with the deck's hit points low (as a
// battle taken up again may find them) the character enters cheering the deck on.
TEST_F(TurnPlayerBattle, AnEntranceResetsTheVoicesAndCheersALowDeckOn) {
    auto sound = std::make_shared<battle_test::SoundIds>();
    battle.Do([&] { battle.world().Provide<Ovani::Battle::Ports::IBattleSound>(sound); });
    auto cheers = [&] {
        return std::count_if(sound->voices.begin(), sound->voices.end(),
                             [](const std::string& cue) { return cue.ends_with("_emo_inspire_self_02"); });
    };
    bool lowered = false;
    Ovani::PlayerBaseController* entering = nullptr;
    Play(30 * 60, [&](const OvaniClient::BattleDriver&) {
        if (!lowered && battle.director->deckHp->DeckHpMax > 0 && battle.playerManager &&
            battle.playerManager->Count() == 4) {
            // Before the first entrance: the deck falls into its warning range and every
            // character's pain voice has spoken.
            lowered = true;
            EXPECT_EQ(cheers(), 0);
            battle.Do([&] {
                auto& deck = *battle.director->deckHp;
                deck.DeckHp = static_cast<int32_t>(static_cast<int64_t>(deck.DeckHpMax) * deck.warningDeckHpRate / 100);
                for (Ovani::PlayerBaseController* p : battle.playerManager->Players()) p->voiceDamageParam = 1;
            });
        }
        for (Ovani::PlayerBaseController* p : battle.playerManager ? battle.playerManager->Players() : std::vector<Ovani::PlayerBaseController*>{}) {
            if (lowered && p->IsState(Ovani::ObjectState::Appear)) entering = p;
        }
        return entering == nullptr;
    });
    ASSERT_TRUE(lowered);
    ASSERT_NE(entering, nullptr) << "the turn player entered";
    EXPECT_EQ(entering->voiceDamageParam, -1);
    for (Ovani::PlayerBaseController* p : battle.playerManager->Players()) {
        if (p != entering) {
            EXPECT_EQ(p->voiceDamageParam, 1) << "only the entering character starts afresh";
        }
    }
    EXPECT_EQ(cheers(), 1);
    ASSERT_FALSE(sound->voices.empty());
    EXPECT_EQ(sound->voices.back(), "vch_0010" + std::to_string(entering->playerCharacterId) + "_emo_inspire_self_02");
}

TEST_F(TurnPlayerBattle, AJustReturnIsFeltAndSeenOnTheTurnPlayersClientAndHoldsTheCharacter) {
    int justReturns = 0, heldAfterReturn = 0;
    Play(30 * 60 * 3, [&](const OvaniClient::BattleDriver& driver) {
        if (driver.justSwings() > justReturns) {
            justReturns = driver.justSwings();
            Ovani::PlayerBaseController* p = battle.playerManager ? battle.playerManager->MyPlayerController() : nullptr;
            if (p && !p->Control().IsShotReturnOK()) ++heldAfterReturn;
        }
        return justReturns < 2;
    });
    ASSERT_GE(justReturns, 2);
    EXPECT_EQ(heldAfterReturn, justReturns);
    const auto& calls = battle.standIns->turnPresentation->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Vibrate(2)"), justReturns);
    EXPECT_GE(std::count(calls.begin(), calls.end(), "ShakeGameCamera()"), justReturns);
    int returnEffects = 0, floors = 0;
    for (const auto& e : battle.standIns->effects->effects) {
        if (e->id == Ovani::EffectIDs::BallReturnTap || e->id == Ovani::EffectIDs::BallReturnFlick) ++returnEffects;
        if (e->id == Ovani::EffectIDs::VorchFloor) ++floors;
    }
    EXPECT_EQ(returnEffects, justReturns);
    EXPECT_GE(floors, justReturns);
}

TEST_F(TurnPlayerBattle, TheTurnsCountersAreTheDirectorsAndTheScreenIsToldTheCard) {
    Ovani::GameManager& d = *battle.director;
    // The turn order works on the director's own fields.
    EXPECT_EQ(&d.turnOrder->playerTurnIndex, &d.playerTurnIndex_);
    EXPECT_EQ(&d.turnOrder->cardIndex, &d.cardIndex_);
    EXPECT_EQ(&d.turnOrder->turnIndex, &d.turnIndex);
    EXPECT_EQ(&d.turnOrder->waveClearTimer, &d.waveClearTimer);
    std::vector<int32_t> cards, screen;
    GameStateID last = State();
    Engine::LogCapture log;
    Play(30 * 60 * 4, [&](const OvaniClient::BattleDriver&) {
        // Each turn's first serve (the union vorch's serve after its ball comes back is the
        // same turn's).
        if (State() == S::ServiceShot && last != S::ServiceShot && last != S::BallReturn) {
            cards.push_back(d.cardIndex_);
            screen.push_back(battle.standIns->ui->currentCardIndex);
        }
        last = State();
        return cards.size() < 3;
    });
    EXPECT_EQ(cards, (std::vector<int32_t>{0, 1, 2}));
    // Each serve starts the balls' pause count afresh: no serve resumes balls that were not paused.
    EXPECT_FALSE(log.Contains(Engine::LogType::Warning, "UnPauseAll"));
    EXPECT_EQ(screen, cards);
    EXPECT_EQ(d.turnIndex, 2u);
    EXPECT_GT(d.waveClearTimer + d.stageClearTimer, 0);

    // A special shot chosen while no special ball flies goes back to the normal ball at the turn
    // change.
    battle.Do([&] {
        d.gameShotController->SetupSpecialShot(Ovani::Battle::SpecialShotChoice{7, true, Ovani::BallSkillShotType::Normal});
        ASSERT_TRUE(d.gameShotController->isSpecialShot());
        d.IncTurnIndex();
        EXPECT_FALSE(d.gameShotController->isSpecialShot());
        EXPECT_EQ(d.gameShotController->ballSkillID, 1);
        EXPECT_EQ(battle.standIns->ui->currentCardIndex, d.cardIndex_);
    });
}

}  // namespace

// A voice's variant and an enemy's wait start frame are looks: a voice plays where a player's
// state changes on this client at its own time, a wait begins when the room's state change
// reaches it. Neither may move the shared sequence every client's next roll draws from.
TEST_F(TurnPlayerBattle, VoicesAndAWaitsStartFrameLeaveTheSharedSequenceAlone) {
    auto sound = std::make_shared<battle_test::SoundIds>();
    battle.Do([&] { battle.world().Provide<Ovani::Battle::Ports::IBattleSound>(sound); });
    Ovani::Battle::EnemyBaseController* moving = nullptr;
    Play(30 * 60 * 2, [&](const OvaniClient::BattleDriver&) {
        if (!battle.playerManager || battle.playerManager->Count() != 4) return true;
        for (const auto& ref : battle.standIns->enemies->objects()) {
            auto* e = dynamic_cast<Ovani::Battle::EnemyBaseController*>(ref.get());
            if (e && !e->IsDisAppeared() && !e->IsState(Ovani::ObjectState::Wait)) moving = e;
        }
        return moving == nullptr;
    });
    ASSERT_NE(moving, nullptr) << "an enemy out of its wait";
    battle.Do([&] {
        Engine::Random& shared = Engine::Random::Current();
        const Engine::Random::State before = shared.state();
        const size_t said = sound->voices.size();
        for (Ovani::PlayerBaseController* p : battle.playerManager->Players()) {
            // The stand-in characters have no voice sets: each gets a start and a game over set.
            auto* v = p->sceneObject()->CreateChild("Voices")->AddComponent<Ovani::Battle::PlayerVoiceController>();
            v->stageStartSe = {"btl_stage_start", 3, 0};
            v->gameoverSe = {"btl_gameover", 2, 0};
            p->PlayerVoiceStartGame();
            p->PlayerVoiceGameFinish();
            p->PlayVoiceGameover();
        }
        EXPECT_EQ(sound->voices.size() - said, 3 * battle.playerManager->Players().size()) << "every line was said";
        EXPECT_EQ(shared.state(), before) << "after the voices";
        moving->isWaitStartFrameRandom = true;
        moving->StateChange(Ovani::ObjectState::Wait);
        EXPECT_TRUE(moving->IsState(Ovani::ObjectState::Wait));
        EXPECT_EQ(shared.state(), before) << "after the wait began";
    });
}
