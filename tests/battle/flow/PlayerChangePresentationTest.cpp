// What the break cut shows beside its event: the players in the event's light and back in their
// play models, the enemies' markers hidden and the field's items, placements and enemies put away
// while it plays, the audience's murmur (its own after a continue), and in a room the camera
// given back to the turn player's client only. In the tutorial each change readies its next wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/TutorialScriptStandIn.h"

namespace {

using Ovani::GameStateID;
using Ovani::ObjectTypeID;

// Into the break cut of the next turn, as the end of a turn goes there.
void ChangeTurn(battle_test::BattleSetup& s, bool afterContinue) {
    s.Do([&] {
        s.balls->DestroyAll();
        s.director->isFirstEnemyAppear = false;
        s.director->isContinueYes = afterContinue;
        s.director->NextTurn(true);
    });
}

// Both clients of the room into the next turn's break cut and through it, within `frames`.
::testing::AssertionResult ChangeTurnInRoom(battle_test::HarnessBattles& w, int frames) {
    for (battle_test::BattleSetup* s : {w.a.get(), w.b.get()}) ChangeTurn(*s, false);
    const auto inChange = [&](bool in) {
        return (w.a->director->CurrentState() == GameStateID::PlayerChange) == in &&
               (w.b->director->CurrentState() == GameStateID::PlayerChange) == in;
    };
    if (!w.room.Until([&] { return inChange(true); }, 5)) return ::testing::AssertionFailure() << "no break cut";
    if (!w.room.Until([&] { return inChange(false); }, frames)) return ::testing::AssertionFailure() << "the break cut did not end";
    return ::testing::AssertionSuccess();
}

bool FieldObjectsActive(battle_test::BattleSetup& s) {
    return s.Do([&] {
        bool active = true;
        for (ObjectTypeID type : {ObjectTypeID::Item, ObjectTypeID::Placement, ObjectTypeID::Enemy}) {
            if (Engine::SceneObject* root = s.registry->RootOf(type)) active = active && root->activeSelf();
        }
        return active;
    });
}

TEST(PlayerChangePresentation, TheCutLightsThePlayersPutsTheFieldAwayAndBringsItBack) {
    for (bool afterContinue : {false, true}) {
        SCOPED_TRACE(afterContinue ? "after a continue" : "a turn's end");
        battle_test::BattleWorld battle;
        std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
        battle.Do([&] { sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(battle.world()); });
        battle.standIns->changeEvent->eventFrames = 6;
        battle.Start();
        battle.Frames(2);
        ASSERT_TRUE(FieldObjectsActive(battle));
        ChangeTurn(battle, afterContinue);
        Ovani::GameManager& d = *battle.director;
        bool putAway = false;
        ASSERT_TRUE(battle_test::StepUntil(
            battle.world(),
            [&] {
                if (d.CurrentState() == GameStateID::PlayerChange && !FieldObjectsActive(battle)) putAway = true;
                return putAway && d.CurrentState() != GameStateID::PlayerChange;
            },
            80));
        EXPECT_TRUE(FieldObjectsActive(battle));
        const std::string start = std::string("StartPlayerChangeEvent(false,") + (afterContinue ? "true" : "false") + ")";
        EXPECT_EQ(battle.standIns->changeEvent->calls,
                  (std::vector<std::string>{start, "SetPlayersChangeEventLight(false)", "SetVisibleEnemyTargetMarkers(false)",
                                            "SetPlayersLowModel()", "SetVisibleEnemyTargetMarkers(true)",
                                            "EndPlayerChangeEvent()"}));
        EXPECT_EQ(sound->Count("Bgs(500008)"), afterContinue ? 0 : 1);
        EXPECT_EQ(sound->Count("Bgs(500011)"), afterContinue ? 1 : 0);
    }
}

// Both clients play the cut; only the turn player's client gives its camera manager back its
// updates when the room has passed the cut's barrier.
TEST(PlayerChangePresentation, InARoomOnlyTheNextTurnPlayersCameraUpdatesAgain) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sounds[2];
    battle_test::BattleSetup* both[2] = {w.a.get(), w.b.get()};
    for (int i = 0; i < 2; ++i) {
        both[i]->Do([&] { sounds[i] = Ovani::Battle::BattleSoundRecorder::ProvideTo(both[i]->world()); });
        both[i]->standIns->cameras->cameraUpdates = false;
        both[i]->director->isDispOpening = false;
    }
    ASSERT_TRUE(ChangeTurnInRoom(w, 120));
    // The turn went from Alice to Bob.
    ASSERT_FALSE(w.a->director->IsMyTurn());
    ASSERT_TRUE(w.b->director->IsMyTurn());
    EXPECT_FALSE(w.a->standIns->cameras->cameraUpdates);
    EXPECT_TRUE(w.b->standIns->cameras->cameraUpdates);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sounds[i]->Count("Bgs(500008)"), 1) << i;
        EXPECT_EQ(both[i]->standIns->changeEvent->calls.front(), "StartPlayerChangeEvent(false,false)") << i;
        EXPECT_TRUE(FieldObjectsActive(*both[i])) << i;
    }
    // The turn's ball, made by Bob's client for the room, reaches Alice's.
    w.room.Frames(3);
    EXPECT_EQ(battle_test::ObjectTable(*w.a), battle_test::ObjectTable(*w.b));
}

// The stage's event claps at 1.4 s of its animation, or bumps when the turn passes from the last
// character of the line (Koya, 4) back to the first (You, 1); both clients of the room hear the
// same sound once. An event shorter than that (the default stand-in's) plays none.
TEST(PlayerChangePresentation, TheStagesEventBumpsFromKoyaToYouAndClapsOtherwise) {
    struct Case {
        const char* name;
        int32_t turnBefore;  // the slot whose turn ends; the stand-in's slots hold characters 1 to 4
        int eventFrames;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"You to Kei", 0, 100, {"SE(80003)"}},
        {"the third to Koya", 2, 100, {"SE(80003)"}},
        {"Koya to You", 3, 100, {"SE(80019)"}},
        {"an event over before its sound", 3, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle_test::HarnessBattles w;
        ASSERT_TRUE(w.Start());
        std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sounds[2];
        battle_test::BattleSetup* both[2] = {w.a.get(), w.b.get()};
        for (int i = 0; i < 2; ++i) {
            both[i]->Do([&] { sounds[i] = Ovani::Battle::BattleSoundRecorder::ProvideTo(both[i]->world()); });
            both[i]->standIns->changeEvent->eventFrames = c.eventFrames;
            both[i]->director->isDispOpening = false;
            both[i]->director->playerTurnIndex_ = c.turnBefore;
        }
        ASSERT_TRUE(ChangeTurnInRoom(w, 240));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(both[i]->director->playerTurnIndex(), (c.turnBefore + 1) % 4) << i;
            std::vector<std::string> heard;
            for (const std::string& line : sounds[i]->calls) {
                if (line == "SE(80003)" || line == "SE(80019)") heard.push_back(line);
            }
            EXPECT_EQ(heard, c.heard) << i;
        }
    }
}

// The tutorial's change before each wave: the fourth brings the union vorch (the field's items
// go), the third the return shot (two gauges), the second the ball time (no fast shot); the
// first changes nothing.
TEST(PlayerChangePresentation, TheTutorialsChangeReadiesTheNextWave) {
    using Ovani::Battle::TutorialProgress;
    struct Case {
        int32_t wave;
        TutorialProgress step;
        int32_t gauge;
        bool itemsGone, fastShot, formations;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {3, TutorialProgress::UnionVorchAndUnionSoul, 0, true, true, true, {"SetVisibleUnionVorchButton(true)"}},
        {2, TutorialProgress::SpecialShotGaugeAndItem, 2000, false, true, true, {"SetVisibleReturnShotButton(true)"}},
        {1, TutorialProgress::BallTime, 0, false, false, true, {}},
        {0, TutorialProgress::ServiceShot, 0, false, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        battle_test::BattleWorld battle;
        battle.standIns->quest->tutorial = true;
        battle.Start();
        auto script = std::make_shared<Ovani::Battle::TutorialScriptStandIn>();
        battle.Do([&] { battle.world().Provide<Ovani::Battle::TutorialScriptStandIn>(script); });
        Ovani::GameManager& d = *battle.director;
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return d.CurrentState() == GameStateID::Tutorial; }));
        battle.Do([&] {
            d.gameWaveController->WaveIndex = c.wave;
            d.specialShotParameter.ChargeNumber = 0;
            battle.balls->isFastShot = true;
            battle.registry->Entry(Ovani::Battle::StandInIDs::Item, ObjectTypeID::Item, {1, 0, 3}, {0, 0, 0}, 0, std::nullopt);
        });
        battle.Frames(1);
        auto* items = battle.standIns->items.get();
        const size_t itemsBefore = items->Count();
        ASSERT_GT(itemsBefore, 0u);
        battle.standIns->enemies->formationActive = false;
        battle.standIns->turnPresentation->calls.clear();
        ChangeTurn(battle, false);
        ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return d.CurrentState() == GameStateID::PlayerChange; }, 3));
        ASSERT_TRUE(battle_test::StepUntil(
            battle.world(), [&] { return d.CurrentState() != GameStateID::PlayerChange; }, 80));
        EXPECT_EQ(script->tutorialProgress, c.step);
        EXPECT_EQ(d.specialShotParameter.ChargeNumber, c.gauge);
        EXPECT_EQ(items->Count() == 0, c.itemsGone);
        EXPECT_EQ(battle.balls->isFastShot, c.fastShot);
        EXPECT_EQ(battle.standIns->enemies->formationActive, c.formations);
        std::vector<std::string> buttons;
        for (const std::string& call : battle.standIns->turnPresentation->calls) {
            if (call.find("Button(") != std::string::npos) buttons.push_back(call);
        }
        EXPECT_EQ(buttons, c.buttons);
    }
}

}  // namespace
