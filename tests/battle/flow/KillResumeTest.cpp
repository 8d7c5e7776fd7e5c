// A solo battle of the fixture quest killed at its second service shot and started again from a
// copy of its play folder: it resumes in that service shot with the same counters, turn count and
// shared random sequence, and serves. A damaged newest file gives way to the older one; a file of another game, or one
// whose card index is out of range, is refused: the files go and the battle opens afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "BattleDriver.h"
#include "GalleryQuestData.h"
#include "SoloRun.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionGroup.h"
#include "battle/enemy/FormationEnemy.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/flow/AppearFixture.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/FlowFixtures.h"
#include "battle/flow/GameInterruptedRecords.h"
#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/flow/SuspendFixture.h"
#include "battle/flow/WaveTurnStart.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/text/SystemClock.h"

namespace {

namespace fs = std::filesystem;
using Ovani::GameStateID;
using S = GameStateID;

// What a resumed service shot must show as the killed one did.
struct Counters {
    int32_t deckHp = 0, deckHpMax = 0, waveIndex = 0, playerTurnIndex = 0, cardIndex = 0;
    int32_t specialShot = 0, unionVorch = 0;
    uint32_t combo = 0;
    uint32_t turnIndex = 0, waveFirstTurn = 0;
    int32_t score = 0;
    bool operator==(const Counters&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counters& c) {
    return out << "deck " << c.deckHp << "/" << c.deckHpMax << " wave " << c.waveIndex << " turn " << c.playerTurnIndex
               << " card " << c.cardIndex << " special " << c.specialShot << " union " << c.unionVorch << " combo "
               << c.combo << " turns " << c.turnIndex << " from " << c.waveFirstTurn << " score " << c.score;
}

}  // namespace

namespace Engine {
std::ostream& operator<<(std::ostream& out, const Random::State& r) {
    return out << r.s0 << "/" << r.s1 << "/" << r.s2 << "/" << r.s3;
}
}  // namespace Engine

namespace {

Counters Read(const Ovani::GameManager& d) {
    Counters c;
    c.deckHp = d.deckHp->DeckHp;
    c.deckHpMax = d.deckHp->DeckHpMax;
    c.waveIndex = d.gameWaveController->WaveIndex;
    c.playerTurnIndex = d.playerTurnIndex_;
    c.cardIndex = d.cardIndex_;
    c.specialShot = d.specialShotParameter.ChargeNumber;
    c.unionVorch = d.unionVorchParameter.ChargeNumber;
    c.combo = d.deckHp->ComboCount();
    c.turnIndex = d.turnIndex;
    c.waveFirstTurn = d.sceneObject()->world().Get<Ovani::WaveTurnStart>().turnIndex;
    c.score = d.deckHp->Score();
    return c;
}

std::vector<GameStateID> States(const OvaniClient::BattleDriver& driver) {
    std::vector<GameStateID> out;
    for (const auto& change : driver.trace()) out.push_back(change.state);
    return out;
}

std::string Names(const std::vector<GameStateID>& trace) {
    std::string out;
    for (GameStateID s : trace) out += std::string(Ovani::GameStateName(s)) + " ";
    return out;
}

std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// What a resumed enemy must have back as the saved one had it: its row, its place in the
// formation (group, root, slot), its life of its full life, its turn and active attacks and moves
// from its slot, its parent, and whether it stands in a formation group.
struct EnemyFacts {
    uint32_t parameter = 0;
    int32_t group = 0, root = 0, slot = 0, life = 0, maxLife = 0, attackPower = 0;
    size_t turnAttacks = 0, activeAttacks = 0;
    bool moves = false;
    std::string parent;
    bool inGroup = false;
    bool operator==(const EnemyFacts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const EnemyFacts& e) {
    return out << "\n  row " << e.parameter << " at " << e.group << "/" << e.root << "/" << e.slot << " life "
               << e.life << "/" << e.maxLife << " attack " << e.attackPower << " turn attacks " << e.turnAttacks << " active "
               << e.activeAttacks << (e.moves ? " moves" : "") << " parent " << (e.parent.empty() ? "-" : e.parent)
               << (e.inGroup ? " in its group" : " in no group");
}

// The live enemies on the field (or, `offField`, the ones waiting off it with their life), in
// order of their facts (a resumed enemy has a guid of its own); a child names its parent by the
// parent's row and place.
std::vector<EnemyFacts> EnemiesOn(Engine::World& world, bool offField = false) {
    std::vector<EnemyFacts> out;
    auto* enemies = Ovani::Battle::EnemyManager::Of(world);
    const auto* formations = dynamic_cast<const Ovani::Battle::EnemyPositionManager*>(enemies ? enemies->positions() : nullptr);
    if (!enemies) return out;
    for (const Ovani::Battle::EnemyBaseController* e : enemies->Lists()) {
        if (e->life <= 0 || e->IsDisAppeared() != offField) continue;
        EnemyFacts f;
        f.parameter = e->enemyParameterTableID;
        f.group = e->groupIndex;
        f.root = e->rootIndex;
        f.slot = e->enemyRootDataIndex;
        f.life = e->life;
        f.maxLife = e->maxlife;
        f.attackPower = e->attackPower;
        std::vector<Ovani::Battle::EnemyTurnAttackInfoWithIndex> due;
        e->turnAttack.GetTurnAttackInfos(due);
        f.turnAttacks = due.size();
        f.activeAttacks = e->activeAttackInfos ? e->activeAttackInfos->size() : 0;
        f.moves = e->moveParamItem != nullptr;
        if (const auto* parent = dynamic_cast<const Ovani::Battle::EnemyBaseController*>(e->parentObject.get())) {
            f.parent = std::to_string(parent->enemyParameterTableID) + "@" + std::to_string(parent->groupIndex) + "/" +
                       std::to_string(parent->rootIndex) + "/" + std::to_string(parent->enemyRootDataIndex);
        }
        if (formations) {
            for (const auto& group : formations->GetEnemyPositionGroupList()) {
                for (const auto* member : group->EnemyList()) f.inGroup = f.inGroup || member->guid() == e->guid();
            }
        }
        out.push_back(std::move(f));
    }
    const auto key = [](const EnemyFacts& f) {
        return std::make_tuple(f.parameter, f.group, f.root, f.slot, f.life, f.parent, f.maxLife, f.attackPower);
    };
    std::sort(out.begin(), out.end(), [&](const EnemyFacts& a, const EnemyFacts& b) { return key(a) < key(b); });
    return out;
}

// One run of the battle: its world with the fixture quest, the player's game, the suspend files
// under the world's cache folder, and a wall clock that moves on with the frames (file names are
// the local time to the second).
class BattleRun {
public:
    BattleRun() : BattleRun(std::optional<uint32_t>{}) {}
    // With a gallery quest's waves in place of the fixture quest's.
    explicit BattleRun(std::optional<uint32_t> galleryQuest) {
        if (galleryQuest) {
            OvaniClient::UseGalleryQuest(battle, *galleryQuest);
        } else {
            waves_ = battle_test::UseFixtureQuest(battle);
            // The turns here are the quest's own, without the union vorch its first wave's holders
            // bring (the main job's kills take that up).
            UseFirstWave(battle_test::WaveBytes("plain", 42));
        }
        battle.Do([&] {
            OvaniTest::SetFlowUser();
            auto& data = Ovani::Battle::InGameDataManager::Instance();
            data.Initialize();
            // A gallery quest is the test rig's own: no user game names it.
            if (!galleryQuest) {
                EXPECT_EQ(data.SetUserGameInfo(OvaniTest::FlowGame(battle_test::kFixtureQuestId)), "");
            }
            Engine::World::Current().Get<Engine::SystemClock>().SetFixed(
                Engine::DateTime(2026, 3, 1, 12, 0, 0, Engine::DateTimeKind::Local));
            suspend = Ovani::Battle::InstallBattleSuspendService(Engine::World::Current());
            Engine::World::Current().Get<Ovani::BattleFinishService>().finishGame =
                [this](const Ovani::Api::Game::GameFinishBody& body)
                -> Engine::Task<std::shared_ptr<const Ovani::Api::Game::GameFinishResponse>> {
                finishRequests.push_back(body.GameId);
                clearTimes.push_back(body.ClearTime);
                finishScores.push_back(battle.director->deckHp->Score());
                auto reply = std::make_shared<Ovani::Api::Game::GameFinishResponse>();
                reply->GameId = body.GameId;
                reply->GameResult = std::make_shared<Ovani::Api::Game::GameResultInfo>();
                co_return reply;
            };
        });
        script_.shotAngles = {0.0f, 10.0f, -10.0f};
    }
    // The player's answers to the continue questions.
    explicit BattleRun(std::deque<bool> continueAnswers) : BattleRun() {
        script_.continueAnswers = std::move(continueAnswers);
        battle.Do([&] {
            Engine::World::Current().Get<Ovani::BattleFlowServices>().retireGame = [this]() -> Engine::Task<bool> {
                ++retireRequests;
                co_return true;
            };
            Engine::World::Current().Get<Ovani::BattleFlowServices>().continueGame = [this] {
                ++continueRequests;
                return Engine::FromResult(Ovani::ContinuePayment::Paid);
            };
        });
    }
    ~BattleRun() {
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }

    fs::path PlayFolder() const { return suspend->store().PlayDataPath(); }
    // Plays the quest with another first wave (before the battle loads).
    void UseFirstWave(std::vector<uint8_t> bytes) { waves_->waves[battle_test::kFixtureQuestWaves[0]] = std::move(bytes); }

    // Loads the battle and plays it until `stop` holds after a frame or the battle is over.
    void Play(long long maxFrames, const std::function<bool()>& stop = [] { return false; }) {
        if (!driver) {
            battle.Start();
            driver = std::make_unique<OvaniClient::BattleDriver>(battle.world(), script_);
            driver->onStateChange = [this](const OvaniClient::BattleStateChange& change) {
                // The hits the test scores: each ball in play adds its turn's points.
                if (change.state == S::Play && scoresEachBall)
                    battle.director->AddScore(100 + static_cast<int32_t>(battle.director->turnIndex));
                if (change.state != S::ServiceShot) return;
                serviceShots.push_back(Read(*battle.director));
                serviceShotRandoms.push_back(battle.director->sceneObject()->world().Get<Engine::Random>().state());
                serviceShotEnemies.push_back(EnemiesOn(battle.world()));
                serviceShotOffField.push_back(EnemiesOn(battle.world(), true));
            };
            driver->Observe(0);
        }
        for (long long i = 0; i < maxFrames && !driver->IsOver() && !stop(); ++i) {
            driver->BeforeFrame();
            battle.Do([] { Engine::World::Current().Get<Engine::SystemClock>().Advance(Engine::TimeSpan::FromSeconds(1.0 / 30)); });
            battle.Frames(1);
            driver->Observe(++frame_);
        }
    }

    std::vector<GameStateID> Trace() const { return States(*driver); }
    const auto& Changes() const { return driver->trace(); }
    // The main job's player: its serves aimed by the battle's turns, at panels and as special
    // shots.
    void PlayAsTheMainJob() { script_ = OvaniClient::SoloRunOptions().script; }

    battle_test::BattleWorld battle;
    std::shared_ptr<Ovani::Battle::BattleSuspendService> suspend;
    std::unique_ptr<OvaniClient::BattleDriver> driver;
    int retireRequests = 0;
    int continueRequests = 0;
    // The game id of each finish request sent.
    std::vector<std::string> finishRequests;
    // The clear time of each finish request sent, and the battle's score as it was sent.
    std::vector<uint32_t> clearTimes;
    std::vector<int32_t> finishScores;
    // Each ball put in play adds to the score (the shipping hits score nothing yet).
    bool scoresEachBall = false;
    // The counters at each service shot, as it was entered, and the shared random sequence.
    std::vector<Counters> serviceShots;
    std::vector<Engine::Random::State> serviceShotRandoms;
    std::vector<std::vector<EnemyFacts>> serviceShotEnemies;
    std::vector<std::vector<EnemyFacts>> serviceShotOffField;

private:
    std::shared_ptr<Ovani::Battle::QuestWavesStandIn> waves_;
    OvaniClient::BattleScript script_;
    long long frame_ = 0;
};

constexpr long long kBattleFrames = 30 * 60 * 10;

class KillResumeTest : public ::testing::Test {
protected:
    // The battle played up to its second service shot and killed there: the play folder as the
    // process left it, and the counters of its two service shots.
    static void SetUpTestSuite() { KillAtTheSecondServiceShot(std::nullopt); }
    static void KillAtTheSecondServiceShot(const std::optional<std::vector<uint8_t>>& firstWave) {
        killed_ = new Killed;
        BattleRun run;
        if (firstWave) run.UseFirstWave(*firstWave);
        run.Play(kBattleFrames, [&] { return run.serviceShots.size() >= 2; });
        ASSERT_EQ(run.serviceShots.size(), 2u) << Names(run.Trace());
        killed_->serviceShots = run.serviceShots;
        killed_->serviceShotRandoms = run.serviceShotRandoms;
        fs::copy(run.PlayFolder(), killed_->folder.root, fs::copy_options::recursive);
        // The run goes out of scope with its scene and its files: the kill.
    }
    void SetUp() override { ASSERT_EQ(killed_->serviceShots.size(), 2u) << "the killed battle reached its second service shot"; }
    // Takes a key and its value out of a record line (the value a number or a list of numbers).
    static void DropKey(std::string& line, const std::string& key) {
        const std::string name = ",\"" + key + "\":";
        const size_t at = line.find(name);
        ASSERT_NE(at, std::string::npos) << key << " in " << line;
        size_t end = at + name.size();
        if (line[end] == '[') {
            end = line.find(']', end) + 1;
        } else {
            while (end < line.size() && line[end] != ',' && line[end] != '}') ++end;
        }
        line.erase(at, end - at);
    }
    static void TearDownTestSuite() {
        delete killed_;
        killed_ = nullptr;
    }

    // A new battle with the kept play folder (as `prepare` leaves a copy of it) in its files.
    static void StartFrom(BattleRun& run, const std::function<void(const fs::path&)>& prepare = nullptr) {
        OvaniTest::SuspendFolder copy;
        fs::copy(killed_->folder.root, copy.root, fs::copy_options::recursive);
        if (prepare) prepare(copy.root);
        fs::create_directories(run.PlayFolder());
        fs::copy(copy.root, run.PlayFolder(), fs::copy_options::recursive);
    }

    // The record lines of the newest file in `folder`, as the store reads them.
    static std::vector<std::string> NewestLines(const fs::path& folder) {
        OvaniTest::SuspendStore reader;
        fs::copy(folder, reader.store.PlayDataPath(), fs::copy_options::recursive);
        reader.store.LoadPlayInterruptedData();
        return reader.store.LoadInterruptedDataList();
    }

    // Rewrites the newest file's game record through `change` (and every other line through
    // `changeLine`), as a newer file of the same snapshot, sealed as the store seals it.
    static void RewriteNewest(const fs::path& folder, const std::function<void(Ovani::Battle::GameSaveData&)>& change,
                              const std::function<void(std::string&)>& changeLine = nullptr,
                              const std::function<void(std::string&)>& changeGameLine = nullptr) {
        OvaniTest::SuspendStore reader;
        fs::copy(folder, reader.store.PlayDataPath(), fs::copy_options::recursive);
        reader.store.LoadPlayInterruptedData();
        const auto& lines = reader.store.LoadInterruptedDataList();
        ASSERT_FALSE(lines.empty());
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            if (line == reader.store.InterruptedGameData()) {
                auto game = Ovani::Battle::InterruptedLines::ReadGame(line);
                change(game.gameSaveData);
                line = Ovani::Battle::InterruptedLines::ToLine(game);
                if (changeGameLine) changeGameLine(line);
            } else if (changeLine) {
                changeLine(line);
            }
            reader.store.StackInterruptedData(std::to_string(i), line);
        }
        reader.stamp = "20991231235959";
        reader.store.SaveInterruptedData(Ovani::ApplicationState::Play, true);
        const auto written = fs::path(reader.store.PlayDataPath()) / (reader.stamp + ".dat");
        ASSERT_TRUE(fs::exists(written));
        fs::copy_file(written, folder / written.filename());
    }

    struct Killed {
        OvaniTest::SuspendFolder folder;
        std::vector<Counters> serviceShots;
        std::vector<Engine::Random::State> serviceShotRandoms;
    };
    static Killed* killed_;
};

KillResumeTest::Killed* KillResumeTest::killed_ = nullptr;

TEST_F(KillResumeTest, TheBattleResumesInItsServiceShotAndServes) {
    ASSERT_GE(Files(killed_->folder.root).size(), 1u);
    BattleRun run;
    StartFrom(run);
    run.Play(kBattleFrames, [&] { return !run.serviceShots.empty(); });
    std::vector<GameStateID> trace = run.Trace();
    // The snapshot was taken as the turn's items came: the resume deals them again and serves.
    ASSERT_EQ(trace, (std::vector<GameStateID>{S::Wait, S::Start, S::Resume, S::ItemAppear, S::EnemyPrank, S::ServiceShot}))
        << Names(trace);
    // The combo of a resumed turn counts afresh: the saved count comes back only into a shot
    // after a return shot or the union vorch, which neither turn here had.
    Counters killedShot = killed_->serviceShots.back();
    killedShot.combo = 0;
    EXPECT_EQ(run.serviceShots.front(), killedShot);
    // It draws on from where the killed battle stood: its item deal and damage rolls are the
    // killed battle's.
    EXPECT_EQ(run.serviceShotRandoms.front(), killed_->serviceShotRandoms.back());
    // The turn gets its ball and serves it.
    run.Play(kBattleFrames, [&] { return run.Trace().back() == S::Play; });
    EXPECT_EQ(run.Trace().back(), S::Play);
    EXPECT_EQ(run.driver->shots(), 1);
    run.battle.Do([] { EXPECT_EQ(Ovani::BallManager::Instance()->ControlBallCount(), 1); });
}

// A file written before the turn counts, the random sequence, the score and the enemies' slots
// were kept resumes as such files always did: in its service shot, the turns counted from 0, the
// score from 0, each enemy in its root's first slot.
TEST_F(KillResumeTest, AFileWithoutTheNewerKeysResumesAsBefore) {
    BattleRun run;
    StartFrom(run, [](const fs::path& folder) {
        RewriteNewest(
            folder, [](Ovani::Battle::GameSaveData& s) { s.Score = 777; },
            [](std::string& line) {
                if (line.find("\"SlotIndex\":") != std::string::npos) DropKey(line, "SlotIndex");
            },
            [](std::string& line) {
                for (const char* key : {"TurnIndex", "WaveFirstTurn", "RandomState", "Score"}) DropKey(line, key);
            });
    });
    run.Play(kBattleFrames, [&] { return !run.serviceShots.empty(); });
    const std::vector<GameStateID> trace = run.Trace();
    ASSERT_EQ(trace, (std::vector<GameStateID>{S::Wait, S::Start, S::Resume, S::ItemAppear, S::EnemyPrank, S::ServiceShot}))
        << Names(trace);
    Counters killedShot = killed_->serviceShots.back();
    killedShot.combo = 0;
    killedShot.turnIndex = 0;
    killedShot.waveFirstTurn = 0;
    EXPECT_EQ(run.serviceShots.front(), killedShot);
}

// The resumed battle goes on as the killed one would have: its enemies, made again from the file
// at their places in the formation (one saved dead leaves at once), take hits and clear the wave,
// the waves after it appear, and the battle is won; the finish leaves no file to come back to.
TEST_F(KillResumeTest, TheResumedBattlePlaysOnToTheResult) {
    BattleRun run;
    StartFrom(run);
    std::vector<GameStateID> trace;
    run.Play(kBattleFrames);
    trace = run.Trace();
    SCOPED_TRACE(Names(trace));
    ASSERT_TRUE(run.driver->IsWon());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), S::OpeningProgress), 0);
    EXPECT_EQ(run.battle.director->gameWaveController->WaveIndex, 3);
    run.battle.Frames(3);
    EXPECT_EQ(run.finishRequests, std::vector<std::string>{OvaniTest::FlowGame(battle_test::kFixtureQuestId)->GameInfo->GameId});
    // The finish leaves nothing to come back to.
    EXPECT_FALSE(run.suspend->IsExistsAnyInterruptedData());
    EXPECT_EQ(Files(run.PlayFolder()), std::vector<fs::path>{});
}

// Saved as the deck fell in play, the battle resumes in its turnover; the player gives up, and
// the retire leaves no file either.
TEST_F(KillResumeTest, AResumedBattleGivenUpLeavesNoFiles) {
    BattleRun run(std::deque<bool>{false});
    StartFrom(run, [](const fs::path& folder) {
        RewriteNewest(folder, [](Ovani::Battle::GameSaveData& s) {
            s.GamsStateID = S::Play;
            s.DeckHp = 0;
        });
    });
    run.Play(kBattleFrames);
    const std::vector<GameStateID> trace = run.Trace();
    SCOPED_TRACE(Names(trace));
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[3], S::Turnover);
    ASSERT_EQ(trace.back(), S::Gameover);
    run.battle.Frames(3);
    EXPECT_EQ(run.retireRequests, 1);
    EXPECT_TRUE(run.finishRequests.empty());
    EXPECT_EQ(Files(run.PlayFolder()), std::vector<fs::path>{});
}

TEST_F(KillResumeTest, ADamagedNewestFileGivesWayToTheOlderOne) {
    const auto kept = Files(killed_->folder.root);
    ASSERT_GE(kept.size(), 2u) << "a snapshot at each of the two turns and at the break cut between them";
    Engine::LogCapture log;
    BattleRun run;
    StartFrom(run, [](const fs::path& folder) {
        const fs::path newest = Files(folder).back();
        std::fstream file(newest, std::ios::in | std::ios::out | std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
        ASSERT_GT(bytes.size(), 40u);
        for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
        file.seekp(0);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
    run.Play(kBattleFrames, [&] { return !run.serviceShots.empty(); });
    const std::vector<GameStateID> trace = run.Trace();
    SCOPED_TRACE(Names(trace));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "File data is corrupted: "));
    EXPECT_TRUE(log.Contains(kept.back().filename().string()));
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[2], S::Resume);
    // The older snapshot is the break cut's between the two turns: the battle comes back into
    // the player change and from it to the second turn's service shot.
    EXPECT_EQ(trace[3], S::PlayerChange);
    Counters killedShot = killed_->serviceShots.back();
    killedShot.combo = 0;
    EXPECT_EQ(run.serviceShots.front(), killedShot);
}

// A supply item as a file records it and as the field holds it: its kind, that it is a supply
// item, its spot and its place.
struct SupplyItem {
    int32_t objectID = 0;
    bool supply = false;
    int32_t spot = -1;
    Engine::Vector3 position;
    bool operator==(const SupplyItem& o) const {
        return objectID == o.objectID && supply == o.supply && spot == o.spot && (position - o.position).magnitude() < 1e-4f;
    }
};

std::ostream& operator<<(std::ostream& out, const SupplyItem& i) {
    return out << "item " << i.objectID << (i.supply ? " supply" : " plain") << " spot " << i.spot << " at ("
               << i.position.x << ", " << i.position.y << ", " << i.position.z << ")";
}

std::vector<SupplyItem> SupplyItemsOf(const std::vector<std::string>& lines) {
    std::vector<SupplyItem> out;
    for (const std::string& line : lines) {
        if (Ovani::Battle::InterruptedLines::ReadBase(line).ObjectTypeId() != Ovani::ObjectTypeID::Item) continue;
        const auto item = Ovani::Battle::InterruptedLines::ReadItem(line);
        if (!item.IsSkillItem) out.push_back({item.objectID, true, item.AppearPositionIndex, item.Position()});
    }
    return out;
}

std::vector<SupplyItem> SupplyItemsOn(battle_test::BattleWorld& battle) {
    std::vector<SupplyItem> out;
    battle.Do([&] {
        auto* items = Ovani::ObjectTypeManagers::Get(Engine::World::Current(), Ovani::ObjectTypeID::Item);
        ASSERT_NE(items, nullptr);
        for (const auto& ref : items->objects()) {
            // A held item writes no line: its resumed holder asks for it again.
            if (auto* item = dynamic_cast<Ovani::Battle::ItemStandIn*>(ref.get()); item && item->heldBy == Engine::Guid())
                out.push_back({static_cast<int32_t>(item->objectID), item->supply, item->appearPositionIndex, item->position()});
        }
    });
    return out;
}

// The quest played with supply spots in its first wave (the later waves keep them).
std::vector<uint8_t> SupplyWave() { return battle_test::WaveBytes("supply", 42); }

class SupplyItemResumeTest : public KillResumeTest {
protected:
    static void SetUpTestSuite() { KillAtTheSecondServiceShot(SupplyWave()); }
};

// The supply items on the field when the battle was killed come back as they were, though the
// resumed wave has no spots of its own, and the turn's deal finds their spots taken.
TEST_F(SupplyItemResumeTest, ASupplyItemComesBackOnItsSpot) {
    const std::vector<SupplyItem> saved = SupplyItemsOf(NewestLines(killed_->folder.root));
    ASSERT_FALSE(saved.empty()) << "the killed battle had a supply item on the field";
    BattleRun run;
    run.UseFirstWave(SupplyWave());
    StartFrom(run);
    run.Play(kBattleFrames, [&] { return !run.serviceShots.empty(); });
    ASSERT_GE(run.Trace().size(), 3u);
    EXPECT_EQ(run.Trace()[2], S::Resume) << Names(run.Trace());
    EXPECT_EQ(SupplyItemsOn(run.battle), saved);
}

// A supply item whose spot the resumed wave lacks cannot be made again, and a battle without it
// is not the one that was saved: the snapshot is refused (logged, its files gone) and the battle
// opens afresh, its items on the wave's spots.
TEST_F(SupplyItemResumeTest, ASupplyItemOffTheWavesSpotsIsRefused) {
    Engine::LogCapture log;
    BattleRun run;
    run.UseFirstWave(SupplyWave());
    StartFrom(run, [](const fs::path& folder) {
        RewriteNewest(folder, [](Ovani::Battle::GameSaveData&) {}, [](std::string& line) {
            if (Ovani::Battle::InterruptedLines::ReadBase(line).ObjectTypeId() != Ovani::ObjectTypeID::Item) return;
            auto item = Ovani::Battle::InterruptedLines::ReadItem(line);
            if (item.IsSkillItem) return;
            item.AppearPositionIndex = 7;
            line = Ovani::Battle::InterruptedLines::ToLine(item);
        });
    });
    run.Play(kBattleFrames, [&] { return !run.serviceShots.empty(); });
    const std::vector<GameStateID> trace = run.Trace();
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[3], S::OpeningProgress) << Names(trace);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Resume] an object was not made again: supply spot 7 is not one of the wave's 2"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "[Resume] the suspend files are not used: an object was not made again: supply spot 7"));
    for (const SupplyItem& item : SupplyItemsOn(run.battle)) {
        EXPECT_TRUE(item.supply);
        EXPECT_GE(item.spot, 0);
        EXPECT_LT(item.spot, 2);
    }
}

// Puts an enemy's line in another slot of its root.
void SetEnemySlot(std::string& line, int32_t slot) {
    if (Ovani::Battle::InterruptedLines::ReadBase(line).ObjectTypeId() != Ovani::ObjectTypeID::Enemy) return;
    auto enemy = Ovani::Battle::InterruptedLines::ReadEnemy(line);
    if (enemy.isChild) return;
    enemy.RootDataIndex = enemy.SlotIndex = slot;
    line = Ovani::Battle::InterruptedLines::ToLine(enemy);
}

// Files that are sound but do not belong to this battle or do not fit it: all of them go, the
// battle opens.
TEST_F(KillResumeTest, AFileOfAnotherGameOrWithAnOutOfRangeCardIsRefused) {
    struct Case {
        const char* name;
        std::function<void(Ovani::Battle::GameSaveData&)> change;
        std::function<void(std::string&)> changeLine;
        const char* why;
    };
    const Case cases[] = {
        {"another game", [](Ovani::Battle::GameSaveData& s) { s.GameId = "G-78"; }, nullptr, "another game"},
        {"card index past the deck", [](Ovani::Battle::GameSaveData& s) { s.CardIndex = 4; }, nullptr, "card index"},
        {"negative card index", [](Ovani::Battle::GameSaveData& s) { s.CardIndex = -1; }, nullptr, "card index"},
        // The boss's death belongs to the last wave only.
        {"the boss dead before the last wave", [](Ovani::Battle::GameSaveData& s) { s.GamsStateID = S::WaitBossDead; },
         nullptr, "a finish snapshot in wave index 1 of 3"},
        // An enemy the wave's record does not bring could never be cleared.
        {"an enemy of a kind the wave does not bring", [](Ovani::Battle::GameSaveData&) {},
         [](std::string& line) {
             const auto type = Ovani::Battle::InterruptedLines::ReadBase(line).ObjectTypeId();
             if (type != Ovani::ObjectTypeID::Enemy && type != Ovani::ObjectTypeID::Boss) return;
             auto enemy = Ovani::Battle::InterruptedLines::ReadEnemy(line);
             enemy.objectID = 987654;
             line = Ovani::Battle::InterruptedLines::ToLine(enemy);
         },
         "object kind 987654 is not in the wave"},
        // A slot is one of its root's: one past them, or below "not recorded", is a damaged record.
        {"an enemy in a slot its root does not have", [](Ovani::Battle::GameSaveData&) {},
         [](std::string& line) { SetEnemySlot(line, 5); }, "slot 5 is not one of formation place"},
        {"an enemy in a negative slot", [](Ovani::Battle::GameSaveData&) {}, [](std::string& line) { SetEnemySlot(line, -7); },
         "slot -7 is out of range"},
        {"a state the battle does not resume in", [](Ovani::Battle::GameSaveData& s) { s.GamsStateID = S::Exit; }, nullptr,
         "the saved state 35 is not one a battle resumes in"},
        {"no state", [](Ovani::Battle::GameSaveData& s) { s.GamsStateID = S::Invalid; }, nullptr,
         "the saved state 0 is not one a battle resumes in"},
        {"a random state cut short", [](Ovani::Battle::GameSaveData& s) { s.RandomState.pop_back(); }, nullptr,
         "the random state has 3 words, not 4"},
        {"a random state that never moves", [](Ovani::Battle::GameSaveData& s) { s.RandomState = {0, 0, 0, 0}; }, nullptr,
         "the random state is all zero"},
        {"a wave begun after the turn saved",
         [](Ovani::Battle::GameSaveData& s) { s.WaveFirstTurn = s.TurnIndex + 1; }, nullptr,
         "the wave's first turn 2 is after turn 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        BattleRun run;
        StartFrom(run, [&](const fs::path& folder) { RewriteNewest(folder, c.change, c.changeLine); });
        const std::vector<GameStateID> opening{S::Wait, S::Start, S::Resume, S::OpeningProgress};
        run.Play(kBattleFrames, [&] { return run.Trace().size() >= opening.size(); });
        const std::vector<GameStateID> trace = run.Trace();
        ASSERT_GE(trace.size(), opening.size());
        EXPECT_EQ(std::vector<GameStateID>(trace.begin(), trace.begin() + 4), opening) << Names(trace);
        EXPECT_FALSE(run.suspend->IsExistsAnyInterruptedData());
        EXPECT_FALSE(log.Contains("File data is corrupted: "));
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.why));
        run.Play(kBattleFrames, [&] { return !run.serviceShots.empty(); });
        ASSERT_FALSE(run.serviceShots.empty()) << Names(run.Trace());
        // The opening's first service shot, as a battle that never ran would have it.
        EXPECT_EQ(run.serviceShots.front(), killed_->serviceShots.front());
    }
}

// Battles killed at their second service shot come back with every enemy as it was: each in its
// slot with its slot's turn and active attacks and moves, with its row and its full life, the
// children with their parents (a parent outside group 0 root 0 among them) and outside the
// formation groups when their parent is no cube.
TEST(ResumedEnemyTest, EveryEnemyComesBackAsItWasSaved) {
    struct Case {
        const char* name;
        // A gallery quest, or the fixture quest with the first wave of that kind.
        std::optional<uint32_t> quest;
        const char* firstWave;
    };
    const Case cases[] = {
        {"walkers with turn attacks and a stacked daruma", 9013, nullptr},
        {"two forms with active attacks, the second's parts outside group 0", 9018, nullptr},
        {"two enemies in two slots of one root, the second walking", std::nullopt, "twoslots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OvaniTest::SuspendFolder killed;
        std::vector<EnemyFacts> saved;
        const auto runOf = [&c]() {
            auto run = std::make_unique<BattleRun>(c.quest);
            if (c.firstWave) run->UseFirstWave(battle_test::WaveBytes(c.firstWave, 42));
            return run;
        };
        {
            const auto killedRun = runOf();
            BattleRun& run = *killedRun;
            run.Play(kBattleFrames, [&] { return run.serviceShots.size() >= 2; });
            ASSERT_EQ(run.serviceShots.size(), 2u) << Names(run.Trace());
            saved = run.serviceShotEnemies.back();
            fs::copy(run.PlayFolder(), killed.root, fs::copy_options::recursive);
        }
        ASSERT_FALSE(saved.empty());
        // The second slot's walker is among them.
        if (c.firstWave) {
            EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [](const EnemyFacts& f) { return f.slot == 1 && f.moves; }))
                << ::testing::PrintToString(saved);
        }
        const auto resumedRun = runOf();
        BattleRun& run = *resumedRun;
        fs::create_directories(run.PlayFolder());
        fs::copy(killed.root, run.PlayFolder(), fs::copy_options::recursive);
        run.Play(kBattleFrames, [&] { return !run.serviceShots.empty(); });
        ASSERT_EQ(run.serviceShots.size(), 1u);
        ASSERT_GE(run.Trace().size(), 4u);
        EXPECT_EQ(run.Trace()[2], S::Resume) << Names(run.Trace());
        EXPECT_NE(run.Trace()[3], S::OpeningProgress) << Names(run.Trace());
        EXPECT_EQ(run.serviceShotEnemies.front(), saved);
    }
}

}  // namespace

namespace {

// The play folder as a killed process leaves it: each file's name and bytes.
using FolderContents = std::map<std::string, std::string>;

FolderContents ContentsOf(const fs::path& folder) {
    FolderContents out;
    for (const fs::path& file : Files(folder)) {
        std::ifstream in(file, std::ios::binary);
        out[file.filename().string()] = std::string((std::istreambuf_iterator<char>(in)), {});
    }
    return out;
}

void WriteContents(const FolderContents& contents, const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& [name, bytes] : contents) std::ofstream(folder / name, std::ios::binary) << bytes;
}

// The battle's play folder after every frame, with the state the director was in.
struct Frame {
    GameStateID state;
    FolderContents files;
};

// Plays the fixture quest with the defeat's first wave (an enemy no serve brings down, whose
// attack empties the deck) and the player's continue answers, keeping every frame's folder
// until `stop` holds.
std::vector<Frame> RecordDefeat(std::deque<bool> answers, const std::function<bool(const BattleRun&)>& stop) {
    std::vector<Frame> frames;
    BattleRun run(std::move(answers));
    run.UseFirstWave(battle_test::FixtureWaveAsset(battle_test::kDefeatWaveAsset));
    run.Play(kBattleFrames, [&] {
        frames.push_back({run.battle.director->CurrentState(), ContentsOf(run.PlayFolder())});
        return stop(run);
    });
    return frames;
}

// A new battle started from the kept files and played to its end.
struct Resumed {
    std::vector<GameStateID> trace;
    bool won = false;
    size_t finishes = 0;
    int retires = 0;
    int continues = 0;
};

Resumed ResumeFrom(const FolderContents& files, std::deque<bool> answers = {true}, bool defeatWave = false,
                   long long frames = kBattleFrames) {
    BattleRun run(std::move(answers));
    if (defeatWave) run.UseFirstWave(battle_test::FixtureWaveAsset(battle_test::kDefeatWaveAsset));
    WriteContents(files, run.PlayFolder());
    run.Play(frames);
    run.battle.Frames(3);
    Resumed r;
    r.trace = run.Trace();
    r.won = run.driver->IsWon();
    r.finishes = run.finishRequests.size();
    r.retires = run.retireRequests;
    r.continues = run.continueRequests;
    return r;
}

// The first state the resumed battle enters after its Resume state.
GameStateID AfterResume(const std::vector<GameStateID>& trace) {
    const auto at = std::find(trace.begin(), trace.end(), S::Resume);
    return at != trace.end() && at + 1 != trace.end() ? *(at + 1) : S::Invalid;
}

// Killed while the continue question is open, the battle comes back to the question, not to
// the lost turn, and the player answers it there.
TEST(KillAtASavePointTest, AKillInTheContinueQuestionResumesInIt) {
    int inContinue = 0;
    const std::vector<Frame> frames = RecordDefeat({}, [&](const BattleRun& run) {
        if (run.battle.director->CurrentState() == S::Continue) ++inContinue;
        return inContinue >= 10;
    });
    ASSERT_EQ(frames.back().state, S::Continue);
    const Resumed r = ResumeFrom(frames.back().files, {true, false}, true, 30 * 20);
    SCOPED_TRACE(Names(r.trace));
    ASSERT_GE(r.trace.size(), 6u);
    EXPECT_EQ(std::vector<GameStateID>(r.trace.begin(), r.trace.begin() + 6),
              (std::vector<GameStateID>{S::Wait, S::Start, S::Resume, S::Continue, S::ContinueYes, S::PlayerChange}));
    EXPECT_EQ(r.finishes, 0u);
}

// A kill resumes into the save point nearest before it: the turn's serve, the enemy's turn after
// the item move, the restoring fade of a continue.
TEST(KillAtASavePointTest, AKillResumesIntoTheNearestSavePoint) {
    const std::vector<Frame> frames = RecordDefeat({true, false}, [](const BattleRun& run) {
        const auto trace = run.Trace();
        return trace.back() == S::Gameover;
    });
    // The last frame in the n-th stretch of `state`.
    const auto killIn = [&](GameStateID state, int n) -> const Frame* {
        int seen = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].state != state || (i > 0 && frames[i - 1].state == state) || ++seen != n) continue;
            size_t last = i;
            while (last + 1 < frames.size() && frames[last + 1].state == state) ++last;
            return &frames[last];
        }
        return nullptr;
    };
    struct Case {
        const char* name;
        GameStateID killedIn;
        int stretch;
        GameStateID resumesIn;
        std::deque<bool> answersLeft;
    };
    const Case cases[] = {
        {"the first turn's serve", S::ServiceShot, 1, S::ServiceShot, {true, false}},
        {"the first turn's item move", S::ItemNextPosition, 1, S::EnemyAttack, {true, false}},
        {"the continue's fade", S::ContinueYes, 1, S::ContinueYes, {false}},
        {"the serve after the continue", S::ServiceShot, 2, S::ServiceShot, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame* kill = killIn(c.killedIn, c.stretch);
        ASSERT_NE(kill, nullptr);
        const Resumed r = ResumeFrom(kill->files, c.answersLeft, true, 30 * 20);
        SCOPED_TRACE(Names(r.trace));
        EXPECT_EQ(AfterResume(r.trace), c.resumesIn);
    }
}

// A lost battle killed at any frame, from its first snapshot to its game over, resumes and ends
// as the uninterrupted defeat does: one paid continue in all, then the game over with one retire
// and no finish. Each different folder is resumed once, from the first frame that left it.
TEST(KillAtASavePointTest, AKillAtAnyFrameOfTheDefeatEndsInOneContinueAndOneRetire) {
    struct Kill {
        const Frame* frame;
        int continuesPaid;
    };
    std::vector<Frame> frames;
    std::vector<int> paid;
    {
        BattleRun run({true, false});
        run.UseFirstWave(battle_test::FixtureWaveAsset(battle_test::kDefeatWaveAsset));
        run.Play(kBattleFrames, [&] {
            frames.push_back({run.battle.director->CurrentState(), ContentsOf(run.PlayFolder())});
            paid.push_back(run.continueRequests);
            return run.Trace().back() == S::Gameover;
        });
        ASSERT_EQ(run.Trace().back(), S::Gameover);
        ASSERT_EQ(run.continueRequests, 1);
    }
    std::vector<Kill> kills;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].files.empty()) continue;
        if (std::none_of(kills.begin(), kills.end(), [&](const Kill& k) { return k.frame->files == frames[i].files; }))
            kills.push_back({&frames[i], paid[i]});
    }
    ASSERT_GE(kills.size(), 4u);
    for (const Kill& kill : kills) {
        SCOPED_TRACE(std::string("killed in ") + std::string(Ovani::GameStateName(kill.frame->state)) + " after " +
                     std::to_string(kill.continuesPaid) + " continues");
        // The player answers as before: yes to the first question, no to the second.
        std::deque<bool> answers = kill.continuesPaid > 0 ? std::deque<bool>{false} : std::deque<bool>{true, false};
        const Resumed r = ResumeFrom(kill.frame->files, answers, true);
        SCOPED_TRACE(Names(r.trace));
        ASSERT_FALSE(r.trace.empty());
        EXPECT_EQ(r.trace.back(), S::Gameover);
        EXPECT_EQ(kill.continuesPaid + r.continues, 1);
        EXPECT_EQ(r.retires, 1);
        EXPECT_EQ(r.finishes, 0u);
    }
}

// A solo battle killed at any frame of its first turn, from the first snapshot on, resumes and
// is won with one finish. The resume sees only the files, so each different folder is resumed
// once.
TEST(KillAtASavePointTest, AKillAtAnyFrameOfTheFirstTurnResumesAndEnds) {
    std::vector<Frame> frames;
    {
        BattleRun run;
        run.Play(kBattleFrames, [&] {
            frames.push_back({run.battle.director->CurrentState(), ContentsOf(run.PlayFolder())});
            const auto trace = run.Trace();
            return std::find(trace.begin(), trace.end(), S::EnemyAttack) != trace.end();
        });
    }
    std::vector<FolderContents> distinct;
    for (const Frame& f : frames) {
        if (f.files.empty()) continue;
        if (std::find(distinct.begin(), distinct.end(), f.files) == distinct.end()) distinct.push_back(f.files);
    }
    ASSERT_GE(distinct.size(), 2u);
    for (size_t i = 0; i < distinct.size(); ++i) {
        SCOPED_TRACE("folder " + std::to_string(i));
        const Resumed r = ResumeFrom(distinct[i]);
        SCOPED_TRACE(Names(r.trace));
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.finishes, 1u);
    }
}

// The frames each turn's ball was in play, in order.
std::vector<long long> PlayLengths(const Engine::RecycledFrames::Vector<OvaniClient::BattleStateChange>& changes) {
    std::vector<long long> out;
    for (size_t i = 0; i + 1 < changes.size(); ++i) {
        if (changes[i].state == S::Play) out.push_back(changes[i + 1].frame - changes[i].frame);
    }
    return out;
}

// A battle killed at any frame and resumed ends as the uninterrupted battle does: each turn it
// plays again runs as long, the score it finishes with is the same, and the finish reports the
// same clear time (to the fraction of a
// millisecond the wave clock carries, which the file does not keep). Both are played by the
// main job's player, whose serves follow the battle's turns.
TEST(KillAtASavePointTest, AResumedBattleEndsAsAnUninterruptedOne) {
    std::vector<Frame> frames;
    std::vector<long long> turns;
    uint32_t clearTime = 0;
    int32_t score = 0;
    {
        BattleRun run;
        run.PlayAsTheMainJob();
        run.scoresEachBall = true;
        run.Play(kBattleFrames, [&] {
            frames.push_back({run.battle.director->CurrentState(), ContentsOf(run.PlayFolder())});
            return false;
        });
        ASSERT_EQ(run.clearTimes.size(), 1u);
        clearTime = run.clearTimes[0];
        score = run.finishScores[0];
        ASSERT_GT(score, 0);
        turns = PlayLengths(run.Changes());
    }
    std::vector<const Frame*> distinct;
    for (const Frame& f : frames) {
        if (f.files.empty()) continue;
        if (std::none_of(distinct.begin(), distinct.end(), [&](const Frame* d) { return d->files == f.files; }))
            distinct.push_back(&f);
    }
    ASSERT_GE(distinct.size(), 8u);
    for (const Frame* kill : distinct) {
        SCOPED_TRACE(std::string("killed in ") + std::string(Ovani::GameStateName(kill->state)));
        BattleRun run;
        run.PlayAsTheMainJob();
        run.scoresEachBall = true;
        WriteContents(kill->files, run.PlayFolder());
        run.Play(kBattleFrames);
        SCOPED_TRACE(Names(run.Trace()));
        ASSERT_EQ(run.clearTimes.size(), 1u);
        EXPECT_EQ(run.finishScores[0], score);
        EXPECT_LE(std::abs(static_cast<int64_t>(run.clearTimes[0]) - clearTime), 1);
        const std::vector<long long> resumed = PlayLengths(run.Changes());
        ASSERT_LE(resumed.size(), turns.size());
        EXPECT_EQ(resumed, std::vector<long long>(turns.end() - static_cast<std::ptrdiff_t>(resumed.size()), turns.end()));
    }
}

// The boss wave's golem takes its third group's first formation off the field at its first enemy
// turn: the boss there waits off it with its life while the group brings its second formation.
// A battle killed at the next service shot has it back off the field as it was, in its group,
// and the wave still clears: the battle ends as the uninterrupted one.
TEST(KillAtASavePointTest, AnEnemyTakenOffTheFieldComesBackOffItAndItsWaveStillClears) {
    FolderContents atServe;
    std::vector<EnemyFacts> offField;
    int32_t score = 0;
    {
        BattleRun run;
        run.PlayAsTheMainJob();
        run.scoresEachBall = true;
        size_t serves = 0;
        run.Play(kBattleFrames, [&] {
            // The folder as the serve's snapshot leaves it, at the first serve with the boss waiting.
            if (offField.empty() && run.serviceShots.size() > serves) {
                serves = run.serviceShots.size();
                const auto& waiting = run.serviceShotOffField.back();
                if (std::any_of(waiting.begin(), waiting.end(), [](const EnemyFacts& f) { return f.parameter == 9012; }))
                    offField = waiting;
            }
            if (!offField.empty() && atServe.empty() && run.battle.director->CurrentState() != S::ServiceShot)
                atServe = ContentsOf(run.PlayFolder());
            return false;
        });
        ASSERT_TRUE(run.driver->IsWon()) << Names(run.Trace());
        ASSERT_EQ(run.finishScores.size(), 1u);
        score = run.finishScores[0];
    }
    // The golem's elimination took the group's first boss off: row 9012, group 3, formation 0.
    SCOPED_TRACE(::testing::PrintToString(offField));
    const auto boss = std::find_if(offField.begin(), offField.end(), [](const EnemyFacts& f) { return f.parameter == 9012; });
    ASSERT_NE(boss, offField.end());
    EXPECT_EQ(boss->group, 3);
    EXPECT_EQ(boss->root, 0);
    EXPECT_GT(boss->life, 0);
    EXPECT_TRUE(boss->inGroup);
    ASSERT_FALSE(atServe.empty());

    BattleRun run;
    run.PlayAsTheMainJob();
    run.scoresEachBall = true;
    WriteContents(atServe, run.PlayFolder());
    run.Play(kBattleFrames);
    SCOPED_TRACE(Names(run.Trace()));
    ASSERT_GE(run.Trace().size(), 4u);
    EXPECT_EQ(run.Trace()[2], S::Resume);
    EXPECT_EQ(run.Trace()[3], S::ServiceShot);
    ASSERT_FALSE(run.serviceShotOffField.empty());
    EXPECT_EQ(run.serviceShotOffField.front(), offField);
    EXPECT_TRUE(run.driver->IsWon());
    ASSERT_EQ(run.finishScores.size(), 1u);
    EXPECT_EQ(run.finishScores[0], score);
}

}  // namespace
