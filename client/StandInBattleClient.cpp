/*
 * Runs one battle in a world of its own, answering its finish, retire and continue requests on the
 * spot. The constructor sets up the frame clock, the battle and, given a session, that session's
 * masters and catalogue; waves or scenes are loaded next, then StartDriver and Step play the
 * battle frame by frame. Calls that wait on a task go through StepUntil, which steps the world's
 * loop under a frame limit. Loading problems mostly come back as a text, empty on success. Much of
 * the code reads the current world's services, so a Scope must be in force around it.
 */
#include "StandInBattleClient.h"

#include <chrono>
#include <optional>
#include <stdexcept>

#include "FixtureQuestData.h"
#include "GalleryQuestData.h"
#include "app/common/CommonObject.h"
#include "app/download/DownloadManager.h"
#include "app/system/loading/SpriteAsset.h"
#include "assets/assetsystem/AssetManager.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/setup/BattleSetup.h"
#include "battle/standin/QuestWavesStandIn.h"
#include "data/master/MasterDataManager.h"
#include "data/master/MasterSources.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/HttpContentTransport.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/ThreadPool.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace OvaniClient {

namespace {

// The master list the session was answered, as the battle's load cycle asks for it.
class SessionMasterList final : public Ovani::Master::IMasterListSource {
public:
    explicit SessionMasterList(Ovani::Master::MasterListReply reply) : reply_(std::move(reply)) {}
    Engine::Task<std::optional<Ovani::Master::MasterListReply>> RequestMasterList(Ovani::Master::Language) override {
        // Returning a member copies it, so the same list can be asked for more than once; the
        // language asked for makes no difference.
        co_return reply_;
    }

private:
    Ovani::Master::MasterListReply reply_;
};

// The retire's answer inside the world: the game is given up.
Engine::Task<bool> AnswerRetire(int* requests) {
    // The counter is reached through a raw pointer, so it must outlive the task; here it is a
    // member of the client that owns the world.
    ++*requests;
    co_return true;
}

}  // namespace

// The Scope matters: the managers read below are those of whichever world is current, and here
// that must be the session's, not the battle's.
SessionContent SessionContent::Of(Engine::World& session) {
    Engine::World::Scope scope(session);
    SessionContent content;
    // Without a manager or a list the content keeps an empty list, which UseSessionContent later
    // turns into its "no master list" text.
    if (auto* master = Ovani::Master::MasterDataManager::Instance(); master && master->masterList()) {
        content.masterList = *master->masterList();
    }
    content.masterCacheRoot = Engine::Application::persistentDataPath();
    content.catalogueAddress =
        Ovani::AssetSystem::AssetManager::CatalogueAddress(Ovani::DownloadManager::Instance().PlatformAssetAddress());
    content.bundleCache = Engine::AssetPackage::Current().cache().folder();
    return content;
}

StandInBattleClient::StandInBattleClient(const std::function<void(Engine::World&)>& beforeBattle,
                                         const SessionContent* session, uint32_t questId, bool inEnteredScene)
    : inEnteredScene_(inEnteredScene), questId_(questId) {
    Engine::World::Scope scope(world);
    world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(Ovani::Battle::kBattleFrame));
    if (beforeBattle) beforeBattle(world);
    // Set before SetUpBattle, which chooses the quest's data by it.
    fromSession_ = session != nullptr;
    // With inEnteredScene the battle pointer stays null until EnterBattle, so nothing that uses
    // the battle may be called before then.
    if (!inEnteredScene_) SetUpBattle();
    // A failure here does not throw: the object is still built, and the caller has to look at
    // dataError before loading.
    if (session) dataError = UseSessionContent(*session);
    // The answer echoes the game id and clear time and leaves the other fields at their defaults.
    // Nothing is awaited inside, so the body reference is not held across a suspension. The
    // handler captures this client, whose world holds the service.
    world.Get<Ovani::BattleFinishService>().finishGame = [this](const Ovani::Api::Game::GameFinishBody& body)
        -> Engine::Task<std::shared_ptr<const Ovani::Api::Game::GameFinishResponse>> {
        ++finishRequests;
        finishPlayerIds = body.ClearPlayerIds;
        auto reply = std::make_shared<Ovani::Api::Game::GameFinishResponse>();
        reply->GameId = body.GameId;
        reply->GameResult = std::make_shared<Ovani::Api::Game::GameResultInfo>();
        reply->GameResult->ClearTime = body.ClearTime;
        co_return reply;
    };
    world.Get<Ovani::BattleFlowServices>().retireGame = [this] { return AnswerRetire(&retireRequests); };
    // The continue is paid for inside the world too (the session's game API takes it over).
    world.Get<Ovani::BattleFlowServices>().continueGame = [] { return Engine::FromResult(Ovani::ContinuePayment::Paid); };
}

std::string BattleCannotGoOn(const Ovani::Battle::BattleSetup& battle) {
    const std::string& failure = battle.LoadFailure();
    return failure.empty() ? std::string() : "the battle cannot go on: " + failure;
}

// The members' own order would already destroy driver, battle and world in turn, but with no Scope
// in force; EndBattle drops the first two while the world is current.
StandInBattleClient::~StandInBattleClient() { EndBattle(); }

void StandInBattleClient::SetUpBattle() {
    battle = std::make_unique<Ovani::Battle::BattleSetup>(world, FixturePackagedCatalogue(), false, inEnteredScene_);
    // The device's save, in the battle's fresh device folder: the finish resets the game there. A
    // client's world keeps the save it loaded at its start, as it has been kept since.
    if (!inEnteredScene_) {
        // The order counts: the file folder is prepared first, then the save manager is given the
        // user data it fills, and the load comes last.
        Ovani::Utility::FileUtil::Initialize();
        Ovani::Utility::SaveDataManager::Instance().Initialize(Ovani::Utility::UserDataManager::Instance().SavedData());
        Ovani::Utility::SaveDataManager::Instance().Load();
    }
    // The session is tested first, so the quest id has a say only for a battle that has neither a
    // session nor an entered scene.
    if (fromSession_) {
        UseFixtureQuestStandIns(*battle);
    } else if (inEnteredScene_) {
        // The battle's own scenes set the quest data up from the game info and load its waves
        // through the content server's catalogue, as a session's do; the master rows are the
        // ones the client downloaded (DownloadMasters).
        UseFixtureQuestStandIns(*battle);
    } else if (IsGalleryQuest(questId_)) {
        UseGalleryQuest(*battle, questId_);
    } else {
        UseFixtureQuest(*battle);
    }
}

void StandInBattleClient::EnterBattle() {
    Engine::World::Scope scope(world);
    driver.reset();
    // Dropped explicitly because the assignment in SetUpBattle would build the new battle before
    // destroying the old one, leaving two in the same world for a moment. The driver goes first,
    // as it plays the battle.
    battle.reset();
    SetUpBattle();
}

// Resetting an empty pointer does nothing, so this may be called early and again by the
// destructor.
void StandInBattleClient::EndBattle() {
    Engine::World::Scope scope(world);
    driver.reset();
    battle.reset();
}

void StandInBattleClient::WaitForOffThreadWork() {
    auto& http = world.Get<Engine::HttpClient>();
    auto& pool = Engine::ThreadPool::Shared();
    const auto channel = world.Get<Engine::MainThreadQueue>().channel();
    // The work off this thread (the cache's parse, the content server's answers) is waited for
    // briefly, as the session's frames wait, so a count of frames does not race it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    // Ends at the first of three things: no work left, something queued for the main thread, or
    // the time limit. With three requests in flight and one answer already queued it returns at
    // once, so the next frame can take that answer.
    while (http.active() + http.queued() + pool.pendingCount() > 0 && channel->pending() == 0 &&
           std::chrono::steady_clock::now() < limit) {
        // Waits in short slices, so that the pool's count, the queue and the limit are looked at
        // again between them.
        http.WaitForNetwork(std::chrono::microseconds(100));
    }
}

// The condition is tested before each frame and once more at the end, so one that already holds
// costs no frame, and it must bear being called repeatedly. The loop is stepped directly: the
// driver does not act and the battle's frame count stays put. At 1/30 s a frame, the default 600
// frames are 20 s of world time.
bool StandInBattleClient::StepUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) {
        world.Get<Engine::PlayerLoop>().Step();
        WaitForOffThreadWork();
    }
    return done();
}

std::string StandInBattleClient::UseSessionContent(const SessionContent& session) {
    using Ovani::Master::MasterDataManager;
    if (session.masterList.Masters.empty()) return "the session has no master list";
    // The master tables: the session's list, checked against the session's cache files and parsed
    // from them as a start-up does; a table the cache lacks or cannot give is not fetched here.
    MasterDataManager* master = MasterDataManager::Instance();
    if (!master) master = Engine::SceneObject::Create("MasterData")->AddComponent<MasterDataManager>();
    // The list source and the cache store must both be in place before ReadMasterTables, whose
    // first step asks for the list.
    master->SetListSource(std::make_shared<SessionMasterList>(session.masterList));
    master->SetCacheStore(std::make_shared<Ovani::Master::MasterFileCache>(session.masterCacheRoot));
    // With false nothing is downloaded, so a table the cache lacks ends as a text. The prefix
    // completes it: "master list could not be read" becomes "the session's master list could not
    // be read".
    if (std::string why = ReadMasterTables(*master, false); !why.empty()) return "the session's " + why;
    return UseContentServer(session.catalogueAddress, session.bundleCache);
}

std::string StandInBattleClient::DownloadMasters() {
    using Ovani::Master::MasterDataManager;
    Engine::World::Scope scope(world);
    // Resident, as the application's root scene keeps it: the scene changes into and out of the
    // battle keep the tables.
    MasterDataManager* master = MasterDataManager::Instance();
    if (!master) {
        Engine::SceneObject* holder = Engine::SceneObject::Create("MasterDataManager");
        Engine::DontDestroyOnLoad(holder);
        master = holder->AddComponent<MasterDataManager>();
    }
    return ReadMasterTables(*master, true);
}

std::string StandInBattleClient::ReadMasterTables(Ovani::Master::MasterDataManager& master, bool download) {
    auto listed = master.GetMasterDataList();
    // The order of the tests matters: the result is read only once the task has completed without
    // a fault. The same pattern guards the steps below.
    if (!StepUntil([&] { return listed.IsCompleted(); }) || listed.IsFaulted() || !listed.Result()) {
        return "master list could not be read";
    }
    auto checked = master.LoadDataBinary();
    if (!StepUntil([&] { return checked.IsCompleted(); }) || checked.IsFaulted()) return "master cache could not be read";
    // After the cache check this holds the tables that still need fetching; when it is empty the
    // download is skipped. The wait is longer here, 3000 frames or 100 s of world time, since it
    // depends on the network.
    if (download && !master.oldDataBinaries().empty()) {
        auto fetched = master.DownloadMaster();
        if (!StepUntil([&] { return fetched.IsCompleted(); }, 3000) || fetched.IsFaulted() || !fetched.Result()) {
            return "master tables could not be downloaded";
        }
    }
    auto parsed = master.DeserializeDataBinariesAsync();
    if (!StepUntil([&] { return parsed.IsCompleted(); }) || parsed.IsFaulted()) return "master cache could not be parsed";
    // Looked at again after the parse, whether or not a download ran: one table still listed is
    // enough to fail, and the first one's name is reported.
    if (!master.oldDataBinaries().empty()) {
        return "master table " + master.oldDataBinaries().front().Master.Name + " is not in the cache";
    }
    // Left to the end because the derived indices are built from the parsed tables.
    master.CreateInnterMaster();
    return std::string();
}

std::string StandInBattleClient::UseContentServer(const std::string& catalogueAddress, const std::filesystem::path& bundleCache) {
    Engine::World::Scope scope(world);
    // Bundles come over this world's HTTP client into the bundle cache.
    auto& package = Engine::AssetPackage::Current();
    package.SetTransport(std::make_shared<Engine::HttpContentTransport>(world.Get<Engine::HttpClient>()));
    // An empty path leaves the cache folder as it is, rather than pointing it at an empty one.
    if (!bundleCache.empty()) package.cache().set_folder(bundleCache);
    Ovani::RegisterSpriteAssets(world.Get<Engine::DataAssetFactories>());
    // JoinContentCatalogue opens no Scope itself and works on the current world, so it relies on
    // the one opened above.
    return JoinContentCatalogue(catalogueAddress, [this](const std::function<bool()>& done) { return StepUntil(done); });
}

std::string JoinContentCatalogue(const std::string& address, const std::function<bool(const std::function<bool()>&)>& stepUntil) {
    // The content server's catalogue beside the battle's packaged one, which keeps the keys both
    // name (the battle's own templates and tables).
    auto& package = Engine::AssetPackage::Current();
    auto* assets = Ovani::AssetSystem::AssetManager::Instance();
    // The service starts over several frames, so it is waited for before the catalogue is
    // requested.
    if (!assets || !stepUntil([&] { return assets->IsInitialized(); })) return "the battle's asset service did not start";
    Engine::AssetOperationPtr catalogue = package.LoadContentCatalogAsync(address);
    if (!stepUntil([&] { return catalogue->IsDone(); })) return "the content catalogue did not arrive";
    const auto* read = catalogue->Status() == Engine::AsyncOperationStatus::Succeeded
                           ? catalogue->Result().get<std::shared_ptr<Engine::ResourceLocationMap>>()
                           : nullptr;
    // `read` points into the operation's own result, so the shared pointer is copied out before
    // the release; the map then lives on without the operation.
    auto map = read ? *read : nullptr;
    package.Release(catalogue);
    if (!map) return "the content catalogue could not be read";
    // Drops the keys the package can already locate: if it has A and B and the server names B and
    // C, only C stays. This has to happen before the map is added, or Locate would find the map's
    // own keys too. Erasing returns the next iterator, so the loop goes on validly.
    for (auto it = map->Locations().begin(); it != map->Locations().end();) {
        it = package.Locate(it->first) ? map->Locations().erase(it) : std::next(it);
    }
    package.AddResourceLocator(map);
    assets->ResetService();
    return std::string();
}

std::string StandInBattleClient::LoadWaves(uint32_t firstWaveAsset) {
    Engine::World::Scope scope(world);
    if (!fromSession_) {
        // The replacement is stored under the start wave's id, so the quest still asks for its
        // usual wave and gets the other bytes.
        if (firstWaveAsset != 0) battle->waves->waves[battle->standIns->quest->startWaveId] = FixtureWaveAsset(firstWaveAsset);
        return std::string();
    }
    auto& data = Ovani::Battle::InGameDataManager::Instance();
    // Held by a shared pointer, so the text need not end with this call if the load is still
    // running when the frames are used up.
    auto error = std::make_shared<std::string>();
    auto loaded = data.LoadWaveItemAssets(error);
    if (!StepUntil([&] { return loaded.IsCompleted(); }, 3000)) return "the wave assets did not load";
    if (loaded.IsFaulted() || !loaded.Result()) return error->empty() ? "the wave assets could not be loaded" : *error;
    for (uint32_t id : data.QuestWaveIds()) {
        // The bytes are copied into the battle's table; an id without bytes leaves its entry
        // untouched.
        if (const auto* bytes = data.GetWaveItem(id)) battle->waves->waves[id] = *bytes;
    }
    // Comes after the quest's waves are copied, which would otherwise overwrite the replacement.
    if (firstWaveAsset != 0) {
        std::vector<uint8_t> bytes;
        // A condition that never holds with a limit of 1 makes StepUntil run exactly one frame,
        // including its short wait for off-thread work.
        if (std::string why = LoadWaveAsset(firstWaveAsset, bytes, [this] { StepUntil([] { return false; }, 1); });
            !why.empty()) {
            return why;
        }
        battle->waves->waves[data.GameStartWaveId()] = std::move(bytes);
    }
    return std::string();
}

std::string LoadWaveAsset(uint32_t enemyPositionId, std::vector<uint8_t>& bytes, const std::function<void()>& step) {
    const std::string address = Ovani::Battle::InGameDataManager::WaveAddress(enemyPositionId);
    auto handle = Ovani::AssetSystem::AssetManager::Instance()->LoadAsync<std::shared_ptr<Engine::TextAsset>>(address);
    // Gives up after 3000 steps; a handle still not done then yields no text and ends in the same
    // error as a failed load.
    for (int i = 0; i < 3000 && !handle->IsDone(); ++i) step();
    auto text = handle->IsDone() ? handle->GetResult<std::shared_ptr<Engine::TextAsset>>() : nullptr;
    // Released on success and failure alike. The text, taken beforehand, holds its own reference,
    // so its bytes can still be copied below; on failure the caller's buffer is left unchanged.
    handle->Dispose();
    if (!text) return "the wave asset " + address + " could not be loaded";
    bytes.assign(text->bytes().begin(), text->bytes().end());
    return std::string();
}

void StandInBattleClient::Load(const std::function<void()>& step) { battle->Load(step); }

void StandInBattleClient::LoadScenes(const std::function<void()>& step,
                                     std::shared_ptr<const Ovani::Api::Game::UserGameInfo> gameInfo,
                                     uint32_t firstWaveAsset, std::function<void()> onProgress) {
    Ovani::Battle::BattleSetup::SceneLoad load;
    load.gameInfo = std::move(gameInfo);
    load.onProgress = std::move(onProgress);
    if (firstWaveAsset != 0) {
        // Set only for a replacement, so the load can tell that the quest's own first wave is to
        // be used. The asset id is captured by value, since the function runs later, when the load
        // asks for it.
        load.firstWave = [this, firstWaveAsset] {
            std::vector<uint8_t> bytes;
            const std::string why =
                Do([&] { return LoadWaveAsset(firstWaveAsset, bytes, [this] { StepUntil([] { return false; }, 1); }); });
            // The load expects bytes back, so the error text becomes an exception here, in keeping
            // with how LoadScenes reports its failures.
            if (!why.empty()) throw std::runtime_error(why);
            return bytes;
        };
    }
    // The wave assets come from the content server while the scenes load: its answers are
    // waited for as the session's frames wait, so the load's bound on frames does not race them.
    battle->LoadScenes(
        [&] {
            // The caller's step moves its worlds first; the wait after it concerns this world's
            // requests and the thread pool.
            step();
            Do([&] { WaitForOffThreadWork(); });
        },
        std::move(load));
}

void StandInBattleClient::StartDriver(BattleScript script, std::function<void(const BattleStateChange&)> onStateChange) {
    driver = std::make_unique<BattleDriver>(world, std::move(script));
    // Attached before the first Observe, so the callback is in place from the driver's first look
    // at the battle.
    driver->onStateChange = std::move(onStateChange);
    driver->Observe(frame);
}

// The driver acts, the loop runs, then the count rises, so Observe gets the number of the frame
// just finished: 0 from StartDriver on a new client, then 1 after the first Step. Without a driver
// the world simply moves on.
void StandInBattleClient::Step() {
    if (driver) driver->BeforeFrame();
    world.Get<Engine::PlayerLoop>().Step();
    ++frame;
    if (driver) driver->Observe(frame);
}

// Needs a battle whose director exists, so not before loading nor after EndBattle.
Ovani::GameManager& StandInBattleClient::director() const { return *battle->director; }

}  // namespace OvaniClient
