// What the start of a battle and the break cut between turns put away and start on the screen,
// the stage and the cameras: the union-soul count and the deck warning at Start, the guide line
// and the player-change panel with each readied turn, the game-start UI at the opening's end,
// the turn's event cameras under the break cut's transition; the judge guide Start waits for,
// and the sounds of the opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/ports/BattleSoundPorts.h"
#include "battle/standin/JudgeGuideStandIn.h"

namespace {

using Ovani::GameStateID;

// The battle's sounds as lines "SE(id)", "Voice(cue)", "StopBGM(fade)", "Bgs(id,volume)".
class SoundRecorder final : public Ovani::Battle::Ports::IBattleSound, public Ovani::Battle::Ports::IBattleAmbience {
public:
    std::vector<std::string> calls;
    void PlaySEOneShot(Ovani::SoundID id, float, float) override { calls.push_back("SE(" + N(id) + ")"); }
    uint64_t PlayVoice(const std::string& cue, float) override {
        calls.push_back("Voice(" + cue + ")");
        return 0;
    }
    bool IsPlayVoice(uint64_t) const override { return false; }
    void StopBGM(float fadeTime) override { calls.push_back("StopBGM(" + std::to_string(fadeTime).substr(0, 3) + ")"); }
    void PlayBgs(Ovani::SoundID id, float volume) override {
        calls.push_back("Bgs(" + N(id) + "," + std::to_string(volume).substr(0, 3) + ")");
    }

private:
    static std::string N(Ovani::SoundID id) { return std::to_string(static_cast<int32_t>(id)); }
};

size_t Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

TEST(TurnPresentation, TheOpeningResetsTheStartAndReadiesTheFirstTurn) {
    struct Case {
        const char* name;
        bool tutorial;
        GameStateID until;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        // Start stops the warning and counts the union souls afresh; InitGameStart hides the
        // panel and starts the guide line; the opening's end puts the panel and the game-start
        // UI away until the first service shot.
        {"a battle", false, GameStateID::EnemyAppear,
         {"StopScreenWarning()", "ResetAppearUnionSoulCount()", "HidePlayerChangePanel()", "BeginGuideLine()",
          "HidePlayerChangePanel()", "SetVisibleGameStartUI(false)"}},
        // The tutorial's script owns the game-start UI.
        {"the tutorial", true, GameStateID::Tutorial,
         {"StopScreenWarning()", "ResetAppearUnionSoulCount()", "HidePlayerChangePanel()", "BeginGuideLine()",
          "HidePlayerChangePanel()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle_test::BattleWorld battle;
        battle.standIns->quest->tutorial = c.tutorial;
        auto& recorder = *battle.standIns->turnPresentation;
        recorder.appearUnionSoulCount = 3;  // left from an earlier battle
        recorder.gameStartUiVisible = true;
        battle.Start();
        ASSERT_TRUE(battle_test::StepUntil(
            battle.world(), [&] { return battle.director->CurrentState() == c.until; }, 400));
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_EQ(recorder.appearUnionSoulCount, 0);
        EXPECT_EQ(recorder.gameStartUiVisible, c.tutorial);
    }
}

TEST(TurnPresentation, TheBreakCutSwitchesTheTurnsEventCamerasOffForAFreshGameCamera) {
    for (const bool enemyAttackActive : {true, false}) {
        SCOPED_TRACE(enemyAttackActive ? "enemy-attack event on" : "enemy-attack event off");
        battle_test::BattleWorld battle;
        battle.Start();
        battle.Frames(2);
        Ovani::GameManager& d = *battle.director;
        auto& recorder = *battle.standIns->turnPresentation;
        battle.Do([&] {
            battle.balls->DestroyAll();
            d.isFirstEnemyAppear = false;
            d.NextTurn(true);
            recorder.calls.clear();
            recorder.gameOverCameraActive = true;
            recorder.enemyAttackEventActive = enemyAttackActive;
        });
        ASSERT_EQ(d.NextState(), GameStateID::PlayerChange);
        // Nothing changes before the transition covers the field.
        battle.Frames(1);
        ASSERT_EQ(d.CurrentState(), GameStateID::PlayerChange);
        EXPECT_EQ(Count(recorder.calls, "InitGameCamera()"), 0u);
        ASSERT_TRUE(battle_test::StepUntil(
            battle.world(), [&] { return d.CurrentState() != GameStateID::PlayerChange; }, 60));
        EXPECT_FALSE(recorder.gameOverCameraActive);
        EXPECT_FALSE(recorder.enemyAttackEventActive);
        EXPECT_EQ(Count(recorder.calls, "SetActiveGameOverCamera(false)"), 1u);
        // An event already off is left alone.
        EXPECT_EQ(Count(recorder.calls, "SetActiveEnemyAttackEvent(false)"), enemyAttackActive ? 1u : 0u);
        EXPECT_EQ(Count(recorder.calls, "InitGameCamera()"), 1u);
    }
}

TEST(TurnPresentation, StartWaitsForTheJudgeGuideFromTheBattlesContent) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.director->judgeGuideAssetPath = Ovani::Battle::kJudgeGuideAssetKey;
    Ovani::GameManager& d = *battle.director;
    // The guide is there, a working guide, before Start lets the opening begin.
    ASSERT_TRUE(battle_test::StepUntil(
        battle.world(), [&] { return d.CurrentState() == GameStateID::OpeningProgress; }, 200));
    Engine::SceneObject* guide = d.judgeGuideObject.get();
    ASSERT_NE(guide, nullptr);
    EXPECT_NE(guide->GetComponent<Ovani::Battle::JudgeGuideController>(), nullptr);
    ASSERT_TRUE(battle_test::StepUntil(
        battle.world(), [&] { return d.CurrentState() == GameStateID::EnemyAppear; }, 400));
}

TEST(TurnPresentation, TheOpeningFadesTheMusicIntoTheStadiumAndSoundsTheReadyToStart) {
    battle_test::BattleWorld battle;
    auto sound = std::make_shared<SoundRecorder>();
    battle.Do([&] {
        battle.world().Provide<Ovani::Battle::Ports::IBattleSound>(sound);
        battle.world().Provide<Ovani::Battle::Ports::IBattleAmbience>(sound);
    });
    battle.Start();
    ASSERT_TRUE(battle_test::StepUntil(
        battle.world(), [&] { return battle.director->CurrentState() == GameStateID::EnemyAppear; }, 400));
    const std::vector<std::string> opening{"StopBGM(0.5)", "Bgs(500000,1.0)", "SE(80002)"};
    std::vector<std::string> heard;
    for (const auto& c : sound->calls) {
        if (std::find(opening.begin(), opening.end(), c) != opening.end()) heard.push_back(c);
    }
    // Each once: the stadium's murmur under the whole opening, the sound with the transition.
    EXPECT_EQ(heard, opening);
}

}  // namespace
