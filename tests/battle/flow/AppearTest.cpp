// Enemy and item appearance in a solo battle on the stand-ins, from the end of the opening to the
// turn's shot: the wave's enemies set up from the wave and the master rows, the supply item and
// the skill panels, the trigger sign of later appearances, the boss brought on by its warning,
// and the sealing enemies pairing with panels (the pairs sent whatever is left to pair).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/AppearFixture.h"
#include "battle/flow/GameSuspend.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/TutorialScriptStandIn.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using Ovani::EnemyPrankState;
using Ovani::GameStateID;
using Ovani::Battle::EnemySkillSealedController;
using Ovani::Battle::SkillPanelStandIn;
namespace IDs = Ovani::Battle::StandInIDs;

class SoloAppear : public ::testing::Test {
protected:
    explicit SoloAppear(const std::string& kind = "appear", uint32_t id = 47) : host_(WaveBytes(kind, id)) {
        battle.Start();
        UseWave(battle, host_);
    }
    // Steps until `done` or the limit, noting the states.
    bool Run(const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            trace.Note(*battle.director);
            if (done()) return true;
            battle.Frames(1);
        }
        trace.Note(*battle.director);
        return done();
    }
    bool RunTo(GameStateID state) {
        return Run([&] { return battle.director->CurrentState() == state; });
    }
    size_t Count(Ovani::ObjectID kind) const {
        const auto& list = battle.standIns->enemies->objects();
        return static_cast<size_t>(std::count_if(list.begin(), list.end(), [&](const auto& r) { return r->objectID == kind; }));
    }
    std::vector<EnemySkillSealedController*> Sealers() {
        std::vector<EnemySkillSealedController*> out;
        for (const auto& r : battle.standIns->enemies->objects()) {
            if (auto* s = dynamic_cast<EnemySkillSealedController*>(r.get())) out.push_back(s);
        }
        return out;
    }
    Ovani::GameStateEnemyPrank& Prank() {
        return dynamic_cast<Ovani::GameStateEnemyPrank&>(battle.director->gameStateController->GetGameState(GameStateID::EnemyPrank));
    }

    BattleWorld battle;
    OneWaveHost host_;
    StateTrace trace;
};

class SoloAppearOnePanel : public SoloAppear {
protected:
    SoloAppearOnePanel() : SoloAppear("appear1", 48) {}
};

class SoloAppearNoSealer : public SoloAppear {
protected:
    SoloAppearNoSealer() : SoloAppear("turn", 42) {}
};

TEST_F(SoloAppear, FirstAppearanceBringsTheWaveItsItemsAndPanelsAndGoesOnToTheShot) {
    ASSERT_TRUE(RunTo(GameStateID::ServiceShot));
    EXPECT_EQ(trace.From(GameStateID::EnemyAppear),
              (std::vector<GameStateID>{GameStateID::EnemyAppear, GameStateID::ItemAppear, GameStateID::EnemyPrank,
                                        GameStateID::ServiceShot}));
    Ovani::GameManager& d = *battle.director;
    EXPECT_FALSE(d.isFirstEnemyAppear);
    EXPECT_TRUE(d.isCheckShot);
    // Two basic enemies and the boss of the record, two sealing enemies: each from its slot.
    EXPECT_EQ(battle.standIns->enemies->Count() - Count(IDs::SealingEnemy), 3u);
    EXPECT_EQ(Count(IDs::SealingEnemy), 2u);
    std::vector<int32_t> lives;
    for (const auto& r : battle.standIns->enemies->objects()) lives.push_back(r->life);
    EXPECT_EQ(lives, (std::vector<int32_t>{3000, 3000, 9000, 2000, 2000}));
    EXPECT_EQ(battle.standIns->enemies->bossList.size(), 1u);
    // One supply item at one of the two spots; a panel for each card but the turn's.
    size_t supplies = 0;
    for (const auto& r : battle.standIns->items->objects()) {
        if (auto* item = dynamic_cast<Ovani::Battle::ItemStandIn*>(r.get()); item && item->supply) ++supplies;
    }
    EXPECT_EQ(supplies, 1u);
    const auto panels = battle.standIns->items->skillItemLists();
    ASSERT_EQ(panels.size(), 3u);
    std::vector<int32_t> cards;
    for (auto* p : panels) {
        cards.push_back(p->cardIndex());
        // Each panel is the quest's card at its index.
        EXPECT_EQ(dynamic_cast<SkillPanelStandIn*>(p)->cardID,
                  battle.standIns->quest->cards[static_cast<size_t>(p->cardIndex())].cardId);
    }
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<int32_t>{1, 2, 3}));
    // Both sealing enemies sealed a panel of their own, both ways.
    std::vector<Engine::Guid> sealed;
    for (EnemySkillSealedController* s : Sealers()) {
        ASSERT_TRUE(s->IsPairing());
        auto it = std::find_if(panels.begin(), panels.end(), [&](auto* p) { return p->guid() == s->skillItemController()->guid(); });
        ASSERT_NE(it, panels.end());
        EXPECT_EQ(dynamic_cast<SkillPanelStandIn*>(*it)->sealedBy, s->guid());
        EXPECT_EQ((*it)->cardIndex(), s->skillItemController()->cardIndex());
        sealed.push_back(s->skillItemController()->guid());
    }
    ASSERT_EQ(sealed.size(), 2u);
    EXPECT_NE(sealed[0], sealed[1]);
    EXPECT_EQ(Prank().enablePrank(), 2);
    EXPECT_EQ(Prank().completePrank(), 2);
}

TEST_F(SoloAppear, LaterAppearancesPassThroughTheTriggerSignWhichASignEventStartsAnyTime) {
    ASSERT_TRUE(RunTo(GameStateID::ServiceShot));
    Ovani::GameManager& d = *battle.director;
    // Without a sign the state leaves in its first update.
    trace.states.clear();
    battle.Do([&] { d.EnemyAppear(); });
    battle.Frames(1);
    ASSERT_TRUE(RunTo(GameStateID::ServiceShot));
    EXPECT_EQ(trace.states, (std::vector<GameStateID>{GameStateID::EnemyAppear, GameStateID::EnemyActiveSkillTriggerSign,
                                                      GameStateID::ItemAppear, GameStateID::EnemyPrank,
                                                      GameStateID::ServiceShot}));
    // A sign raised while another state runs keeps its timer until the sign's state comes.
    battle.Do([&] { Ovani::AppNetworkManager::Current().SetEnemyActiveSkillTriggerSign(); });
    battle.Frames(30);
    ASSERT_TRUE(d.isTriggerSignStart);
    EXPECT_FLOAT_EQ(d.triggerStateTimer->Timer(), 0.0f);
    battle.Do([&] { d.EnemyAppear(); });
    battle.Frames(1);
    ASSERT_TRUE(RunTo(GameStateID::EnemyActiveSkillTriggerSign));
    int frames = 0, noticeAt = -1;
    while (d.CurrentState() == GameStateID::EnemyActiveSkillTriggerSign && frames < 200) {
        battle.Frames(1);
        ++frames;
        if (noticeAt < 0 && battle.standIns->enemies->triggerSignNotices == 1) noticeAt = frames;
    }
    // The notice 1.5 s in (after 60 % of 2.5 s), the state about 2.5 s at 30 frames a second.
    EXPECT_GE(noticeAt, 45);
    EXPECT_LE(noticeAt, 47);
    EXPECT_GE(frames, 75);
    EXPECT_LE(frames, 77);
    EXPECT_EQ(battle.standIns->enemies->triggerSignNotices, 1);
    EXPECT_FALSE(d.isTriggerSignStart);
}

TEST_F(SoloAppear, AfterTheBossWarningTheRestAppearsWithoutASecondBoss) {
    ASSERT_TRUE(RunTo(GameStateID::OpeningProgress));
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    battle.Do([&] {
        sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(Engine::World::Current());
        battle.director->BossWarning();
    });
    battle.Frames(1);
    trace.states.clear();
    ASSERT_TRUE(RunTo(GameStateID::ServiceShot));
    EXPECT_EQ(trace.states, (std::vector<GameStateID>{GameStateID::BossWarning, GameStateID::EnemyAppear,
                                                      GameStateID::ItemAppear, GameStateID::EnemyPrank,
                                                      GameStateID::ServiceShot}));
    EXPECT_EQ(battle.director->enemyAppearCondition, Ovani::BattlePorts::EnemyAppearCondition::WithoutBoss);
    EXPECT_FALSE(battle.director->isBossOnlyAppear);
    // The boss came first, with the warning, and once; the rest of the wave after it.
    std::vector<int32_t> lives;
    for (const auto& r : battle.standIns->enemies->objects()) lives.push_back(r->life);
    EXPECT_EQ(lives, (std::vector<int32_t>{9000, 3000, 3000, 2000, 2000}));
    EXPECT_EQ(battle.standIns->enemies->bossList.size(), 1u);
    EXPECT_EQ(battle.standIns->enemies->bossListCount, 1);
    // The boss's music began as the boss came on, once: the rest of the wave brought none.
    const auto boss = std::count_if(sound->calls.begin(), sound->calls.end(), [](const std::string& c) {
        return c.rfind("BGM(", 0) == 0 && c.find("_boss)") != std::string::npos;
    });
    EXPECT_EQ(boss, 1);
    EXPECT_NE(battle.director->currentBGMCueName.find("_boss"), std::string::npos);
}

// An appearance asked for again while the first still runs is refused with a line: the wave's
// enemies are made once, and the battle goes on to the shot as after one appearance.
TEST_F(SoloAppear, AnAppearanceAskedForWhileOneRunsIsRefusedAndTheWaveComesOnce) {
    auto& enemies = *battle.standIns->enemies;
    ASSERT_TRUE(RunTo(GameStateID::EnemyAppear));
    ASSERT_TRUE(Run([&] { return !enemies.isRequest(); }));
    ASSERT_FALSE(enemies.isFinishAppear());
    Engine::LogCapture log;
    battle.Do([&] { enemies.Request(Ovani::BattlePorts::EnemyAppearCondition::All); });
    ASSERT_TRUE(RunTo(GameStateID::ServiceShot));
    EXPECT_EQ(enemies.objects().size(), 5u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "while one runs; refused"));
}

TEST_F(SoloAppearOnePanel, TwoSealersAndOnePanelMakeOnePairTheSecondStaysUnpaired) {
    ASSERT_TRUE(RunTo(GameStateID::ServiceShot));
    ASSERT_EQ(battle.standIns->items->skillItemLists().size(), 1u);
    const auto sealers = Sealers();
    ASSERT_EQ(sealers.size(), 2u);
    const int paired = static_cast<int>(std::count_if(sealers.begin(), sealers.end(), [](auto* s) { return s->IsPairing(); }));
    EXPECT_EQ(paired, 1);
    auto* panel = dynamic_cast<SkillPanelStandIn*>(battle.standIns->items->skillItemLists().front());
    EXPECT_NE(panel->sealedBy, Engine::Guid());
}

TEST_F(SoloAppearNoSealer, WithoutASealingEnemyThePrankPassesStraightThrough) {
    ASSERT_TRUE(RunTo(GameStateID::EnemyPrank));
    int frames = 0;
    while (battle.director->CurrentState() == GameStateID::EnemyPrank && frames < 50) {
        battle.Frames(1);
        ++frames;
    }
    EXPECT_EQ(battle.director->CurrentState(), GameStateID::ServiceShot);
    EXPECT_LE(frames, 5);
    EXPECT_EQ(Prank().enablePrank(), 0);
}

TEST_F(SoloAppear, SealersGoneBeforeThePairingStillCompleteWithAnEmptyList) {
    ASSERT_TRUE(Run([&] { return Prank().enemyPrankState() == EnemyPrankState::ExecutionPrank; }));
    ASSERT_EQ(Prank().enablePrank(), 2);
    // Both sealing enemies leave the live list between the check and the pairing.
    battle.Do([&] {
        for (EnemySkillSealedController* s : Sealers()) battle.standIns->enemies->RemoveList(*s);
    });
    ASSERT_TRUE(RunTo(GameStateID::ServiceShot));
    EXPECT_EQ(Prank().completePrank(), 2);
    for (auto* p : battle.standIns->items->skillItemLists()) EXPECT_EQ(dynamic_cast<SkillPanelStandIn*>(p)->sealedBy, Engine::Guid());
}

// The tutorial's script decides: its union-soul step brings two union souls and a gauge of 3,
// its ball-time and item steps deal a fresh set of panels from the third position down (each
// flying from its card), any other step deals the panels of a turn after a shot (only the
// previous card's flies from its card; the next two cards' effect-only flights are gone once
// landed).
TEST(TutorialAppear, TheScriptStepChoosesTheSuppliesAndThePanels) {
    using Ovani::Battle::TutorialProgress;
    struct Case {
        TutorialProgress step;
        size_t souls;
        size_t fromCards;
        int32_t gauge;
    } cases[] = {
        {TutorialProgress::UnionVorchAndUnionSoul, 2, 1, 3},
        {TutorialProgress::BallTime, 0, 3, 0},
        {TutorialProgress::SpecialShotGaugeAndItem, 0, 3, 0},
        {TutorialProgress::ServiceShot, 0, 1, 0},
    };
    OneWaveHost host(WaveBytes("appear", 47));
    for (const Case& c : cases) {
        BattleWorld battle;
        battle.standIns->quest->tutorial = true;
        battle.Start();
        UseWave(battle, host);
        auto script = std::make_shared<Ovani::Battle::TutorialScriptStandIn>();
        script->tutorialProgress = c.step;
        battle.Do([&] { battle.world().Provide<Ovani::Battle::TutorialScriptStandIn>(script); });
        ASSERT_TRUE(StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::Tutorial; }));
        battle.Do([&] { battle.director->EnemyAppear(); });
        battle.Frames(1);
        ASSERT_TRUE(StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::Tutorial; }))
            << static_cast<int>(c.step);
        size_t souls = 0;
        for (const auto& r : battle.standIns->items->objects()) {
            if (auto* item = dynamic_cast<Ovani::Battle::ItemStandIn*>(r.get()); item && item->supply) ++souls;
        }
        EXPECT_EQ(souls, c.souls) << static_cast<int>(c.step);
        size_t fromCards = 0;
        for (auto* p : battle.standIns->items->skillItemLists()) {
            if (auto* panel = dynamic_cast<SkillPanelStandIn*>(p); panel && panel->startPositionCard) ++fromCards;
        }
        EXPECT_EQ(battle.standIns->items->skillItemLists().size(), 3u) << static_cast<int>(c.step);
        EXPECT_EQ(fromCards, c.fromCards) << static_cast<int>(c.step);
        EXPECT_EQ(battle.director->unionVorchParameter.ChargeNumber, c.gauge) << static_cast<int>(c.step);
    }
}

TEST_F(SoloAppear, ABattleResumedWithItsSupplyItemsDoesNotMakeThemAgain) {
    ASSERT_TRUE(RunTo(GameStateID::OpeningProgress));
    // The snapshot said the supply items of this appearance exist.
    Ovani::Battle::GameSaveData save;
    battle.Do([&] { save = Ovani::Battle::SaveGameData(*battle.director, "G-1"); });
    EXPECT_FALSE(save.IsAppearSupplyItem);
    save.IsAppearSupplyItem = true;
    battle.Do([&] { Ovani::Battle::RestoreGameData(*battle.director, save); });
    EXPECT_TRUE(battle.director->IsAppearSupplyItem());
    ASSERT_TRUE(RunTo(GameStateID::ServiceShot));
    for (const auto& r : battle.standIns->items->objects()) {
        auto* item = dynamic_cast<Ovani::Battle::ItemStandIn*>(r.get());
        EXPECT_FALSE(item && item->supply);
    }
    // Used once: the next appearance makes its own.
    EXPECT_FALSE(battle.director->IsAppearSupplyItem());
}


class SoloAppearSilkHat : public SoloAppear {
protected:
    SoloAppearSilkHat() : SoloAppear("silkhat", 49) {}
    // The groups of the enemies made since `from`, in order.
    std::vector<int32_t> GroupsSince(size_t from) const {
        std::vector<int32_t> out;
        const auto& list = battle.standIns->enemies->objects();
        for (size_t i = from; i < list.size(); ++i) {
            if (auto* e = dynamic_cast<Ovani::Battle::EnemyBaseController*>(list[i].get())) out.push_back(e->groupIndex);
        }
        return out;
    }
};

// Wave 49: group 1, the silk-hat boss's, shuffles its roots' tops in a boss-dead wave.
TEST_F(SoloAppearSilkHat, TheSilkHatsWarningBringsItsGroupAloneAndTheAppearanceAfterItTheRest) {
    ASSERT_TRUE(RunTo(GameStateID::ServiceShot));
    auto& enemies = *battle.standIns->enemies;
    // The first appearance brings every slot: two of group 0, the boss of group 1.
    EXPECT_EQ(GroupsSince(0), (std::vector<int32_t>{0, 0, 1}));
    size_t before = enemies.objects().size();
    battle.Do([&] {
        battle.director->isSilkHatOnlyAppear = true;
        battle.director->BossWarning();
    });
    ASSERT_TRUE(Run([&] { return battle.director->CurrentState() == GameStateID::EnemyAppear; }));
    EXPECT_FALSE(battle.director->isBossOnlyAppear);
    EXPECT_EQ(GroupsSince(before), std::vector<int32_t>{1});
    ASSERT_TRUE(RunTo(GameStateID::ServiceShot));
    EXPECT_EQ(GroupsSince(before), (std::vector<int32_t>{1, 0, 0}));
    EXPECT_FALSE(battle.director->isSilkHatOnlyAppear);

    // Each condition on its own: the silk hats' conditions go by the group, the boss's by the slot.
    using C = Ovani::BattlePorts::EnemyAppearCondition;
    struct Case {
        C condition;
        std::vector<int32_t> groups;
    } cases[] = {{C::All, {0, 0, 1}}, {C::BossOnly, {1}}, {C::WithoutBoss, {0, 0}}, {C::SilkHatOnly, {1}}, {C::WithoutSilkHat, {0, 0}}};
    for (const Case& c : cases) {
        before = enemies.objects().size();
        battle.Do([&] { enemies.Request(c.condition); });
        // An appearance lasts 25 updates at 30 a second (its request taken, 0.3 s before its
        // enemies, 0.5 s after them; the boss's alone 10); the next is asked for once it is over
        // (one asked for while another runs is refused).
        battle.Frames(26);
        EXPECT_EQ(GroupsSince(before), c.groups) << static_cast<int>(c.condition);
    }
}
}  // namespace
}  // namespace battle_test
