// The quest's waves in a solo world: waves decoded from the bytes python3 writes, the advance
// asked once per clear, the finish after the last wave, and a missing route in the middle of a
// quest failing the battle instead of winning it. Routes are the master rows of
// tests/fixtures/master/battle (9301 -> 9302 -> end; 9303 has none).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "battle/flow/GameWaveController.h"
#include "engine/scene/SceneObject.h"
#include "serialization/ExternalTool.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/resolvers/GeneratedResolver.h"
#include "support/MasterFixtureLoader.h"
#include "support/SoloFakeWorld.h"

namespace {

using namespace OvaniTest;
using Ovani::GameWaveController;
namespace T = Ovani::Table;

std::vector<uint8_t> WriteWave(const std::string& kind, uint32_t id) {
    char dir[] = "/tmp/ovani-waves-XXXXXX";
    if (!mkdtemp(dir)) throw std::runtime_error("no temporary folder");
    RunCommand(std::string("/usr/bin/python3 " OVANI_FIXTURES_DIR "/waves/write_wave.py ") + dir + " " + kind);
    auto bytes = ReadFile(std::string(dir) + "/" + T::WaveAssetAddress(id));
    RunCommand(std::string("rm -rf ") + dir);
    return bytes;
}

class Host final : public GameWaveController::Host {
public:
    explicit Host(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    const std::vector<uint8_t>* GetWaveItemBytes(uint32_t id) const override {
        auto it = waves.find(id);
        if (it == waves.end()) return nullptr;
        return &it->second;
    }
    int32_t MaxQuestWave() const override { return maxWave; }
    bool IsWaveAdvanceHeldBack() const override { return heldBack; }
    bool IsUnionVorchPerformance() const override { return unionVorch; }
    void DeferWaitWaveResult(const Engine::Vector3&) override { log_->Add("UnionVorch.DeferWaitWaveResult()"); }
    Engine::Vector3 LastBallPosition() const override { return {0, 0, 3}; }
    void GameFinish(bool clear) override { log_->Add("GameFinish({})", clear); }
    void FailBattle(const std::string&) override { log_->Add("FailBattle()"); }
    void StopFormationUpdates() override {}
    void NotifyStartLoadWave(uint32_t id, const T::WaveItem&) override { log_->Add("NotifyStartLoadWave({})", id); }

    std::map<uint32_t, std::vector<uint8_t>> waves;
    int32_t maxWave = 2;
    bool heldBack = false, unionVorch = false;

private:
    std::shared_ptr<CallLog> log_;
};

class Waves : public ::testing::Test, protected SoloFakeWorld {
protected:
    static void SetUpTestSuite() {
        Ovani::MessagePackResolverSetup::RegisterResolver();
        sample_ = WriteWave("sample", 100);
        small_ = WriteWave("small", 101);
    }
    Waves() {
        LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
        host_.waves = {{9301, sample_}, {9302, small_}, {9303, small_}};
        // The room's IncWaveIndex goes to the recording fake, so the tests see what was sent.
        world.Provide<Ovani::Network::Ports::IGameWaveController>(battle.wave);
    }
    std::vector<std::string> Calls() { return TakeCalls(); }
    GameWaveController& Make() {
        auto* waves = Engine::SceneObject::Create("Waves")->AddComponent<GameWaveController>();
        waves->SetHost(&host_);
        return *waves;
    }

    static inline std::vector<uint8_t> sample_, small_;
    Host host_{battle.log};
    GameWaveController& waves_ = Make();
};

TEST_F(Waves, AClearAsksOnceAndTheLastWaveFinishesTheQuest) {
    ASSERT_TRUE(waves_.Setup(9301));
    ASSERT_TRUE(waves_.CurrentWaveItem());
    EXPECT_EQ(waves_.CurrentWaveItem()->WaveClearCondition, Ovani::WaveClearConditions::BossDead);
    // Nothing until the formation reports its clear; then one request however often reported.
    waves_.UpdateGameWave(0.0f);
    EXPECT_TRUE(Calls().empty());
    waves_.IsUpdateWaveIndex = true;
    host_.heldBack = true;  // a special shot in flight
    waves_.UpdateGameWave(0.0f);
    EXPECT_TRUE(Calls().empty());
    host_.heldBack = false;
    waves_.UpdateGameWave(0.0f);
    waves_.IsUpdateWaveIndex = true;
    waves_.UpdateGameWave(0.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GameWaveController.IncWaveIndex()"}));

    // The event's handler on every client: the next wave, its result, then its record loaded.
    waves_.IncWaveIndex();
    EXPECT_EQ(waves_.WaveIndex, 1);
    EXPECT_EQ(waves_.CurrentWaveID, 9302u);
    EXPECT_THAT(Calls(), ::testing::Contains("GameManager.WaitWaveResult((0,0,3))"));
    waves_.UpdateCurrentWave();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"NotifyStartLoadWave(9302)"}));
    EXPECT_EQ(waves_.CurrentWaveItem()->WaveClearCondition, Ovani::WaveClearConditions(3));
    // Decoded over the first wave's record, it holds nothing of it (the first has tables, the
    // second none).
    EXPECT_EQ(Ovani::MessagePack::MessagePackSerializer::Serialize(*waves_.CurrentWaveItem()),
              Ovani::MessagePack::MessagePackSerializer::Serialize(T::DecodeWaveItem(small_)));
    EXPECT_FALSE(waves_.CurrentWaveItem()->EnemyPositionTable.has_value());
    waves_.UpdateCurrentWave();  // already loaded
    EXPECT_TRUE(Calls().empty());

    // The route after the last wave names 0: the quest is won and no wave result goes out.
    waves_.IncWaveIndex();
    EXPECT_TRUE(waves_.IsFinish());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GameFinish(true)"}));
    waves_.IsUpdateWaveIndex = true;
    waves_.UpdateGameWave(0.0f);
    EXPECT_TRUE(Calls().empty());
}

// A wave's formations and enemies read its record in place, and an enemy may outlive its wave: the
// next wave is decoded into a record of its own, and the earlier one still holds its wave.
TEST_F(Waves, AnEarlierWavesRecordStaysWholeWhenTheNextIsDecoded) {
    ASSERT_TRUE(waves_.Setup(9301));
    const T::WaveItem* first = waves_.CurrentWaveItem();
    ASSERT_NE(first, nullptr);
    const auto before = Ovani::MessagePack::MessagePackSerializer::Serialize(*first);
    waves_.IncWaveIndex();
    waves_.UpdateCurrentWave();
    ASSERT_NE(waves_.CurrentWaveItem(), nullptr);
    EXPECT_NE(waves_.CurrentWaveItem(), first);
    EXPECT_EQ(Ovani::MessagePack::MessagePackSerializer::Serialize(*first), before);
    EXPECT_TRUE(first->EnemyPositionTable.has_value());
    EXPECT_EQ(Ovani::MessagePack::MessagePackSerializer::Serialize(*waves_.CurrentWaveItem()),
              Ovani::MessagePack::MessagePackSerializer::Serialize(T::DecodeWaveItem(small_)));
}

// A battle's wave record goes on to the next battle's controller for its storage: the next
// battle's first wave holds nothing of the last battle's (the first's wave has tables, the
// second's none), and until it loads the controller has no record at all.
TEST_F(Waves, TheNextBattlesFirstWaveHoldsNothingOfTheLastBattle) {
    ASSERT_TRUE(waves_.Setup(9301));
    ASSERT_TRUE(waves_.CurrentWaveItem()->EnemyPositionTable.has_value());
    Engine::DestroyImmediate(waves_.sceneObject());
    GameWaveController& next = Make();
    EXPECT_FALSE(next.CurrentWaveItem());
    ASSERT_TRUE(next.Setup(9302));
    EXPECT_EQ(Ovani::MessagePack::MessagePackSerializer::Serialize(*next.CurrentWaveItem()),
              Ovani::MessagePack::MessagePackSerializer::Serialize(T::DecodeWaveItem(small_)));
    EXPECT_FALSE(next.CurrentWaveItem()->EnemyPositionTable.has_value());
}

// Each later wave of the next battle decodes into the record loaded at its place in the last
// battle: it holds nothing of that one either (there the sample, here the small, and back).
TEST_F(Waves, EveryWaveOfTheNextBattleHoldsNothingOfTheRecordItTakesOver) {
    ASSERT_TRUE(waves_.Setup(9301));
    waves_.IncWaveIndex();
    waves_.UpdateCurrentWave();
    ASSERT_FALSE(waves_.CurrentWaveItem()->EnemyPositionTable.has_value());
    Engine::DestroyImmediate(waves_.sceneObject());
    GameWaveController& next = Make();
    ASSERT_TRUE(next.Setup(9302));
    EXPECT_EQ(Ovani::MessagePack::MessagePackSerializer::Serialize(*next.CurrentWaveItem()),
              Ovani::MessagePack::MessagePackSerializer::Serialize(T::DecodeWaveItem(small_)));
    ASSERT_TRUE(next.Resume(9301, 1));
    EXPECT_EQ(Ovani::MessagePack::MessagePackSerializer::Serialize(*next.CurrentWaveItem()),
              Ovani::MessagePack::MessagePackSerializer::Serialize(T::DecodeWaveItem(sample_)));
}

// The load decodes the quest's later waves ahead for their storage: a later wave whose bytes are
// missing or broken is passed over there without a word, and fails the battle when the battle
// reaches it, as it did before.
TEST_F(Waves, ALaterWaveThatCannotLoadFailsTheBattleOnlyWhenReached) {
    const std::vector<std::pair<const char*, std::optional<std::vector<uint8_t>>>> cases = {
        {"missing", std::nullopt}, {"broken", std::vector<uint8_t>{0xc1, 0x00, 0x07}}};
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        if (bytes) host_.waves[9302] = *bytes;
        else host_.waves.erase(9302);
        GameWaveController& waves = Make();
        ASSERT_TRUE(waves.Setup(9301));
        EXPECT_TRUE(Calls().empty());
        EXPECT_FALSE(waves.IsFailed());
        // Reaching the wave loads it (the room's wave result, and the update after it).
        waves.IncWaveIndex();
        waves.UpdateCurrentWave();
        EXPECT_THAT(Calls(), ::testing::Contains("FailBattle()").Times(1));
        EXPECT_TRUE(waves.IsFailed());
        EXPECT_EQ(waves.CurrentWaveItem(), nullptr);
        Engine::DestroyImmediate(waves.sceneObject());
    }
}

// The client the turn passes to heard the room's advance without having asked for it; an enemy of
// the cleared wave that goes down on its clock after the turn passed (a bumpo after its blast, a
// twin after its wait) reports the clear again. The room took it once: asking again skipped the
// next wave on that client's runs only. The next wave's own clear asks as usual.
TEST_F(Waves, AClearReportedAgainBeforeTheNextWaveStandsAsksNothing) {
    ASSERT_TRUE(waves_.Setup(9301));
    waves_.IncWaveIndex();
    waves_.UpdateCurrentWave();
    Calls();
    waves_.RequestNextWave();
    waves_.UpdateGameWave(0.0f);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(waves_.WaveIndex, 1);
    waves_.BeginWave();
    waves_.RequestNextWave();
    waves_.UpdateGameWave(0.0f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GameWaveController.IncWaveIndex()"}));
}

TEST_F(Waves, AMissingRouteFailsInTheMiddleButEndsAfterTheLastWave) {
    ASSERT_TRUE(waves_.Setup(9303));
    waves_.IncWaveIndex();  // wave 1 of 2 has no route: broken data, not a win
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FailBattle()"}));
    EXPECT_TRUE(waves_.IsFailed());
    EXPECT_FALSE(waves_.IsFinish());

    GameWaveController& last = Make();
    host_.maxWave = 1;
    ASSERT_TRUE(last.Setup(9303));
    last.IncWaveIndex();
    EXPECT_TRUE(last.IsFinish());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GameFinish(true)"}));

    // A route on from the last counted wave (9301 leads to 9302) would hold the battle for ever
    // in a wave the quest does not count: it fails as a missing one does.
    GameWaveController& beyond = Make();
    ASSERT_TRUE(beyond.Setup(9301));
    beyond.IncWaveIndex();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FailBattle()"}));
    EXPECT_TRUE(beyond.IsFailed());
    EXPECT_FALSE(beyond.IsFinish());
}

TEST_F(Waves, AMissingOrBrokenWaveAssetFailsTheBattleCleanly) {
    host_.waves[9301] = {0xc9, 0x00, 0x00, 0x00, 0x0a, 0x63, 0xd2, 0x7f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_FALSE(waves_.Setup(9301));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FailBattle()"}));
    GameWaveController& other = Make();
    host_.waves.erase(9302);
    EXPECT_FALSE(other.Setup(9302));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FailBattle()"}));
}

TEST_F(Waves, DuringAUnionVorchPerformanceTheWaveResultIsLeftToIt) {
    ASSERT_TRUE(waves_.Setup(9301));
    host_.unionVorch = true;
    waves_.IncWaveIndex();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"UnionVorch.DeferWaitWaveResult()"}));
}

}  // namespace
