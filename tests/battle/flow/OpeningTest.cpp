// The opening of a solo battle on the stand-ins: from the end of loading through Wait, Start,
// the stage-start wait and the ready-to-start transition to the first appearance, with what the
// battle screen and the players were told; the support items taken into the battle, the opening
// talk, and the tutorial's own way out of the opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/touch/TouchEffectManager.h"
#include "battle/BattleWorld.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/QuestDataPorts.h"

namespace battle_test {
namespace {

using Ovani::GameStateID;
using Ovani::BattlePorts::HeldSupportItem;
using Ovani::BattlePorts::SupportItemEffectID;

// Steps until `until` is the current state (or a frame limit), and returns every state the
// director passed through with the frames it stayed in each.
struct OpeningRun {
    std::vector<GameStateID> states;
    std::vector<int> frames;
    int FramesIn(GameStateID id) const {
        auto it = std::find(states.begin(), states.end(), id);
        return it == states.end() ? 0 : frames[static_cast<size_t>(it - states.begin())];
    }
};

OpeningRun RunUntil(BattleWorld& battle, GameStateID until, int maxFrames = 400) {
    OpeningRun run;
    for (int i = 0; i < maxFrames; ++i) {
        const GameStateID now = battle.director->CurrentState();
        if (run.states.empty() || run.states.back() != now) {
            run.states.push_back(now);
            run.frames.push_back(0);
        }
        if (now == until) break;
        ++run.frames.back();
        battle.Frames(1);
    }
    return run;
}

// The lines of `calls` that are in `wanted`, in the order they were made.
std::vector<std::string> Only(const std::vector<std::string>& calls, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const auto& c : calls) {
        if (std::find(wanted.begin(), wanted.end(), c) != wanted.end()) out.push_back(c);
    }
    return out;
}

TEST(Opening, SoloRunsFromLoadingThroughTheOpeningToTheFirstAppearance) {
    BattleWorld battle;
    battle.Start();
    const OpeningRun run = RunUntil(battle, GameStateID::EnemyAppear);
    Ovani::GameManager& d = *battle.director;

    const std::vector<GameStateID> expected{GameStateID::Wait, GameStateID::Start, GameStateID::OpeningProgress,
                                            GameStateID::DispInformation, GameStateID::EnemyAppear};
    ASSERT_EQ(run.states, expected);
    // Solo, the barriers release at once; Start holds its second after the start task.
    EXPECT_EQ(run.FramesIn(GameStateID::Wait), 1);
    EXPECT_GE(run.FramesIn(GameStateID::Start), 30);
    EXPECT_LE(run.FramesIn(GameStateID::Start), 33);
    // Without support items DispInformation leaves in its first update.
    EXPECT_EQ(run.FramesIn(GameStateID::DispInformation), 1);

    // The screen: the main UI hidden while the opening plays, the card, the transition over the
    // stage-start event, and the field shown when the game starts.
    const auto& ui = battle.standIns->ui->calls;
    EXPECT_EQ(Only(ui, {"SetVisibleMainUI(false)", "CreateInGameCard(0)", "StartTransition(ReadyToStart)",
                        "HideTransition()", "SetVisibleStampListButton(false)", "SetVisibleMainUI(true)"}),
              (std::vector<std::string>{"SetVisibleMainUI(false)", "SetVisibleMainUI(false)", "CreateInGameCard(0)",
                                        "SetVisibleMainUI(false)", "StartTransition(ReadyToStart)",
                                        "SetVisibleStampListButton(false)", "HideTransition()", "SetVisibleMainUI(true)",
                                        "SetVisibleMainUI(true)"}));
    EXPECT_TRUE(battle.standIns->ui->mainUiVisible);
    EXPECT_EQ(std::count_if(ui.begin(), ui.end(), [](const std::string& c) { return c.rfind("OpenSupportItemWindow", 0) == 0; }),
              0);

    // The players: made once, readied paused under the transition, placed, and their
    // appearance played once the wait after the break cut is over.
    EXPECT_EQ(battle.standIns->players->calls,
              (std::vector<std::string>{"CreatePlayers(10101,10201,10301,10401)", "SetCurrentPlayer(0)",
                                        "InitGameStart(0,true)", "SetCurrentPlayer(0)",
                                        "MoveMyPlayerToDefaultPosition()", "HideOtherPlayers()", "PlayMyPlayerAppear()"}));

    // The director: host, opening shown, deck HP from the quest, cameras back on, and the
    // turn's ball waiting on the pull floor with the card's ball time.
    EXPECT_TRUE(battle.Do([&] { return d.IsHost(); }));
    EXPECT_TRUE(d.isDispOpening);
    EXPECT_TRUE(d.isFinishPlayerChange);
    EXPECT_FALSE(d.isPlay());
    EXPECT_EQ(d.deckHp->DeckHp, 1000);
    EXPECT_EQ(d.deckHp->DeckHpMax, 1000);
    EXPECT_TRUE(battle.standIns->cameras->camerasEnabled);
    EXPECT_TRUE(battle.standIns->cameras->cameraUpdates);
    ASSERT_EQ(battle.balls->Count(), 1u);
    const Ovani::BallBaseController* ball = battle.balls->Balls().front();
    EXPECT_EQ(ball->life(), 20000);
    EXPECT_NEAR(ball->position().z, d.pullFloorPosition.z, 1e-2f);
}

TEST(Opening, SupportItemsTakeEffectAndShowBeforeTheFirstAppearance) {
    struct Case {
        const char* name;
        std::vector<HeldSupportItem> items;
        int32_t deckHp, deckHpAfter, warningAfter;
        bool barrier, justHit, gaugeFull;
        const char* window;
    };
    const Case cases[] = {
        // The deck grows by the item's percent of its maximum; the warning stays that of 500.
        {"ball count", {{SupportItemEffectID::InitialBallCountUp, 20}}, 500, 600, 100, false, false, false,
         "OpenSupportItemWindow(4)"},
        {"barrier", {{SupportItemEffectID::SafetyBarrier, 0}}, 1000, 1000, 200, true, false, false,
         "OpenSupportItemWindow(3)"},
        {"just hit", {{SupportItemEffectID::JustHitRangeUp, 0}}, 1000, 1000, 200, false, true, false,
         "OpenSupportItemWindow(5)"},
        // All four, held in any order, apply in the battle's order; a reward item is only shown.
        {"all",
         {{SupportItemEffectID::JustHitRangeUp, 0},
          {SupportItemEffectID::ResultRewardCoinUp, 0},
          {SupportItemEffectID::SafetyBarrier, 0},
          {SupportItemEffectID::InitialBallCountUp, 10},
          {SupportItemEffectID::InitialSpecialShotGaugeUp, 0}},
         1000, 1100, 200, true, true, true, "OpenSupportItemWindow(6,4,3,5,2)"},
        {"reward only", {{SupportItemEffectID::ResultRewardBonusUp, 0}}, 1000, 1000, 200, false, false, false,
         "OpenSupportItemWindow(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld battle;
        battle.standIns->quest->deckHp = c.deckHp;
        battle.standIns->quest->supportItems = c.items;
        battle.standIns->ui->supportItemWindowFrames = 5;
        battle.Start();
        const OpeningRun run = RunUntil(battle, GameStateID::EnemyAppear);
        ASSERT_EQ(run.states.back(), GameStateID::EnemyAppear);
        Ovani::GameManager& d = *battle.director;
        EXPECT_EQ(d.deckHp->DeckHp, c.deckHpAfter);
        EXPECT_EQ(d.deckHp->DeckHpMax, c.deckHpAfter);
        EXPECT_EQ(d.deckHp->warningDeckHp, c.warningAfter);
        EXPECT_EQ(d.isSafetyBarrier, c.barrier);
        EXPECT_EQ(d.isJustHitRangeUp, c.justHit);
        EXPECT_EQ(d.specialShotParameter.IsChargeMax(), c.gaugeFull);
        // The barrier shows on the back line: the damage wall in blue and the line along it.
        const auto& background = *battle.standIns->background;
        EXPECT_EQ(background.safetyDamageWallShown, c.barrier);
        ASSERT_EQ(background.safetyLines.size(), c.barrier ? 1u : 0u);
        if (c.barrier) {
            EXPECT_FLOAT_EQ(background.safetyLines[0].y, 0.0f);
            EXPECT_FLOAT_EQ(background.safetyLines[0].z, d.damageWallPosition.z);
        }
        const auto& players = battle.standIns->players->calls;
        EXPECT_EQ(std::count(players.begin(), players.end(), "SetJustHitRangeSupport(true)"), c.justHit ? 1 : 0);
        const auto& ui = battle.standIns->ui->calls;
        EXPECT_EQ(std::count(ui.begin(), ui.end(), c.window), 1);
        // The first appearance waits for the window to finish playing.
        EXPECT_EQ(run.FramesIn(GameStateID::DispInformation), 6);
    }
}

TEST(Opening, TheOpeningTalkWaitsForTheOwnCharacterAndHoldsTheFirstAppearance) {
    BattleWorld battle;
    battle.standIns->quest->openingTalk = true;
    battle.standIns->players->appearFrames = 20;  // still appearing when the talk is reached
    battle.standIns->ui->openingTalkFrames = 4;
    battle.Start();
    const OpeningRun run = RunUntil(battle, GameStateID::EnemyAppear);
    const std::vector<GameStateID> expected{GameStateID::Wait, GameStateID::Start, GameStateID::OpeningProgress,
                                            GameStateID::DispInformation, GameStateID::OpeningTalk,
                                            GameStateID::EnemyAppear};
    ASSERT_EQ(run.states, expected);
    const auto& ui = battle.standIns->ui->calls;
    EXPECT_EQ(std::count(ui.begin(), ui.end(), "StartOpeningTalk()"), 1);
    // Neither the appearance nor the talk is cut short: the talk begins when the character
    // stands, and the first wave comes when the talk is over.
    EXPECT_GE(run.FramesIn(GameStateID::OpeningTalk), 4 + 1);
}

TEST(Opening, ATutorialBattleLeavesTheOpeningForItsScriptWithoutABall) {
    BattleWorld battle;
    battle.standIns->quest->tutorial = true;
    battle.Start();
    const OpeningRun run = RunUntil(battle, GameStateID::Tutorial);
    const std::vector<GameStateID> expected{GameStateID::Wait, GameStateID::Start, GameStateID::OpeningProgress,
                                            GameStateID::Tutorial};
    ASSERT_EQ(run.states, expected);
    battle.Frames(5);
    EXPECT_EQ(battle.director->CurrentState(), GameStateID::Tutorial);
    EXPECT_EQ(battle.balls->Count(), 0u);
}

// The battle's quest data as the players read it: the starters, and whether the quest hides
// its navigation character.
class NavigationQuest final : public Ovani::Battle::Ports::IBattleQuestData {
public:
    explicit NavigationQuest(bool hide) : hide_(hide) {}
    const std::vector<int32_t>& characterIds() const override { return ids_; }
    int32_t naviCharacterId() const override { return 9; }
    bool isHideNavigationCharacter() const override { return hide_; }
    bool isTutorial() const override { return false; }
    std::string_view PlayerName(int32_t) const override { return {}; }

private:
    bool hide_;
    std::vector<int32_t> ids_{10101, 10201, 10301, 10401};
};

// The stage-start event plays under the opening for its animation and half a second more, then
// gives way to the field under the ready-to-start transition; the wave-start camera is held
// until the players appear.
TEST(Opening, TheStageStartEventPlaysForItsLengthAndGivesWayToTheFieldUnderTheTransition) {
    struct Case {
        const char* name;
        bool hideNavigation;
        float eventSeconds;
        const char* eventCharacters;  // their part in the stage-start event
    };
    const Case cases[] = {
        {"with the navigation character", false, 1.0f, "PlayEventCharactersStageStartEvent()"},
        {"navigation character hidden", true, 1.0f, "HideAllEventCharacters()"},
        {"an event without length", false, 0.0f, "PlayEventCharactersStageStartEvent()"},
    };
    int openingFrames[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        BattleWorld battle;
        battle.standIns->world.Provide<Ovani::Battle::Ports::IBattleQuestData>(std::make_shared<NavigationQuest>(c.hideNavigation));
        battle.standIns->stageStartEvent->duration = c.eventSeconds;
        battle.Start();
        const OpeningRun run = RunUntil(battle, GameStateID::EnemyAppear);
        ASSERT_EQ(run.states.back(), GameStateID::EnemyAppear);
        openingFrames[i] = run.FramesIn(GameStateID::OpeningProgress);
        EXPECT_EQ(battle.standIns->stageStartEvent->calls,
                  (std::vector<std::string>{"CreateMascot(-200,0,0)", c.hideNavigation ? "Activate(false)" : "Activate(true)",
                                            "SetPlayersHighDetail(true)", "PlayPlayersStageStartEvent()",
                                            "PlayMyWeaponStageStartEvent()", c.eventCharacters, "Deactivate()",
                                            "HideEventCharactersOpeningEffect()", "HideAllEventCharacters()", "HideAllPlayers()",
                                            "SetStageLightingGameMode()", "SetPlayersHighDetail(false)", "Destroy()"}));
        // Readied paused under the transition, let go with the players' appearance.
        EXPECT_EQ(Only(battle.standIns->cameras->calls, {"StartWaveStartCamera(true)", "SetWaveStartCameraPause(false)"}),
                  (std::vector<std::string>{"StartWaveStartCamera(true)", "SetWaveStartCameraPause(false)"}));
    }
    // A second of animation is thirty frames more of the opening.
    EXPECT_NEAR(openingFrames[0] - openingFrames[2], 30, 1);
    EXPECT_EQ(openingFrames[0], openingFrames[1]);
}

// Over the opening the touch ripples are off and the back key forgets a screen that is gone.
TEST(Opening, TheOpeningSwitchesTheTouchRipplesOffAndTidiesTheBackKey) {
    BattleWorld battle;
    Ovani::TouchEffectManager* touch = nullptr;
    Ovani::BackKeyActionManager* back = nullptr;
    battle.Do([&] {
        touch = Engine::SceneObject::Create("TouchEffect")->AddComponent<Ovani::TouchEffectManager>();
        touch->set_Enable(true);
        back = Engine::SceneObject::Create("BackKey")->AddComponent<Ovani::BackKeyActionManager>();
        back->AddInvalid();
        back->AddInvalid();
    });
    battle.Start();
    ASSERT_EQ(RunUntil(battle, GameStateID::EnemyAppear).states.back(), GameStateID::EnemyAppear);
    EXPECT_FALSE(touch->enable());
    EXPECT_EQ(back->invalidCount(), 1);
}

TEST(Opening, StartWaitsForTheJudgeGuideAndAResumedBattleLeavesItForTheResume) {
    // A guide that does not load is reported, and the battle opens without it.
    {
        BattleWorld battle;
        battle.Start();
        battle.director->judgeGuideAssetPath = "ingame/judgeguide/missing.prefab";
        const OpeningRun run = RunUntil(battle, GameStateID::EnemyAppear);
        ASSERT_EQ(run.states.back(), GameStateID::EnemyAppear);
        EXPECT_EQ(battle.director->judgeGuideObject.get(), nullptr);
    }
    // With a snapshot pending, Start hands over to the resume after its second; with nothing to
    // restore, the resume opens the battle as usual.
    BattleWorld battle;
    battle.Start();
    battle.director->isResumePlay = true;
    const OpeningRun run = RunUntil(battle, GameStateID::EnemyAppear);
    const std::vector<GameStateID> expected{GameStateID::Wait, GameStateID::Start, GameStateID::Resume,
                                            GameStateID::OpeningProgress, GameStateID::DispInformation,
                                            GameStateID::EnemyAppear};
    EXPECT_EQ(run.states, expected);
    EXPECT_GE(run.FramesIn(GameStateID::Start), 30);
}

}  // namespace
}  // namespace battle_test

namespace battle_test {
namespace {

// The order panel holds the service shot until it has shown; after a return shot or a union
// vorch the same turn goes on and nothing is announced.
TEST(TurnAnnounce, TheOrderPanelHoldsTheServiceShotUnlessTheTurnGoesOn) {
    struct Case {
        const char* name;
        bool afterReturnShot, afterUnionVorch;
        int panels, framesIn;
    };
    const Case cases[] = {
        // Entered and left in the same machine update when there is nothing to show.
        {"new turn", false, false, 1, 3},
        {"after a return shot", true, false, 0, 0},
        {"after a union vorch", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld battle;
        battle.Start();
        battle.Frames(2);
        Ovani::GameManager& d = *battle.director;
        battle.Do([&] {
            d.isAfterReturnShot_ = c.afterReturnShot;
            d.isAfterUnionVorch_ = c.afterUnionVorch;
            d.TurnAnnounce();
        });
        const OpeningRun run = RunUntil(battle, GameStateID::ServiceShot, 20);
        ASSERT_EQ(run.states.back(), GameStateID::ServiceShot);
        EXPECT_EQ(run.FramesIn(GameStateID::TurnAnnounce), c.framesIn);
        const auto& ui = battle.standIns->ui->calls;
        EXPECT_EQ(std::count_if(ui.begin(), ui.end(),
                                [](const std::string& l) { return l.rfind("ShowTurnOrderPanel(", 0) == 0; }),
                  c.panels);
        // Whatever came before, the shot is aimed through the game camera framing the field anew:
        // once as the turn is announced and again as the service shot begins.
        EXPECT_EQ(Only(battle.standIns->cameras->calls, {"SwitchGameCamera()"}),
                  (std::vector<std::string>{"SwitchGameCamera()", "SwitchGameCamera()"}));
        EXPECT_GE(battle.standIns->cameras->targetUpdates, 2);
    }
}

}  // namespace
}  // namespace battle_test
