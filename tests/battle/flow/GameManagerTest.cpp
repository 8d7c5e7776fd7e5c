// The director: loading, the state machine's change rules, the wave clock, pausing the field,
// teardown, and the timed routines it runs.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/TimeUtility.h"
#include "battle/flow/GameStates.h"
#include "engine/scene/Templates.h"
#include "support/RoomFakes.h"
#include "engine/loop/FrameClock.h"

namespace battle_test {
namespace {

using Ovani::GameStateID;

// A state object that counts its enters and exits.
struct CountingState : Ovani::GameStateBase {
    int* enters;
    int* exits;
    CountingState(int* e, int* x) : enters(e), exits(x) {}
    void OnInit() override { ++*enters; }
    void OnExit() override { ++*exits; }
};

TEST(GameManager, NothingRunsBeforeLoadingEnds_AndTheHostWaitsForWait) {
    BattleWorld battle;
    battle.standIns->ui->initializeFrames = 6;  // the battle screen takes a while to come up
    battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingBegin(); });
    int loadingFrames = 0;
    battle.Load([&] {
        if (Ovani::GameManager* d = battle.director; d && !d->isResourcesLoaded) {
            ++loadingFrames;
            EXPECT_EQ(d->CurrentState(), GameStateID::Invalid);
            EXPECT_EQ(battle.standIns->cameras->lateUpdates, 0);
            EXPECT_TRUE(battle.standIns->cameras->filterColors.empty());
            EXPECT_FALSE(battle.Do([&] { return d->IsHost(); }));
        }
        battle.Frames(1);
    });
    EXPECT_GE(loadingFrames, 6);
    // Loaded: the machine has entered Wait; only its release makes a client the host.
    EXPECT_EQ(battle.director->NextState(), GameStateID::Wait);
    EXPECT_FALSE(battle.Do([&] { return battle.director->IsHost(); }));
    battle.Frames(1);
    EXPECT_EQ(battle.director->CurrentState(), GameStateID::Start);
    EXPECT_TRUE(battle.Do([&] { return battle.director->IsHost(); }));
    EXPECT_GT(battle.standIns->cameras->lateUpdates, 0);
}

TEST(GameManager, StateChanges) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    Ovani::GameManager& d = *battle.director;
    ASSERT_EQ(d.CurrentState(), GameStateID::Start);

    // A change made between frames (as a room event's handler makes it) shows in NextState at
    // once and in CurrentState only after the next machine update.
    // (BossWarning: a state that stays put, as PlayWait passes on to Play at once in solo play.)
    battle.Do([&] { d.BossWarning(); });
    EXPECT_EQ(d.CurrentState(), GameStateID::Start);
    EXPECT_EQ(d.NextState(), GameStateID::BossWarning);
    EXPECT_FALSE(battle.Do([&] { return d.IsGameState({GameStateID::BossWarning}); }));
    battle.Frames(1);
    EXPECT_EQ(d.CurrentState(), GameStateID::BossWarning);
    EXPECT_TRUE(d.IsGameState({GameStateID::Play, GameStateID::BossWarning}));

    // Every registered state can be entered and left; Exit is never registered.
    for (int32_t i = 1; i <= 34; ++i) {
        battle.Do([&] { EXPECT_NO_THROW(d.ChangeState(static_cast<GameStateID>(i))) << i; });
    }
    EXPECT_THROW(battle.Do([&] { d.ChangeState(GameStateID::Exit); }), std::out_of_range);

    // Guarded changes do not re-enter their state; the others do (exit, then enter).
    struct Case {
        GameStateID id;
        void (Ovani::GameManager::*change)();
        int enters, exits;  // after asking twice and leaving
    };
    const Case cases[] = {
        {GameStateID::ItemAppear, &Ovani::GameManager::ItemAppear, 1, 1},
        {GameStateID::EnemyPrank, &Ovani::GameManager::EnemyPrank, 1, 1},
        {GameStateID::PlayWait, &Ovani::GameManager::PlayWait, 2, 2},
        {GameStateID::BossWarning, &Ovani::GameManager::BossWarning, 2, 2},
    };
    for (const Case& c : cases) {
        int enters = 0, exits = 0;
        battle.Do([&] {
            d.ChangeState(GameStateID::Start);
            d.gameStateController->Add(c.id, std::make_unique<CountingState>(&enters, &exits));
            (d.*c.change)();
            (d.*c.change)();
            d.ChangeState(GameStateID::Start);
            d.gameStateController->Add(c.id, std::make_unique<Ovani::GameStateBase>());
        });
        EXPECT_EQ(enters, c.enters) << Ovani::GameStateName(c.id);
        EXPECT_EQ(exits, c.exits) << Ovani::GameStateName(c.id);
    }
    // The guard reads the machine, not the reported state: a second request in the same frame
    // is refused too.
    battle.Do([&] {
        d.EnemyAppear();
        d.EnemyAppear();
    });
    EXPECT_EQ(d.NextState(), GameStateID::EnemyAppear);
}

TEST(GameManager, WaveClockCarriesFractionsAndStopsAtItsCap) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    Ovani::GameManager& d = *battle.director;
    // In play with no ball on the field: the opening would otherwise move on and stop the play.
    battle.ForcePlay();
    d.IsClearTimerCountUp = true;
    d.waveClearTimer = 0;
    // 30 frames of 1/30 s are one second, to the millisecond: no third of a millisecond is
    // dropped per frame.
    battle.Frames(30);
    EXPECT_EQ(d.waveClearTimer, 1000);
    battle.Frames(3000);
    EXPECT_EQ(d.waveClearTimer, 101000);
    // Out of play the clock stands still, unless a timed ball keeps it running.
    d.set_isPlay(false);
    battle.Frames(30);
    EXPECT_EQ(d.waveClearTimer, 101000);
    d.IsTimeCount = true;
    battle.Frames(30);
    EXPECT_EQ(d.waveClearTimer, 102000);
    // The cap.
    d.waveClearTimer = 5999990;
    battle.Frames(30);
    EXPECT_EQ(d.waveClearTimer, 5999999);
    EXPECT_EQ(d.limitTime, 5999999);
}

// The gauges take the sizes the battle scene gives the director.
TEST(GameManager, TheGaugesTakeTheDirectorsSizes) {
    BattleWorld battle;
    battle.Start();
    Ovani::GameManager& d = *battle.director;
    EXPECT_EQ(d.specialShotParameter.ChargeMaxNumber, 4000);
    EXPECT_EQ(d.unionVorchParameter.ChargeMaxNumber, 4);
    battle.Do([&] {
        d.specialShotGaugeCount = 3;
        d.specialShotGaugeChargeMaxNum = 500;
        d.unionVorchChargeNum = 6;
        d.specialShotParameter.ChargeNumber = 9000;
        d.InitGauges();
    });
    EXPECT_EQ(d.specialShotParameter.GaugeCount, 3);
    EXPECT_EQ(d.specialShotParameter.GaugeChargeMaxNumber, 500);
    EXPECT_EQ(d.specialShotParameter.ChargeMaxNumber, 1500);
    EXPECT_EQ(d.specialShotParameter.ChargeNumber, 1500);
    EXPECT_TRUE(d.specialShotParameter.CanUseGauge(3));
    EXPECT_EQ(d.unionVorchParameter.ChargeMaxNumber, 6);
}

TEST(GameManager, UnPauseAllLeavesTheBallsPaused) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    battle.ForcePlay();
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, -5}, 0.0f, 3000, 16.0f);
    ASSERT_NE(ball, nullptr);
    battle.Frames(2);
    battle.Do([&] { battle.director->PauseAll(); });
    EXPECT_TRUE(ball->isPaused);
    EXPECT_TRUE(battle.balls->IsPaused());
    const Engine::Vector3 at = battle.Do([&] { return ball->position(); });
    const int32_t life = ball->life();
    battle.Do([&] { battle.director->UnPauseAll(); });
    battle.Frames(5);
    EXPECT_TRUE(ball->isPaused);
    EXPECT_EQ(battle.Do([&] { return ball->position(); }), at);
    EXPECT_EQ(ball->life(), life);
    // The shot resumes them.
    battle.Do([&] { battle.balls->UnPausedAll(); });
    battle.Frames(2);
    EXPECT_FALSE(ball->isPaused);
    EXPECT_NE(battle.Do([&] { return ball->position(); }), at);
}

TEST(GameManager, ASecondTeardownDoesNothingMore) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    auto& calls = battle.standIns->ui->calls;
    calls.clear();
    battle.Do([&] { battle.director->TearDownDirector(); });
    EXPECT_TRUE(battle.director->isDestroyed);
    const auto afterFirst = calls;
    EXPECT_FALSE(afterFirst.empty());
    battle.Do([&] { battle.director->TearDownDirector(); });
    EXPECT_EQ(calls, afterFirst);
    // A torn-down director steps nothing.
    const int lateUpdates = battle.standIns->cameras->lateUpdates;
    battle.Frames(3);
    EXPECT_EQ(battle.standIns->cameras->lateUpdates, lateUpdates);
}

// A director whose loading fails says so in a dialog and leaves the battle; it never starts
// a battle that cannot run.
TEST(GameManager, AFailedLoadIsReportedAndLeavesTheBattle) {
    BattleWorld battle;
    auto dialogs = std::make_shared<OvaniTest::FakeRoomDialogs>();
    battle.Do([&] {
        battle.world().Provide<Ovani::Network::Ports::IRoomDialogs>(dialogs);
        Engine::Templates::Current().Unregister(Ovani::ObjectManager::kTemplateAddress);
        Ovani::AppNetworkManager::Current().OnLoadingBegin();
    });
    EXPECT_THROW(battle.Load([&] { battle.Frames(1); }), std::runtime_error);
    ASSERT_NE(battle.director, nullptr);
    EXPECT_TRUE(battle.director->creation().IsCompleted());
    EXPECT_FALSE(battle.director->isResourcesLoaded);
    EXPECT_TRUE(battle.Do([&] { return battle.director->IsExit(); }));
    ASSERT_EQ(dialogs->dialogs.size(), 1u);
    EXPECT_EQ(dialogs->dialogs[0].title, "エラー");
    EXPECT_EQ(dialogs->dialogs[0].message, "バトルの読み込みに失敗しました");
    battle.Frames(5);
    EXPECT_EQ(battle.director->CurrentState(), GameStateID::Invalid);
    EXPECT_EQ(battle.standIns->cameras->lateUpdates, 0);
    ASSERT_TRUE(dialogs->dialogs[0].onOk);
    battle.Do([&] { dialogs->dialogs[0].onOk(); });  // to the out-game (no transition here)
}

TEST(TimeUtility, RatesStayWithinOneAndTheEndRunsOnceAFrameLater) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    struct Case {
        float duration;
        float timeScale;
    };
    for (const Case c : {Case{0.25f, 1.0f}, Case{0.0f, 1.0f}, Case{0.11f, 0.5f}}) {
        std::vector<float> rates;
        int starts = 0, ends = 0, endFrame = -1;
        Ovani::TimeUtility::Routine kept;
        battle.Do([&] {
            Engine::Time::set_timeScale(c.timeScale);
            Ovani::TimeUtility::SetTimer(
                c.duration, [&] { ++starts; }, [&](float r) { rates.push_back(r); }, [&] { ++ends; },
                [&](const Ovani::TimeUtility::Routine& r) { kept = r; }, true);
        });
        ASSERT_TRUE(kept);
        int frame = 0;
        for (; frame < 40 && !kept->done(); ++frame) {
            battle.Frames(1);
            if (ends == 1 && endFrame < 0) endFrame = frame;
        }
        battle.Do([] { Engine::Time::set_timeScale(1.0f); });
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
        for (float r : rates) {
            EXPECT_GE(r, 0.0f);
            EXPECT_LE(r, 1.0f);
        }
        if (c.duration == 0.0f) {
            EXPECT_TRUE(rates.empty());
        }
        const double frames = c.duration / (kFrame * c.timeScale);
        // The first frame whose elapsed game time exceeds the duration.
        EXPECT_EQ(endFrame, static_cast<int>(std::floor(frames))) << c.duration;
        // Done one frame after the end action.
        EXPECT_EQ(frame, endFrame + 2) << c.duration;
    }
    // Built without starting: nothing happens.
    int starts = 0;
    battle.Do([&] { Ovani::TimeUtility::SetTimer(0.1f, [&] { ++starts; }, nullptr, nullptr, nullptr, false); });
    battle.Frames(5);
    EXPECT_EQ(starts, 0);
}

// A routine's steps follow its own frames, not how long the scene had run before it: two
// clients (or two runs) whose scenes started their battle after different loads end it on the
// same frame. Durations on a frame boundary (0.5 s is 15 frames of 1/30 s) are the ones a reading
// of the scene clock rounds either way.
TEST(TimeUtility, TheEndFrameDoesNotDependOnTheSceneTimeBeforeTheStart) {
    std::vector<int> endFrames;
    for (const int before : {0, 1, 7, 1234, 4321, 9999}) {
        BattleWorld battle;
        battle.Start();
        battle.Frames(before);
        for (const float duration : {0.1f, 0.5f, 1.0f, 1.5f}) {
            int ends = 0, frame = 0;
            Ovani::TimeUtility::Routine kept;
            battle.Do([&] {
                Ovani::TimeUtility::SetTimer(duration, nullptr, nullptr, [&] { ++ends; },
                                             [&](const Ovani::TimeUtility::Routine& r) { kept = r; }, true);
            });
            while (ends == 0 && frame < 200) {
                battle.Frames(1);
                ++frame;
            }
            endFrames.push_back(frame);
        }
    }
    for (size_t i = 4; i < endFrames.size(); ++i) EXPECT_EQ(endFrames[i], endFrames[i % 4]) << "case " << i;
}

}  // namespace
}  // namespace battle_test
