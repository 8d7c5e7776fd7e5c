// The big attacks' shared shape in a room of two built the shipping way, with a probe attack on
// the base (the kinds' own steps are their tests'): the nested pause and the scene's one return
// to brightness, the ending steps at every wait the caster's death can end, the deck hit sent
// once by the turn player, the flight of no time, and the Exec that finds no caster or no row.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"
#include "battle/enemy/kinds/EnemyTailWeaknessBodyController.h"
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/flow/GameManager.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/standin/BattleStandIns.h"
#include "engine/core/Debug.h"

namespace battle_test {
namespace {

using Ovani::ActuateSkillParam;
using Ovani::GameStateID;
using Ovani::Battle::ActuateEnemyFadeActiveSkillOf;
using Ovani::Battle::EnemyExecCountDownActiveSkillBaseController;
using Ovani::Battle::EnemyManager;
using Ovani::Battle::FadeSkillRun;

// The kind gallery's tail-weakness boss (tests/fixtures/master/gallery/bases, wave 92002) casts;
// 92104 is one of its turn skill rows.
constexpr uint32_t kBasesQuest = 9000, kBossWave = 92002, kSkillRow = 92104;
constexpr int32_t kProbeEffect = 160;

// What the probe does after the darkening.
enum class ProbeSteps { Waits, Flight, Throws };

// Three waits of 0.5 s around the deck hit, with an effect held from the first; each world's
// probe notes how far it came.
template <class Kind>
class ProbeAttack final : public ActuateEnemyFadeActiveSkillOf<Kind> {
public:
    ProbeSteps steps = ProbeSteps::Waits;
    int32_t rate = 1500;
    int reached = 0, restored = 0, flightFrames = 0;
    float lastRate = 0.0f;

protected:
    Engine::Task<void> Skill(FadeSkillRun& run) override {
        reached = 1;
        if (steps == ProbeSteps::Throws) throw std::runtime_error("probe broke");
        if (steps == ProbeSteps::Flight) {
            Engine::Task<void> flight = this->Flight(run, 0.0f, [this](float r) {
                ++flightFrames;
                lastRate = r;
            });
            co_await flight;
            co_return;
        }
        run.CreateEffect(kProbeEffect, Engine::Vector3());
        auto first = Ovani::Battle::EnemySkill::Wait(0.5, run.token);
        co_await first;
        reached = 2;
        auto second = Ovani::Battle::EnemySkill::Wait(0.5, run.token);
        co_await second;
        reached = 3;
        this->DeckHit(run, rate);
        auto third = Ovani::Battle::EnemySkill::Wait(0.5, run.token);
        co_await third;
        reached = 4;
    }
    void RestoreCaster(FadeSkillRun& run) override {
        ++restored;
        if (auto* caster = run.Caster()) caster->HideActiveSkillSignEffect();
    }
};
using Probe = ProbeAttack<EnemyExecCountDownActiveSkillBaseController>;

// The director's scene tone, counting the times the scene is lightened back to full.
class CountingTone final : public Ovani::BattlePorts::ISceneTone {
public:
    explicit CountingTone(Ovani::BattlePorts::ISceneTone* inner) : inner_(inner) {}
    int lightened = 0, darkened = 0;
    void StartDarkenOrLighten3DScene(float start, float end, float time, uint32_t bit) override {
        if (end >= 1.0f) ++lightened;
        if (end < start) ++darkened;
        inner_->StartDarkenOrLighten3DScene(start, end, time, bit);
    }
    void ResetDarkenOrLighten3DScene() override { inner_->ResetDarkenOrLighten3DScene(); }
    bool IsBusyDarkenOrLighten3DScene() const override { return inner_->IsBusyDarkenOrLighten3DScene(); }
    void InitBGTone(float s, float e, float t, bool f) override { inner_->InitBGTone(s, e, t, f); }
    bool StartLayerSelectiveEventCamera() override { return inner_->StartLayerSelectiveEventCamera(); }
    bool IsBusyLayerSelectiveEventCamera() const override { return inner_->IsBusyLayerSelectiveEventCamera(); }
    void EndLayerSelectiveEventCamera() override { inner_->EndLayerSelectiveEventCamera(); }

private:
    Ovani::BattlePorts::ISceneTone* inner_;
};

// A room of two at the boss wave's first shot, each world with its probes and counting tone.
class FadeBigAttackBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        room_ = std::make_unique<BattleRoom>();
        for (size_t i = 0; i < 2; ++i) UseGalleryQuest(room_->battle(i), kBasesQuest, {kBossWave});
        room_->Start();
        ASSERT_TRUE(room_->Until([] { return room_->battle(0).director->CurrentState() == GameStateID::ServiceShot; }, 900));
        room_->Frames(5);
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room_->battle(i);
            s.Do([&] {
                auto* inner = s.world().Find<Ovani::BattlePorts::ISceneTone>();
                inners_[i] = inner;
                tones_[i] = std::make_shared<CountingTone>(inner);
                s.world().Provide<Ovani::BattlePorts::ISceneTone>(tones_[i]);
            });
        }
    }
    static void TearDownTestSuite() {
        // The director's own tone back before the battle goes, so nothing reaches it through ours.
        for (size_t i = 0; i < 2 && room_; ++i) {
            BattleSetup& s = room_->battle(i);
            s.Do([&] { s.world().ProvideUnowned<Ovani::BattlePorts::ISceneTone>(inners_[i]); });
        }
        for (auto& t : tones_) t.reset();
        room_.reset();
    }

    BattleSetup& world(size_t i) { return room_->battle(i); }
    EnemyManager* Enemies(size_t i) { return EnemyManager::Of(world(i).world()); }
    int PauseCount(size_t i) { return world(i).Do([&] { return Enemies(i)->activeSkillPause.pauseCountActiveSkill; }); }
    bool Paused(size_t i) { return world(i).Do([&] { return Enemies(i)->IsActiveSkillPaused(); }); }
    EnemyExecCountDownActiveSkillBaseController* Boss(size_t i) {
        return world(i).Do([&]() -> EnemyExecCountDownActiveSkillBaseController* {
            for (auto* e : Enemies(i)->Lists()) {
                if (auto* b = dynamic_cast<Ovani::Battle::EnemyTailWeaknessBodyController*>(e)) return b;
            }
            return nullptr;
        });
    }
    ActuateSkillParam Content(size_t i, uint32_t row = kSkillRow) {
        ActuateSkillParam p;
        p.isEnemy = true;
        p.skillTableID = row;
        EnemyExecCountDownActiveSkillBaseController* boss = Boss(i);
        p.guidString = boss ? boss->guid().ToString() : std::string();
        return p;
    }
    // Both worlds run the attack from the same content, as the room event has each do.
    template <class P>
    void ExecBoth(P (&probes)[2], const ActuateSkillParam& content) {
        for (size_t i = 0; i < 2; ++i) world(i).Do([&] { probes[i].Exec(world(i).world(), content); });
    }
    void SettleDeck(int32_t hp) {
        for (size_t i = 0; i < 2; ++i) world(i).Do([&] { world(i).director->deckHp->InitDeckHp(hp); });
    }

    static std::unique_ptr<BattleRoom> room_;
    static std::shared_ptr<CountingTone> tones_[2];
    static Ovani::BattlePorts::ISceneTone* inners_[2];
};
Ovani::BattlePorts::ISceneTone* FadeBigAttackBase::inners_[2] = {nullptr, nullptr};
std::unique_ptr<BattleRoom> FadeBigAttackBase::room_;
std::shared_ptr<CountingTone> FadeBigAttackBase::tones_[2];

TEST_F(FadeBigAttackBase, OverlappingAttacksNestThePauseAndLightenTheSceneOnce) {
    ASSERT_NE(Boss(0), nullptr);
    Probe first[2], second[2];
    const int lightBefore = tones_[0]->lightened, darkBefore = tones_[0]->darkened;
    EXPECT_EQ(PauseCount(0), 0);
    ExecBoth(first, Content(0));
    EXPECT_EQ(PauseCount(0), 1);
    EXPECT_EQ(PauseCount(1), 1);
    room_->Frames(30);
    ExecBoth(second, Content(0));
    EXPECT_EQ(PauseCount(0), 2);
    EXPECT_TRUE(Paused(0));
    ASSERT_TRUE(room_->Until([&] { return first[0].reached == 4 && first[1].reached == 4; }, 200));
    room_->Frames(1);
    EXPECT_EQ(PauseCount(0), 1);
    EXPECT_EQ(PauseCount(1), 1);
    EXPECT_TRUE(Paused(0));
    EXPECT_EQ(tones_[0]->lightened, lightBefore);
    ASSERT_TRUE(room_->Until([&] { return second[0].restored == 1 && second[1].restored == 1; }, 200));
    room_->Frames(2);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(PauseCount(i), 0);
        EXPECT_FALSE(Paused(i));
    }
    EXPECT_EQ(tones_[0]->lightened, lightBefore + 1);
    EXPECT_EQ(tones_[0]->darkened, darkBefore + 1);
    EXPECT_EQ(first[0].restored, 1);
}

// Exec finds the caster and the row first; without either no pause is taken and nothing runs.
TEST_F(FadeBigAttackBase, AnExecWithoutCasterOrRowStartsNothing) {
    struct Case {
        const char* name;
        std::string guid;  // empty: the boss's
        uint32_t row;
        bool otherKind;
    };
    const std::vector<Case> cases = {
        {"no Guid", "not a guid", kSkillRow, false},
        {"a Guid of nothing", Engine::Guid::NewGuid().ToString(), kSkillRow, false},
        {"no row", "", 987654321u, false},
        {"a caster of another kind", "", kSkillRow, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActuateSkillParam content = Content(0, c.row);
        if (!c.guid.empty()) content.guidString = c.guid;
        Probe probes[2];
        ProbeAttack<Ovani::Battle::EnemyGhostController> ghosts[2];
        if (c.otherKind) {
            ExecBoth(ghosts, content);
        } else {
            ExecBoth(probes, content);
        }
        EXPECT_EQ(PauseCount(0), 0);
        EXPECT_EQ(PauseCount(1), 0);
        room_->Frames(30);
        EXPECT_EQ(probes[0].reached + ghosts[0].reached + probes[1].reached + ghosts[1].reached, 0);
        EXPECT_EQ(probes[0].restored + ghosts[0].restored, 0);
        EXPECT_FALSE(Paused(0));
    }
}

TEST_F(FadeBigAttackBase, TheDeckHitIsSentOnceByTheTurnPlayer) {
    SettleDeck(100000);
    // An attribute the deck takes at face value, so the fall shows the decrease as sent.
    for (size_t i = 0; i < 2; ++i) {
        world(i).Do([&] {
            Boss(i)->attackPower = 1234;
            Boss(i)->attributeID = static_cast<Ovani::AttributeID>(5);
        });
    }
    Probe probes[2];
    ExecBoth(probes, Content(0));
    ASSERT_TRUE(room_->Until([&] { return probes[0].restored == 1 && probes[1].restored == 1; }, 200));
    room_->Frames(10);
    // 1234 x 1500 / 1000, truncated; a second sender would have taken it twice.
    EXPECT_EQ(world(0).director->deckHp->DeckHp, 100000 - 1851);
    EXPECT_EQ(world(1).director->deckHp->DeckHp, 100000 - 1851);
    EXPECT_EQ(Ovani::Battle::ActuateEnemyFadeActiveSkillBase::DeckDamage(1234, 1500), 1851);
}

TEST_F(FadeBigAttackBase, TheCastersDeathAtEachWaitRunsTheEndingStepsWithoutTheHit) {
    // Cancelled in the darkening, after the first, the second and the third wait's start.
    for (int diesAt = 0; diesAt <= 3; ++diesAt) {
        SCOPED_TRACE(diesAt);
        SettleDeck(100000);
        Engine::LogCapture log;
        Probe probes[2];
        ExecBoth(probes, Content(0));
        ASSERT_TRUE(room_->Until([&] { return probes[0].reached >= diesAt && probes[1].reached >= diesAt; }, 200));
        for (size_t i = 0; i < 2; ++i) world(i).Do([&] { Boss(i)->CancelActiveAttackCancellationTokenSource(); });
        room_->Frames(3);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(probes[i].restored, 1);
            EXPECT_EQ(probes[i].reached, diesAt == 0 ? 0 : diesAt);
            EXPECT_EQ(PauseCount(i), 0);
            if (diesAt < 3) {
                EXPECT_EQ(world(i).director->deckHp->DeckHp, 100000);
            }
        }
        room_->Frames(2);
        EXPECT_FALSE(Paused(0));
        EXPECT_TRUE(log.Contains("Skill Cancelled"));
        EXPECT_EQ(log.Contains("fade start: error cancelled"), diesAt == 0);
        size_t finals = 0;
        for (const auto& e : log.Entries()) finals += e.message == "Skill finally";
        EXPECT_EQ(finals, 2u);
        if (diesAt >= 1) {
            // The effect it held is given back on both.
            const auto made = world(0).Do([&] { return world(0).standIns->effects->Of(Ovani::EffectID(kProbeEffect)); });
            ASSERT_FALSE(made.empty());
            EXPECT_TRUE(made.back()->destroyed);
        }
        // The caster gets a new source at its next attack.
        room_->Frames(2);
    }
}

TEST_F(FadeBigAttackBase, AFlightOfNoTimeEndsAfterOneFrameAtItsEnd) {
    Probe probes[2];
    for (auto& p : probes) p.steps = ProbeSteps::Flight;
    ExecBoth(probes, Content(0));
    ASSERT_TRUE(room_->Until([&] { return probes[0].restored == 1 && probes[1].restored == 1; }, 200));
    for (const auto& p : probes) {
        EXPECT_EQ(p.flightFrames, 1);
        EXPECT_GE(p.lastRate, 1.0f);
    }
    room_->Frames(2);
    EXPECT_EQ(PauseCount(0), 0);
}

TEST_F(FadeBigAttackBase, ARoutineThatThrowsLeavesOneErrorLineAndEndsThePause) {
    Engine::LogCapture log;
    Probe probes[2];
    for (auto& p : probes) p.steps = ProbeSteps::Throws;
    ExecBoth(probes, Content(0));
    room_->Frames(30);
    size_t errors = 0;
    for (const auto& e : log.Entries()) {
        if (e.type >= Engine::LogType::Error && e.message.find("probe broke") != std::string::npos) ++errors;
    }
    // One line a world.
    EXPECT_EQ(errors, 2u);
    EXPECT_FALSE(log.Contains("Skill Cancelled"));
    EXPECT_EQ(probes[0].restored, 1);
    EXPECT_EQ(PauseCount(0), 0);
    EXPECT_FALSE(Paused(0));
}

}  // namespace
}  // namespace battle_test
