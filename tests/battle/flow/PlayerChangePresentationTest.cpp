// What the break cut shows beside its event: the players in the event's light and back in their
// play models, the enemies' markers hidden and the field's items, placements and enemies put away
// while it plays, the audience's murmur (its own after a continue), and in a room the camera
// given back to the turn player's client only. In the tutorial each change readies its next wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/flow/BattleDigest.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/BattleStandIns.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/JudgeGuideStandIn.h"
#include "battle/standin/TutorialScriptStandIn.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "support/PlayerFakes.h"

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
    for (battle_test::BattleSetup* s : both) ChangeTurn(*s, false);
    ASSERT_TRUE(w.room.Until(
        [&] {
            return w.a->director->CurrentState() == GameStateID::PlayerChange &&
                   w.b->director->CurrentState() == GameStateID::PlayerChange;
        },
        5));
    ASSERT_TRUE(w.room.Until(
        [&] {
            return w.a->director->CurrentState() != GameStateID::PlayerChange &&
                   w.b->director->CurrentState() != GameStateID::PlayerChange;
        },
        120));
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

// The players of a whole battle, the shipping player manager's, in slot order.
std::vector<Ovani::PlayerBaseController*> ChangePlayersOf(battle_test::BattleSetup& s) {
    return s.Do([&] { return s.playerManager ? s.playerManager->Players() : std::vector<Ovani::PlayerBaseController*>{}; });
}

bool ChangeAllInModel(battle_test::BattleSetup& s, Ovani::Battle::ModelMode mode) {
    const auto players = ChangePlayersOf(s);
    return !players.empty() && std::all_of(players.begin(), players.end(), [&](auto* p) { return p->dispMode == mode; });
}

Engine::Vector3 ChangeStandOf(battle_test::BattleSetup& s, bool next) {
    return s.Do([&] { return s.standIns->changeEvent->PlayerChangeStand(next)->position(); });
}

// What one change did on one client, looked at while its event plays and once it is over.
struct PlayerChangeSeen {
    bool closeUp = false, onStands = false, nextInItsChange = false, guideHandedOver = false;
    bool backInPlayModel = false, nextAtHome = false, nextComesOn = false;
    std::vector<std::string> sounds;  // the touch sounds and the change voices heard during it
};

// One client's look at a change to slot `next`: InScene tells whether the change scene plays
// now and, the first time it does, notes what it shows; AtEnd notes what the change left.
struct PlayerChangeWatch {
    battle_test::BattleSetup& s;
    int32_t next;
    const Ovani::Battle::BattleSoundRecorder& sound;
    PlayerChangeSeen seen{};
    size_t heardBefore = sound.calls.size();
    bool sawScene = false;

    Ovani::PlayerBaseController* At(int32_t slot) { return ChangePlayersOf(s).at(static_cast<size_t>(slot)); }
    bool InScene() {
        if (sawScene) return true;
        Ovani::PlayerBaseController* arriving = At(next);
        Ovani::PlayerBaseController* leaving = At((next + 3) % 4);
        // (The arriving character may still stand in the change scene it left last time.)
        if (s.director->CurrentState() != GameStateID::PlayerChange || !arriving->isMyTurn ||
            !arriving->IsState(Ovani::ObjectState::PlayerChange)) {
            return false;
        }
        sawScene = true;
        seen.closeUp = ChangeAllInModel(s, Ovani::Battle::ModelMode::High);
        seen.onStands = arriving->position() == ChangeStandOf(s, true) && leaving->position() == ChangeStandOf(s, false);
        seen.nextInItsChange = !leaving->isMyTurn && leaving->IsState(Ovani::ObjectState::PlayerChange);
        seen.guideHandedOver = s.Do([&] {
            auto* guide = Engine::SceneObject::FindFirstObjectOfType<Ovani::Battle::JudgeGuideController>();
            return guide && arriving->judgeGuideController.get() == guide && leaving->judgeGuideController.get() == nullptr &&
                   guide->IsActive();
        });
        return true;
    }
    bool Over() const { return s.director->CurrentState() != GameStateID::PlayerChange; }
    void AtEnd() {
        Ovani::PlayerBaseController* arriving = At(next);
        seen.backInPlayModel = ChangeAllInModel(s, Ovani::Battle::ModelMode::Low);
        seen.nextAtHome = arriving->position() == s.playerManager->defaultPlayerPosition;
        seen.nextComesOn = arriving->IsState(Ovani::ObjectState::Appear) || arriving->IsState(Ovani::ObjectState::Wait);
        for (size_t i = heardBefore; i < sound.calls.size(); ++i) {
            const std::string& line = sound.calls[i];
            if (line == "SE(80003)" || line == "SE(80019)" || line.find("player_change") != std::string::npos) seen.sounds.push_back(line);
        }
    }
};

// The player manager's change step runs in a whole battle: the guide passes to the turn player,
// every character shows its close-up model while the two of the change stand on the stage's
// stands (the one leaving speaks its hand-over line), the stage's event claps, or bumps when the
// turn passes from Koya back to You, and afterwards everyone is back in the play model with the
// turn player coming on at home.
TEST(PlayerChangePresentation, TheManagersChangeStepPlaysEachChangeOnTheStandsInCloseUp) {
    battle_test::BattleWorld battle;
    auto waves = battle_test::UseFixtureQuest(battle);
    // You, Kei, Koya and Koya in her second costume: Kei hands over to Koya with her own line.
    auto quest = std::make_shared<OvaniTest::FakeBattleQuestData>();
    quest->characters = {10101, 10201, 10401, 10402};
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    battle.Do([&] {
        battle.world().Provide<Ovani::Battle::Ports::IBattleQuestData>(quest);
        sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(battle.world());
    });
    battle.standIns->changeEvent->eventFrames = 100;  // as long as the stage's animation, to its touch sound
    battle.Start();
    Ovani::GameManager& d = *battle.director;
    const auto until = [&](const std::function<bool()>& done, int frames) { return battle_test::StepUntil(battle.world(), done, frames); };
    struct Change {
        int32_t next;
        bool afterContinue;
        std::vector<std::string> sounds;
    };
    const Change changes[] = {
        {1, false, {"SE(80003)"}},
        // After a continue the line is the first of its three.
        {2, true, {"Voice(vch_00102_player_change_104_01)", "SE(80003)"}},
        {3, false, {"SE(80003)"}},
        {0, false, {"SE(80019)"}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.next);
        ASSERT_TRUE(until([&] { return d.CurrentState() == GameStateID::ServiceShot; }, 3000));
        ChangeTurn(battle, c.afterContinue);
        ASSERT_EQ(d.playerTurnIndex(), c.next);
        PlayerChangeWatch watch{battle, c.next, *sound};
        ASSERT_TRUE(until([&] { return watch.InScene(); }, 30));
        ASSERT_TRUE(until([&] { return watch.Over(); }, 240));
        watch.AtEnd();
        const PlayerChangeSeen& seen = watch.seen;
        EXPECT_TRUE(seen.closeUp);
        EXPECT_TRUE(seen.onStands);
        EXPECT_TRUE(seen.nextInItsChange);
        EXPECT_TRUE(seen.guideHandedOver);
        EXPECT_TRUE(seen.backInPlayModel);
        EXPECT_TRUE(seen.nextAtHome);
        EXPECT_TRUE(seen.nextComesOn);
        EXPECT_EQ(seen.sounds, c.sounds);
    }
}

// A room of two plays the change alike on both worlds: each client runs the change step, hears
// the same touch sound (a bump only when the turn passes from Koya back to You; none from an
// event over before it), and the two agree at every barrier passed on the way.
TEST(PlayerChangePresentation, ARoomOfTwoPlaysTheChangeAlikeOnBothWorlds) {
    struct Case {
        const char* name;
        int32_t turnBefore;  // the slot whose turn ends; the stand-in's slots hold characters 1 to 4
        int eventFrames;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"You to Kei", 0, 100, {"SE(80003)"}},
        {"Koya to You", 3, 100, {"SE(80019)"}},
        {"an event over before its sound", 3, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle_test::BattleRoom room(2);
        std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sounds[2];
        std::shared_ptr<Ovani::Battle::QuestWavesStandIn> waves[2];
        for (size_t i = 0; i < 2; ++i) {
            battle_test::BattleSetup& s = room.battle(i);
            waves[i] = battle_test::UseFixtureQuest(s);
            s.Do([&] {
                Ovani::Battle::BattleDigestRecorder::Install(s.world());
                sounds[i] = Ovani::Battle::BattleSoundRecorder::ProvideTo(s.world());
            });
        }
        room.Start();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        battle_test::BattleSetup* both[2] = {&room.battle(0), &room.battle(1)};
        const auto until = [&](const std::function<bool()>& done, int frames) { return room.Until(done, frames); };
        // The turn player's client at its serve, the other waiting for it.
        const auto atServe = [](battle_test::BattleSetup* s) {
            const GameStateID state = s->director->CurrentState();
            return state == GameStateID::ServiceShot || state == GameStateID::ServiceShotWait;
        };
        ASSERT_TRUE(until([&] { return atServe(both[0]) && atServe(both[1]); }, 3000));
        const int32_t next = (c.turnBefore + 1) % 4;
        for (battle_test::BattleSetup* s : both) {
            s->standIns->changeEvent->eventFrames = c.eventFrames;
            s->director->playerTurnIndex_ = c.turnBefore;
            ChangeTurn(*s, false);
        }
        PlayerChangeWatch watches[2] = {{*both[0], next, *sounds[0]}, {*both[1], next, *sounds[1]}};
        ASSERT_TRUE(until([&] { return watches[0].InScene() & watches[1].InScene(); }, 30));
        bool over[2] = {false, false};
        ASSERT_TRUE(until(
            [&] {
                for (int i = 0; i < 2; ++i) {
                    if (!over[i] && watches[i].Over()) {
                        over[i] = true;
                        watches[i].AtEnd();
                    }
                }
                return over[0] && over[1];
            },
            240));
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const PlayerChangeSeen& seen = watches[i].seen;
            EXPECT_TRUE(seen.closeUp);
            EXPECT_TRUE(seen.onStands);
            EXPECT_TRUE(seen.nextInItsChange);
            EXPECT_TRUE(seen.backInPlayModel);
            EXPECT_TRUE(seen.nextAtHome);
            EXPECT_EQ(seen.sounds, c.sounds);
        }
        room.Frames(3);
        // The turn's end is forced on each client at its own frame, so the ball's clock (its
        // life) is left out: the rest, the characters' states and places among it, must agree.
        const auto shared = [](battle_test::BattleSetup& s) {
            std::vector<std::string> out;
            for (const std::string& d : battle_test::Digests(s)) out.push_back(std::regex_replace(d, std::regex(":5:(\\d+):\\d+@"), ":5:$1:*@"));
            return out;
        };
        const std::vector<std::string> alice = shared(*both[0]);
        EXPECT_GE(alice.size(), 3u);
        EXPECT_EQ(alice, shared(*both[1]));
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
        for (const auto& call : battle.standIns->turnPresentation->calls) {
            if (call.find("Button(") != std::string::npos) buttons.push_back(call);
        }
        EXPECT_EQ(buttons, c.buttons);
    }
}

// The guide a turn's change passes on is the battle's guide of the moment: after the one it passed
// before is destroyed, the one made since; after that one is put away, the one still active.
TEST(PlayerChangePresentation, TheGuidePassedOnIsTheOneThatIsThereNow) {
    battle_test::BattleWorld battle;
    auto waves = battle_test::UseFixtureQuest(battle);
    battle.Start();
    ASSERT_TRUE(battle_test::StepUntil(
        battle.world(), [&] { return battle.playerManager && battle.director->judgeGuideObject.get() != nullptr; }, 300));
    using Guide = Ovani::Battle::JudgeGuideController;
    const auto passedOn = [&] {
        return battle.Do([&] {
            battle.standIns->players->UpdatePlayers(0, false);
            return battle.playerManager->Players().at(0)->judgeGuideController.get();
        });
    };
    const auto make = [&] {
        return battle.Do([] { return Engine::Instantiate(Ovani::Battle::kJudgeGuideTemplate)->GetComponent<Guide>(); });
    };
    Guide* first = battle.Do([&] {
        Engine::SceneObject* o = battle.director->judgeGuideObject.get();
        return o ? o->GetComponent<Guide>() : nullptr;
    });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(passedOn(), first);
    battle.Do([&] { Engine::DestroyImmediate(first->sceneObject()); });
    Guide* second = make();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(passedOn(), second);
    Guide* third = make();
    battle.Do([&] { second->sceneObject()->SetActive(false); });
    EXPECT_EQ(passedOn(), third);
}

}  // namespace
