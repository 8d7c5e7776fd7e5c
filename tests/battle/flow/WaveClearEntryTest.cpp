// The wave-clear pause as it begins and ends: the wave counted as cleared and the marker placed
// before the state is entered, then confetti at the foot of the game camera's view, the turn's
// guides, counters and buttons put away, the turn player's panels and shot mode dropped, the
// floor's signature and a snapshot; on leaving, the confetti stops. In a room every client
// celebrates, only the turn player drops the panels, and nobody writes a snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameInterruptedRecords.h"
#include "battle/flow/GameStatesItemMove.h"
#include "battle/player/JudgeGuideController.h"
#include "data/user/UserDataManager.h"

namespace {

using Ovani::GameStateID;
using Ovani::Battle::EffectRecorder;

constexpr Ovani::EffectID kConfetti = Ovani::EffectID(31);
const Engine::Vector3 kLastBall{2.0f, 0.0f, -1.0f};

// The stand-in game camera stands at (0, 14, -16) looking 45 degrees down with a vertical field
// of 60 degrees, so the bottom edge of its view falls 75 degrees below the horizon and meets the
// floor 14 / tan 75 ahead of it.
const float kConfettiZ = -16.0f + 14.0f / std::tan(75.0f * 3.14159265f / 180.0f);

// What a battle of the tests needs beyond the stand-ins: a judge guide with its drawn root, the
// last-ball marker, hidden, and the suspend files of game "G-77".
struct WaveClearProps {
    Ovani::Battle::JudgeGuideController* guide = nullptr;
    Ovani::LastBallPositionMarkerController* marker = nullptr;
    std::shared_ptr<Ovani::Battle::BattleSuspendService> suspend;

    explicit WaveClearProps(battle_test::BattleSetup& s) {
        s.Do([&] {
            Engine::SceneObject* o = Engine::SceneObject::Create("JudgeGuide");
            guide = o->AddComponent<Ovani::Battle::JudgeGuideController>();
            guide->rootTransform = o->CreateChild("Root")->transform();
            s.director->judgeGuideObject = o;
            Engine::SceneObject* m = Engine::SceneObject::Create("LastBallMarker");
            marker = m->AddComponent<Ovani::LastBallPositionMarkerController>();
            marker->SetActive(false);
            s.director->presentationObjects[static_cast<size_t>(Ovani::GameManager::Presentation::LastBallMarker)] = m;
            (void)Ovani::Utility::UserDataManager::Instance().SetAndSaveGameData("G-77", false);
            suspend = Ovani::Battle::InstallBattleSuspendService(Engine::World::Current());
        });
    }
    bool GuideShown() const { return guide->rootTransform->sceneObject()->activeSelf(); }
};

std::vector<const EffectRecorder::Effect*> Confetti(battle_test::BattleSetup& s) { return s.standIns->effects->Of(kConfetti); }

bool HasWaveClearSignature(battle_test::BattleSetup& s) {
    const auto& signatures = s.standIns->background->signatures;
    return std::count(signatures.begin(), signatures.end(), std::make_pair(Ovani::BGSignatureID::WaveClear, true)) == 1;
}

TEST(WaveClearEntry, TheClearIsCelebratedTheTurnPutAwayAndSnapshottedThenTheConfettiStops) {
    struct Case {
        bool tutorial;
        std::vector<std::string> screen;  // the battle screen's and the stage's calls, in order
        bool markerPlaced, snapshot;
    } cases[] = {
        {false,
         {"ClearComboUI()", "SetVisibleReturnShotButton(false)", "SetVisibleUnionVorchButton(false)",
          "SetVisibleWaveCount(false)", "StopScreenWarning()", "SetPlayerListShotMode(false)"},
         true, true},
        // The tutorial keeps its counters and buttons to its script, brings the marker only with
        // its fourth wave (this is its first) and writes no snapshot.
        {true, {"HideTutorialPlayGuide()", "StopScreenWarning()", "SetPlayerListShotMode(false)"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tutorial ? "tutorial" : "a quest");
        battle_test::BattleWorld battle;
        battle.Start();
        battle.Frames(2);
        WaveClearProps props(battle);
        Ovani::GameManager& d = *battle.director;
        battle.Do([&] {
            d.isTutorialPlay_ = c.tutorial;
            d.WaitWaveResultTime = 0.5f;
            battle.standIns->turnPresentation->calls.clear();
            battle.standIns->controlGuide->calls.clear();
            Ovani::AppNetworkManager::Current().WaitWaveResult(kLastBall);
        });
        ASSERT_EQ(d.NextState(), GameStateID::WaitWaveResult);
        EXPECT_TRUE(d.isWaveClear);
        EXPECT_FALSE(d.isPlay());
        EXPECT_EQ(battle.standIns->turnPresentation->calls, c.screen);
        ASSERT_EQ(battle.standIns->controlGuide->calls.size(), 1u);
        EXPECT_EQ(battle.standIns->controlGuide->calls[0].name, "DragCancel");
        EXPECT_FALSE(props.GuideShown());
        EXPECT_TRUE(HasWaveClearSignature(battle));
        EXPECT_EQ(props.marker->IsActive(), c.markerPlaced);
        if (c.markerPlaced) {
            EXPECT_EQ(props.marker->sceneObject()->transform()->position(), kLastBall);
            EXPECT_EQ(battle.balls->lastPosition, kLastBall);
        }

        const auto confetti = Confetti(battle);
        ASSERT_EQ(confetti.size(), 1u);
        EXPECT_NEAR(confetti[0]->position.x, 0.0f, 1e-3);
        EXPECT_NEAR(confetti[0]->position.y, 0.0f, 1e-3);
        EXPECT_NEAR(confetti[0]->position.z, kConfettiZ, 1e-3);
        EXPECT_EQ(confetti[0]->rotation, Engine::Vector3::zero());
        EXPECT_EQ(confetti[0]->scale, Engine::Vector3::one());
        EXPECT_EQ(confetti[0]->layer, "TransparentFX");
        EXPECT_FALSE(confetti[0]->stopped);

        // The snapshot records the pause of a cleared wave, with the marker's place.
        auto& store = props.suspend->store();
        store.FlushPendingWrites();
        EXPECT_EQ(store.IsExistsPlayInterruptedData(), c.snapshot);
        if (c.snapshot) {
            store.LoadPlayInterruptedData();
            const auto game = Ovani::Battle::InterruptedLines::ReadGame(store.InterruptedGameData()).gameSaveData;
            EXPECT_EQ(game.GamsStateID, GameStateID::WaitWaveResult);
            EXPECT_TRUE(game.IsWaveClear);
            EXPECT_EQ(game.GameId, "G-77");
            EXPECT_EQ(game.ItemLastPosition, kLastBall);
        }

        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return d.NextState() != GameStateID::WaitWaveResult; }, 90));
        EXPECT_TRUE(confetti[0]->stopped);
        EXPECT_EQ(Confetti(battle).size(), 1u);
        EXPECT_EQ(d.teamSkillGameStateId, GameStateID::Invalid);
        // The next shot shows the judge guide again.
        battle.Do([&] { d.CheckShot(); });
        EXPECT_TRUE(props.GuideShown());
    }
}

TEST(WaveClearEntry, InARoomEveryClientCelebratesOnlyTheTurnPlayerDropsItsShotModeAndNoneSnapshots) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    battle_test::BattleSetup* both[2] = {w.a.get(), w.b.get()};
    std::vector<std::unique_ptr<WaveClearProps>> props;
    for (battle_test::BattleSetup* s : both) {
        props.push_back(std::make_unique<WaveClearProps>(*s));
        s->Do([&] {
            s->director->WaitWaveResultTime = 0.5f;
            s->standIns->turnPresentation->calls.clear();
        });
    }
    ASSERT_TRUE(w.a->director->IsMyTurn());
    w.a->Do([&] { Ovani::AppNetworkManager::Current().WaitWaveResult(kLastBall); });
    ASSERT_TRUE(w.room.Until(
        [&] {
            return w.b->director->CurrentState() == GameStateID::WaitWaveResult;
        },
        10));
    const std::vector<std::string> watcher = {"ClearComboUI()", "SetVisibleReturnShotButton(false)",
                                              "SetVisibleUnionVorchButton(false)", "SetVisibleWaveCount(false)",
                                              "StopScreenWarning()"};
    std::vector<std::string> turnPlayer = watcher;
    turnPlayer.push_back("SetPlayerListShotMode(false)");
    // Each client's entry, before whatever its pause goes on to.
    auto entry = [](battle_test::BattleSetup& s, size_t n) {
        const auto& calls = s.standIns->turnPresentation->calls;
        return std::vector<std::string>(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(std::min(n, calls.size())));
    };
    EXPECT_EQ(entry(*w.a, turnPlayer.size()), turnPlayer);
    EXPECT_EQ(entry(*w.b, turnPlayer.size()), watcher);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(Confetti(*both[i]).size(), 1u);
        EXPECT_NEAR(Confetti(*both[i])[0]->position.z, kConfettiZ, 1e-3);
        EXPECT_FALSE(props[i]->GuideShown());
        EXPECT_TRUE(HasWaveClearSignature(*both[i]));
        // Both place the marker where the turn player's ball was.
        EXPECT_EQ(props[i]->marker->sceneObject()->transform()->position(), kLastBall);
    }
    ASSERT_TRUE(w.room.Until(
        [&] {
            return w.a->director->CurrentState() != GameStateID::WaitWaveResult &&
                   w.b->director->CurrentState() != GameStateID::WaitWaveResult;
        },
        120));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Confetti(*both[i])[0]->stopped);
        props[i]->suspend->store().FlushPendingWrites();
        EXPECT_FALSE(props[i]->suspend->store().IsExistsPlayInterruptedData());
    }
}

}  // namespace
