// Defeat, continue and game over on a solo battle: the turn player moves the defeat on to the
// question, a yes restores the deck HP and counts the continue (saved in the background) and
// hands the turn on, a no gives up with the retire request and the way back to the out-game.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BattleWorld.h"
#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameTurnOrder.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "data/user/UserDataManager.h"
#include "engine/loop/Task.h"
#include "engine/scene/SceneObject.h"

namespace battle_test {
namespace {

using Ovani::GameStateID;

template <class T>
Engine::Task<T> Ready(T value) {
    co_return value;
}

class ContinueTest : public ::testing::Test {
protected:
    ContinueTest() {
        battle.Start();
        battle.Frames(2);
        battle.Do([&] {
            sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(Engine::World::Current());
            auto& services = Engine::World::Current().Get<Ovani::BattleFlowServices>();
            services.retireGame = [this] {
                ++retires_;
                return Ready(retireSucceeds_);
            };
            services.transitionOutGame = [this] { ++outGame_; };
            services.deleteSuspendFiles = [this] { ++suspendDeletes_; };
            battle.director->deckHp->DeckHpMax = 9000;
            battle.director->deckHp->DeckHp = 0;
        });
    }
    // Steps until the director is in `state` (or gives up).
    bool RunUntil(GameStateID state, int frames = 120) {
        for (int i = 0; i < frames; ++i) {
            if (battle.director->CurrentState() == state) return true;
            battle.Frames(1);
        }
        return battle.director->CurrentState() == state;
    }
    std::vector<GameStateID> Trace(int frames) {
        std::vector<GameStateID> trace;
        for (int i = 0; i < frames; ++i) {
            battle.Frames(1);
            const GameStateID s = battle.director->CurrentState();
            if (trace.empty() || trace.back() != s) trace.push_back(s);
        }
        return trace;
    }
    int Count(const std::string& call) {
        const auto& calls = battle.standIns->ui->calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // The defeat's, the continue's and the game over's sounds, in order.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& c : sound->calls) {
            for (const char* s : {"SE(80007)", "Bgs(500010)", "SE(80009)", "SE(80010)"}) {
                if (c == s) out.push_back(c);
            }
        }
        return out;
    }

    BattleWorld battle;
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    int retires_ = 0, outGame_ = 0, suspendDeletes_ = 0;
    bool retireSucceeds_ = true;
};

TEST_F(ContinueTest, AYesRestoresTheDeckCountsTheContinueAndHandsTheTurnOn_ThenANoGivesUp) {
    auto& ui = *battle.standIns->ui;
    ui.continueAnswers = {true, false};
    const uint32_t countBefore = battle.Do([] { return Ovani::Utility::UserDataManager::Instance().ContinueCount(); });
    const uint32_t turnBefore = battle.director->turnIndex;
    battle.Do([&] { battle.director->Turnover(); });
    const auto trace = Trace(40);
    EXPECT_EQ(trace, (std::vector<GameStateID>{GameStateID::Turnover, GameStateID::Continue, GameStateID::ContinueYes,
                                               GameStateID::PlayerChange}));
    EXPECT_EQ(battle.director->deckHp->DeckHp, 9000);
    EXPECT_EQ(battle.Do([] { return Ovani::Utility::UserDataManager::Instance().ContinueCount(); }), countBefore + 1);
    EXPECT_EQ(battle.director->turnIndex, turnBefore + 1);
    EXPECT_FLOAT_EQ(battle.director->filterColor.r, 1.0f);
    EXPECT_EQ(Count("ShowYouLose()"), 1);
    EXPECT_EQ(Count("ShowContinueSolo()"), 1);
    EXPECT_EQ(Count("ShowContinueWait()"), 0);
    // The battle's sound port plays them: the defeat's effect and ambience, then the continue.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"SE(80007)", "Bgs(500010)", "SE(80009)"}));
    // The defeat took the game-over camera and the character's death; the turn after the continue
    // starts with the wave's turns given out again and the formations stopped.
    const auto& cameras = battle.standIns->turnPresentation->calls;
    EXPECT_NE(std::find(cameras.begin(), cameras.end(), "SetActiveGameOverCamera(true)"), cameras.end());
    const auto& players = battle.standIns->players->calls;
    EXPECT_EQ(std::count(players.begin(), players.end(), "PlayMyPlayerDead()"), 1);
    EXPECT_FALSE(battle.director->isTurnover);
    EXPECT_EQ(battle.director->turnOrder->RemainingTurn(), battle.director->remainingTurnBefore);
    EXPECT_GE(battle.standIns->positions->formationStops, 1);

    battle.Do([&] {
        battle.director->deckHp->DeckHp = 0;
        battle.director->Turnover();
    });
    EXPECT_EQ(Trace(40), (std::vector<GameStateID>{GameStateID::Turnover, GameStateID::Continue, GameStateID::Gameover}));
    EXPECT_EQ(ui.continueQuestions, 2);
    EXPECT_EQ(retires_, 1);
    EXPECT_EQ(suspendDeletes_, 1);
    EXPECT_EQ(outGame_, 1);  // once, after the game-over animation
    EXPECT_EQ(Count("ShowGameOver()"), 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"SE(80007)", "Bgs(500010)", "SE(80009)", "SE(80007)", "Bgs(500010)",
                                                  "SE(80010)"}));
    // Once the server has the retire, the game data of the battle is gone, its continues too.
    EXPECT_EQ(battle.Do([] { return Ovani::Utility::UserDataManager::Instance().ContinueCount(); }), 0u);
}

TEST_F(ContinueTest, AFailedRetireKeepsTheSuspendFilesButTheBattleStillLeaves) {
    retireSucceeds_ = false;
    battle.standIns->ui->continueAnswers = {false};
    battle.Do([&] { battle.director->Turnover(); });
    ASSERT_TRUE(RunUntil(GameStateID::Gameover));
    battle.Frames(10);
    EXPECT_EQ(retires_, 1);
    EXPECT_EQ(suspendDeletes_, 0);
    EXPECT_EQ(outGame_, 1);
}

// A slow retire outlives the battle scene: it answers after the director and its states are
// gone, and still resets the game data and deletes the files, touching nothing freed.
TEST_F(ContinueTest, ARetireThatAnswersAfterTheSceneIsGoneStillEndsTheGame) {
    Engine::TaskCompletionSource<bool> answer;
    battle.Do([&] {
        Engine::World::Current().Get<Ovani::BattleFlowServices>().retireGame = [&] {
            ++retires_;
            return answer.task();
        };
    });
    battle.standIns->ui->continueAnswers = {false};
    battle.Do([&] { battle.director->Turnover(); });
    ASSERT_TRUE(RunUntil(GameStateID::Gameover));
    auto* gameover = dynamic_cast<Ovani::GameStateGameover*>(
        &battle.director->gameStateController->GetGameState(GameStateID::Gameover));
    ASSERT_NE(gameover, nullptr);
    EXPECT_FALSE(gameover->isRetireEnded());
    battle.Frames(5);
    EXPECT_EQ(outGame_, 1);
    battle.Do([&] { Engine::DestroyImmediate(battle.director->sceneObject()); });
    battle.director = nullptr;
    battle.Frames(2);
    EXPECT_EQ(suspendDeletes_, 0);
    battle.Do([&] { answer.SetResult(true); });
    battle.Frames(3);
    EXPECT_EQ(retires_, 1);
    EXPECT_EQ(suspendDeletes_, 1);
}

TEST_F(ContinueTest, AResumedContinueIsNotCountedAgainAndAnUnansweredQuestionWaits) {
    const uint32_t countBefore = battle.Do([] { return Ovani::Utility::UserDataManager::Instance().ContinueCount(); });
    battle.Do([&] { battle.director->ContinueYes(true); });
    battle.Frames(2);
    EXPECT_EQ(battle.Do([] { return Ovani::Utility::UserDataManager::Instance().ContinueCount(); }), countBefore);
    EXPECT_EQ(battle.director->deckHp->DeckHp, 9000);

    battle.Do([&] { battle.director->Turnover(); });  // no answer in the script
    ASSERT_TRUE(RunUntil(GameStateID::Continue));
    battle.Frames(60);
    EXPECT_EQ(battle.director->CurrentState(), GameStateID::Continue);
}

// A yes counts only once the continue is paid for: while the payment (the continue request)
// runs the question stays open, and one that is refused, not covered by the crystals or not
// answered asks the question again, with nothing restored or counted.
class ContinuePaymentTest : public ContinueTest, public ::testing::WithParamInterface<Ovani::ContinuePayment> {};

TEST_P(ContinuePaymentTest, AYesWaitsForItsPaymentAndOneNotPaidAsksAgain) {
    const Ovani::ContinuePayment payment = GetParam();
    bool answered = false;
    int payments = 0;
    battle.Do([&] {
        Engine::World::Current().Get<Ovani::BattleFlowServices>().continueGame = [&]() -> Engine::Task<Ovani::ContinuePayment> {
            ++payments;
            co_await Engine::WaitUntil([&] { return answered; });
            co_return payment;
        };
    });
    auto& ui = *battle.standIns->ui;
    ui.continueAnswers = {true, false};
    const uint32_t countBefore = battle.Do([] { return Ovani::Utility::UserDataManager::Instance().ContinueCount(); });
    battle.Do([&] { battle.director->Turnover(); });
    ASSERT_TRUE(RunUntil(GameStateID::Continue));
    battle.Frames(30);
    EXPECT_EQ(battle.director->CurrentState(), GameStateID::Continue);  // the yes waits for its payment
    EXPECT_EQ(payments, 1);
    answered = true;
    std::vector<GameStateID> trace = Trace(40);
    if (!trace.empty() && trace.front() == GameStateID::Continue) trace.erase(trace.begin());
    if (payment == Ovani::ContinuePayment::Paid) {
        EXPECT_EQ(trace, (std::vector<GameStateID>{GameStateID::ContinueYes, GameStateID::PlayerChange}));
        EXPECT_EQ(battle.director->deckHp->DeckHp, 9000);
        EXPECT_EQ(battle.Do([] { return Ovani::Utility::UserDataManager::Instance().ContinueCount(); }), countBefore + 1);
        EXPECT_EQ(ui.continueQuestions, 1);
    } else {
        // Asked again; the second answer gives up.
        EXPECT_EQ(trace, (std::vector<GameStateID>{GameStateID::Gameover}));
        EXPECT_EQ(ui.continueQuestions, 2);
        EXPECT_EQ(Count("ShowContinueSolo()"), 2);
        EXPECT_EQ(battle.director->deckHp->DeckHp, 0);
        EXPECT_EQ(retires_, 1);
    }
    EXPECT_EQ(payments, 1);
}

std::string PaymentName(const ::testing::TestParamInfo<Ovani::ContinuePayment>& info) {
    static const char* names[] = {"Paid", "Refused", "Unpaid", "Failed"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Payments, ContinuePaymentTest,
                         ::testing::Values(Ovani::ContinuePayment::Paid, Ovani::ContinuePayment::Refused,
                                           Ovani::ContinuePayment::Unpaid, Ovani::ContinuePayment::Failed),
                         PaymentName);

}  // namespace
}  // namespace battle_test
