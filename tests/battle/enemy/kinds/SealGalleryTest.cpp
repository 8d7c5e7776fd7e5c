// The seal family's gallery (the bomb bumpos, the twins, the silk-hat boss among its hats, the
// sealers beside the gauge downer) through the real director and the scripted player, solo and in
// a room of two, and the kinds' operations called as their skills' actuators will call them. The
// bombs wear their bumpos' colour on their "p_01" parts.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBombBumpoController.h"
#include "battle/enemy/kinds/EnemySilkHatController.h"
#include "battle/enemy/kinds/EnemySkillGaugeDownerController.h"
#include "battle/enemy/kinds/EnemySkillSealedController.h"
#include "battle/enemy/kinds/EnemyTwinsBossController.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/standin/AppearStandIns.h"
#include "battle/standin/EffectModelBodies.h"
#include "engine/core/Coverage.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/ExternalTool.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/PythonMsgpack.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyManager;
using Bomb = Ovani::Battle::EnemyBombBumpoController;
using Hat = Ovani::Battle::EnemySilkHatController;
using Downer = Ovani::Battle::EnemySkillGaugeDownerController;
using Sealer = Ovani::Battle::EnemySkillSealedController;
using Twin = Ovani::Battle::EnemyTwinsBossController;
using Ovani::GameStateID;

constexpr uint32_t kQuest = 9011;
constexpr uint32_t kBombWave = 105001, kTwinsWave = 105002, kSealWave = 105004;

uint64_t TurnActionsSent(Engine::World& world) {
    const auto codes = world.Get<Engine::Coverage>().Snapshot().Codes(Engine::Coverage::Family::EventSent);
    const auto it = codes.find(1050);
    return it == codes.end() ? 0 : it->second;
}

// ----- the whole quest, solo, watched frame by frame

struct SoloPlay {
    bool won = false;
    std::map<int32_t, int> created, killed;
    // Throws begun (a bumpo reaching its flight), explosions asked, and the 1050s sent outside
    // the enemies' attack (where only the kinds' own skills go out).
    int throws = 0, explosionAsks = 0, selfExplosions = 0, buffs = 0;
    uint64_t actionsOutsideEnemyAttack = 0;
    // Frames a countdown moved while the play was not live.
    int countdownOutsideLivePlay = 0, countdownInLivePlay = 0;
    std::map<int32_t, float> bombScales;
    // The bumpo killed last made no self-explosion.
    int lastBombSelfExplosions = -1;
    // Each hat at its appearance: whether it was the first of a shuffle and the smoke it made.
    std::vector<std::pair<bool, int>> hatAppears;
    int hatsKilledWithSmoke = 0, hatsKilled = 0;
    int pairedSealers = 0;
    // Each bomb as its bumpo first holds it: its "p_01" parts, how many of them wear a copy of
    // their own of the bumpo's attribute material (its name and colour, another object), and
    // whether its other part kept the bomb's own.
    struct BombPaint {
        int parts = 0, copies = 0;
        bool otherKept = false;
    };
    std::vector<BombPaint> bombPaints;
};

SoloPlay::BombPaint PaintOf(const Bomb& bumpo) {
    SoloPlay::BombPaint paint;
    const auto colour = bumpo.GetAttributeMaterial();
    bumpo.bombModel->VisitRenderers(Bomb::kBombModelMeshName, [&](Engine::Renderer& r) {
        ++paint.parts;
        const auto m = r.sharedMaterial();
        if (m && colour && m != colour && m->name() == colour->name() && m->color() == colour->color()) ++paint.copies;
    });
    const auto own = Ovani::Battle::EffectModelBodies::PartMaterial(static_cast<Ovani::EffectID>(Bomb::kBombEffect), "p_02");
    paint.otherKept = own != nullptr;
    bumpo.bombModel->VisitRenderers("p_02", [&](Engine::Renderer& r) { paint.otherKept = paint.otherKept && r.sharedMaterial() == own; });
    return paint;
}

SoloPlay Play() {
    SoloPlay out;
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kQuest, {});
    battle.Start();
    Engine::World& world = battle.world();
    std::vector<Bomb*> bombsKilled;
    battle.Do([&] {
        auto* enemies = EnemyManager::Of(world);
        enemies->OnEnemyCreated += [&](const EnemyBaseController& e) {
            ++out.created[static_cast<int32_t>(e.objectID)];
            // The shuffle's pick is told where it stands as its group takes it in.
            if (auto* h = dynamic_cast<const Hat*>(&e); h && !h->IsVanishing()) out.hatAppears.emplace_back(h->IsFirstAppear, h->smokes);
        };
        enemies->OnEnemyKilled += [&](const EnemyBaseController& e) {
            ++out.killed[static_cast<int32_t>(e.objectID)];
            if (auto* b = dynamic_cast<const Bomb*>(&e)) bombsKilled.push_back(const_cast<Bomb*>(b));
            if (auto* h = dynamic_cast<const Hat*>(&e); h && !h->IsVanishing()) {
                ++out.hatsKilled;
                if (h->smokes > 0 && h->lastSmokePosition == h->initPosition) ++out.hatsKilledWithSmoke;
            }
        };
    });
    OvaniClient::BattleDriver driver(world, battle_test::GalleryScript());
    driver.Observe(0);
    std::map<const Bomb*, Bomb::ActiveSkillState> states;
    std::map<const Bomb*, float> timers;
    std::map<const Hat*, bool> hatSeen;
    std::map<const void*, bool> bombSeen;
    uint64_t sent = 0;
    // Each enemy's asks as last seen (the dead leave the lists, their asks stay counted).
    std::map<const void*, int> asksOf, selfsOf, buffsOf;
    auto total = [](const std::map<const void*, int>& m) {
        int n = 0;
        for (const auto& [who, count] : m) n += count;
        return n;
    };
    for (long long frame = 1; frame <= 30LL * 60 * 8 && !driver.IsOver(); ++frame) {
        std::map<const Bomb*, bool> live;
        battle.Do([&] {
            for (Bomb* b : battle_test::EnemiesOf<Bomb>(world)) live[b] = b->IsUpdateActiveSkillExecTimer();
        });
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            // Live before or after the frame: a frame on which play starts or ends counts as live.
            for (Bomb* b : battle_test::EnemiesOf<Bomb>(world)) live[b] = live[b] || b->IsUpdateActiveSkillExecTimer();
            for (Bomb* b : battle_test::EnemiesOf<Bomb>(world)) {
                out.bombScales[static_cast<int32_t>(b->objectID)] = b->activeSkillBombModelScale().x;
                if (b->activeSkillState == Bomb::ActiveSkillState::ExitWait && states[b] != Bomb::ActiveSkillState::ExitWait) ++out.throws;
                const float t = b->countDownTimer ? b->countDownTimer->Timer() : 0.0f;
                if (states[b] == Bomb::ActiveSkillState::CountDown && b->activeSkillState == Bomb::ActiveSkillState::CountDown &&
                    timers.count(b) && t != timers[b]) {
                    ++(live[b] ? out.countdownInLivePlay : out.countdownOutsideLivePlay);
                }
                timers[b] = t;
                if (b->bombModel && !bombSeen[b->bombModel]) {
                    bombSeen[b->bombModel] = true;
                    out.bombPaints.push_back(PaintOf(*b));
                }
                states[b] = b->activeSkillState;
                asksOf[b] = b->explosionRequests;
                selfsOf[b] = b->selfExplosionRequests;
            }
            for (Twin* t : battle_test::EnemiesOf<Twin>(world)) buffsOf[t] = t->buffRequests;
            for (Hat* h : battle_test::EnemiesOf<Hat>(world)) {
                if (hatSeen[h] || !h->IsState(Ovani::ObjectState::Appear)) continue;
                hatSeen[h] = true;
                out.hatAppears.emplace_back(h->IsFirstAppear, h->smokes);
            }
            int paired = 0;
            for (Sealer* s : battle_test::EnemiesOf<Sealer>(world)) paired += s->IsPairing() ? 1 : 0;
            out.pairedSealers = std::max(out.pairedSealers, paired);
            const uint64_t now = TurnActionsSent(world);
            // The kinds' own asks go out at once; the enemies' attack sends its turn attacks.
            if (battle.director->CurrentState() != GameStateID::EnemyAttack) out.actionsOutsideEnemyAttack += now - sent;
            sent = now;
            out.explosionAsks = total(asksOf);
            out.selfExplosions = total(selfsOf);
            out.buffs = total(buffsOf);
        });
    }
    out.won = driver.IsWon();
    battle.Do([&] {
        if (!bombsKilled.empty()) out.lastBombSelfExplosions = bombsKilled.back()->selfExplosionRequests;
        Ovani::Battle::InGameDataManager::Instance().Dispose();
    });
    return out;
}

class SealGallery : public ::testing::Test {
protected:
    static void SetUpTestSuite() { play_ = std::make_unique<SoloPlay>(Play()); }
    static void TearDownTestSuite() { play_.reset(); }
    static std::unique_ptr<SoloPlay> play_;
};
std::unique_ptr<SoloPlay> SealGallery::play_;

TEST_F(SealGallery, EveryKindComesOnAndDiesAndTheQuestIsWon) {
    EXPECT_TRUE(play_->won);
    for (int32_t kind : {259, 285, 251, 252, 216, 223, 235}) {
        EXPECT_GE(play_->created[kind], 1) << kind;
        EXPECT_EQ(play_->killed[kind], play_->created[kind]) << kind;
    }
    EXPECT_EQ(play_->created[223], 2);
    EXPECT_GE(play_->created[217], 1);
}

TEST_F(SealGallery, TheBombCountsDownInLivePlayOnlyAndIsAskedToExplodeOncePerThrow) {
    EXPECT_GT(play_->countdownInLivePlay, 0);
    EXPECT_EQ(play_->countdownOutsideLivePlay, 0);
    EXPECT_GE(play_->throws, 1);
    // At most one ask per throw (a throw cut short by the enemies' attack asks none), never one a
    // frame while the reply is awaited; and outside the enemies' attack only the kinds' own asks
    // send 1050.
    EXPECT_GE(play_->explosionAsks, 1);
    EXPECT_LE(play_->explosionAsks, play_->throws);
    EXPECT_EQ(play_->actionsOutsideEnemyAttack,
              static_cast<uint64_t>(play_->explosionAsks + play_->selfExplosions + play_->buffs));
    EXPECT_FLOAT_EQ(play_->bombScales[259], 1.0f);
    EXPECT_FLOAT_EQ(play_->bombScales[285], 1.5f);
    // The death that emptied the wave did not blow up.
    EXPECT_EQ(play_->lastBombSelfExplosions, 0);
}

TEST_F(SealGallery, EachBombsP01PartWearsACopyOfItsOwnOfTheBumposColourAndItsOtherPartTheBombs) {
    // Both bumpos of the bombs' wave hold one.
    ASSERT_GE(play_->bombPaints.size(), 2u);
    for (const auto& paint : play_->bombPaints) {
        EXPECT_EQ(paint.parts, 1);
        EXPECT_EQ(paint.copies, 1);
        EXPECT_TRUE(paint.otherKept);
    }
}

TEST_F(SealGallery, HatsSmokeWhereTheLastOneStoodButNotTheFirstOfAShuffle) {
    ASSERT_FALSE(play_->hatAppears.empty());
    EXPECT_TRUE(play_->hatAppears.front().first);
    for (const auto& [first, smokes] : play_->hatAppears) EXPECT_EQ(smokes, first ? 0 : 1);
    EXPECT_EQ(play_->hatsKilledWithSmoke, play_->hatsKilled);
}

TEST_F(SealGallery, TheSealersTakeThePanels) { EXPECT_EQ(play_->pairedSealers, 2); }

// ----- one wave, stopped where its kinds stand, their operations called as the actuators will

struct WaveAt {
    battle_test::BattleWorld battle;
    explicit WaveAt(uint32_t wave) {
        battle_test::UseGalleryQuest(battle, kQuest, {wave});
        battle.Start();
    }
    // Runs until the serve, the wave's enemies standing and its panels sealed (false: never).
    bool RunToPlay() {
        for (int i = 0; i < 30 * 60; ++i) {
            battle.Frames(1);
            // No one serves: the battle waits at the serve with its enemies set up.
            if (battle.director->CurrentState() == GameStateID::ServiceShot) return true;
        }
        return false;
    }
    // Plays on with the scripted player until `done` holds (false: never within two minutes).
    template <class Done>
    bool PlayUntil(Done done) {
        OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
        driver.Observe(0);
        for (long long frame = 1; frame <= 30 * 120 && !driver.IsOver(); ++frame) {
            driver.BeforeFrame();
            battle.Frames(1);
            driver.Observe(frame);
            bool met = false;
            battle.Do([&] { met = done(); });
            if (met) return true;
        }
        return false;
    }
    ~WaveAt() {
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }
};

void Kill(EnemyBaseController& e) {
    e.life = 0;
    e.Dead(0, Engine::Vector3());
}

TEST(SealKinds, ATwinKilledAloneBuffsItsPartnerButTwinsKilledByOneShotRaiseNoBuff) {
    for (const bool both : {false, true}) {
        SCOPED_TRACE(both ? "both" : "one");
        WaveAt w(kTwinsWave);
        ASSERT_TRUE(w.RunToPlay());
        std::vector<Twin*> twins;
        w.battle.Do([&] {
            twins = battle_test::EnemiesOf<Twin>(w.battle.world());
            ASSERT_EQ(twins.size(), 2u);
            EXPECT_NE(twins[0]->isRightTwins, twins[1]->isRightTwins);
            Kill(*twins[0]);
            if (both) Kill(*twins[1]);
        });
        // The buff comes 1.5 s after the blow, the death at 2 s.
        w.battle.Frames(30 * 3);
        w.battle.Do([&] {
            EXPECT_EQ(twins[0]->buffRequests, both ? 0 : 1);
            EXPECT_EQ(twins[1]->buffRequests, 0);
            EXPECT_TRUE(twins[0]->IsState(Ovani::ObjectState::Dead) || twins[0]->IsDown());
        });
    }
}

TEST(SealKinds, TheDownerTakesItsShareOfTheGaugeAtItsThrowsHit) {
    // The share by whole percents of the maximum; never more than the charge.
    struct Case {
        int32_t charge, max, param, removed;
    };
    for (const Case& c : {Case{100, 100, 30000, 30}, Case{20, 100, 30000, 20}, Case{100, 100, 999, 0}, Case{0, 100, 30000, 0},
                          Case{4000, 4000, 100000, 4000}, Case{2147483647, 2147483647, 100000, 2147483647}}) {
        EXPECT_EQ(Downer::GaugeDownAmount(c.charge, c.max, c.param), c.removed) << c.charge << " " << c.param;
    }
    // In a battle, through the director's gauge, at the hit of the throw (1.05 s in).
    WaveAt w(kSealWave);
    ASSERT_TRUE(w.RunToPlay());
    Downer* downer = nullptr;
    auto& gauge = w.battle.director->specialShotParameter;
    w.battle.Do([&] {
        const auto downers = battle_test::EnemiesOf<Downer>(w.battle.world());
        ASSERT_EQ(downers.size(), 1u);
        downer = downers[0];
        gauge.ChargeNumber = gauge.ChargeMaxNumber;
        downer->SetEnemyFlags(Ovani::Battle::EnemyFlags::ProcessingTurnSkill);
        downer->Attack(30000);
    });
    w.battle.Frames(30);
    EXPECT_EQ(gauge.ChargeNumber, gauge.ChargeMaxNumber);
    w.battle.Frames(30);
    EXPECT_EQ(gauge.ChargeNumber, gauge.ChargeMaxNumber - gauge.ChargeMaxNumber * 30 / 100);
    w.battle.Do([&] {
        EXPECT_FALSE(downer->IsEnemyFlags(Ovani::Battle::EnemyFlags::ProcessingTurnSkill));
        EXPECT_FALSE(downer->IsState(Ovani::ObjectState::Attack));
    });
}

TEST(SealKinds, APairingWrittenByPythonSealsThatPanelAndOursReadsInPython) {
    // The first turn brings no panels; the prank of a later one seals them.
    WaveAt w(kSealWave);
    std::vector<Sealer*> sealers;
    ASSERT_TRUE(w.PlayUntil([&] {
        sealers = battle_test::EnemiesOf<Sealer>(w.battle.world());
        return sealers.size() == 2 && sealers[1]->IsPairing() &&
               w.battle.director->CurrentState() == GameStateID::ServiceShot;
    }));
    int32_t card = -1;
    w.battle.Do([&] { card = sealers[1]->skillItemController()->cardIndex(); });
    ASSERT_GE(card, 0);
    const std::string guid = sealers[0]->guid().ToString();
    const auto bytes = OvaniTest::PythonEncode("[({'pairList': [{'enemyGuid': '" + guid + "', 'skillCardIndex': " + std::to_string(card) +
                                               "}]}, False)]");
    ASSERT_EQ(bytes.size(), 1u);
    w.battle.Do([&] {
        // From the turn player, as the prank sends it.
        Ovani::AppNetworkManager& room = Ovani::AppNetworkManager::Current();
        room.EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::SealedSkillItem, bytes[0], room.selfPlayer().UserId);
        ASSERT_TRUE(sealers[0]->IsPairing());
        EXPECT_EQ(sealers[0]->skillItemController()->cardIndex(), card);
    });
    // The panel flies onto its sealer and rides there.
    w.battle.Frames(45);
    w.battle.Do([&] {
        auto* panel = dynamic_cast<Ovani::Battle::SkillPanelStandIn*>(sealers[0]->skillItemController());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->sealedBy, sealers[0]->guid());
        EXPECT_FALSE(panel->isHit);
        EXPECT_LT((panel->position() - sealers[0]->SyncPosition()).magnitude(), 1e-3f);
        // Its sealer's death lets it go, on the floor at its full size.
        Kill(*sealers[0]);
        EXPECT_FALSE(sealers[0]->IsPairing());
        EXPECT_EQ(panel->sealedBy, Engine::Guid());
        EXPECT_TRUE(panel->isHit);
        EXPECT_FLOAT_EQ(panel->position().y, 0.0f);
    });
    Ovani::SealedSkillItemParameter ours;
    ours.pairList = std::vector<Ovani::SealedSkillItemPair>{{sealers[1]->guid(), 2}};
    const auto decoded = OvaniTest::PythonDecode({Ovani::MessagePack::MessagePackSerializer::Serialize(ours)});
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_NE(decoded[0].find(sealers[1]->guid().ToString()), std::string::npos) << decoded[0];
    EXPECT_NE(decoded[0].find("skillCardIndex:int:2"), std::string::npos) << decoded[0];
}

std::string Python(const std::string& line, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(line);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

TEST(SealKinds, TheSealersAndHatsRecordsRoundTripThroughPythonsJson) {
    WaveAt w(kSealWave);
    std::vector<Sealer*> sealers;
    ASSERT_TRUE(w.PlayUntil([&] {
        sealers = battle_test::EnemiesOf<Sealer>(w.battle.world());
        return sealers.size() == 2 && sealers[0]->IsPairing();
    }));
    std::string line;
    int32_t card = -1;
    w.battle.Do([&] {
        card = sealers[0]->skillItemController()->cardIndex();
        sealers[0]->StackInterruptedData();
        line = w.battle.registry->interruptedRecords().back().second;
    });
    EXPECT_EQ(Python(line, "print(r['isPairing'], r['cardIndex'], r['life'] > 0)"), "True " + std::to_string(card) + " True\n");
    // Python's own line reads back as the kind's record; another kind's line leaves it unpaired.
    const std::string edited = Python(line, "r['cardIndex'] = 2\nprint(json.dumps(r), end='')");
    w.battle.Do([&] {
        sealers[1]->LoadInterruptedData(edited);
        ASSERT_TRUE(sealers[1]->kindRecord.has_value());
        EXPECT_TRUE(sealers[1]->kindRecord->isPairing);
        EXPECT_EQ(sealers[1]->kindRecord->cardIndex, 2);
        sealers[1]->LoadInterruptedData(R"({"life": 3, "objectState": 1})");
        EXPECT_FALSE(sealers[1]->kindRecord.has_value());
    });
    Ovani::Battle::SilkHatInterruptedData hat;
    hat.IsFirstAppear = true;
    hat.InitPosition = {1.5f, 0.0f, 3.0f};
    hat.BeforetPosition = {-1.5f, 0.0f, 3.0f};
    const std::string hatLine = Engine::JsonUtility::ToJson(hat);
    EXPECT_EQ(Python(hatLine, "print(r['IsFirstAppear'], r['InitPosition'], r['BeforetPosition'])"), "True [1.5, 0, 3] [-1.5, 0, 3]\n");
    const auto back = Engine::JsonUtility::FromJson<Ovani::Battle::SilkHatInterruptedData>(
        Python(hatLine, "r['IsFirstAppear'] = False\nprint(json.dumps(r), end='')"));
    EXPECT_FALSE(back.IsFirstAppear);
    EXPECT_EQ(back.BeforetPosition, (std::vector<float>{-1.5f, 0.0f, 3.0f}));
}

// The downer lives to the enemy turn in a room too, and its throw cuts the gauge on both clients
// (the barrier digests carry the gauge).
TEST(SealGalleryRoom, TheWavesPlayAlikeInARoomOfTwoAndTheDownerThrowsOnBoth) {
    constexpr int kGaugeCut = 15;
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kQuest, {}, 36000);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 4}));
    for (size_t i = 0; i < run.enemySkills.size(); ++i) EXPECT_TRUE(run.enemySkills[i].count(kGaugeCut)) << "client " << i;
}

}  // namespace
