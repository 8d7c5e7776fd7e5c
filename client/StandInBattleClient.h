#pragma once
// One client world with the fixture quest's battle on the battle's stand-ins (the battle tests'
// set-up, as the benchmark builds it): a fixed frame of 1/30 s, the device's save in the
// battle's own fresh device folder, the quest's waves, the finish and retire requests answered
// inside the world (these worlds have no game API pipeline), and, once the battle has loaded, the scripted
// driver that plays this client's turns. The solo run plays one; the room run one per member.
//
// The quest's master rows and waves come one of two roads, chosen in one place (the
// constructor): a battle of the main job reads what its session downloaded (the session's cached
// master tables; the wave assets through the content server's catalogue into the session's
// bundle cache), every other battle the fixture folders (FixtureQuestData.h). The battle itself
// is the shipping set-up (battle/setup/BattleSetup.h): the main job's battle loads through the
// battle's own scenes (LoadScenes); so do the room run's clients, once they have entered the
// battle's root scene by the room's scene change (EnterBattle, then LoadScenes with the room's
// game info), their waves through the content server's catalogue (UseContentServer).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BattleDriver.h"
#include "data/master/MasterFile.h"
#include "engine/core/World.h"

namespace Ovani::Api::Game {
struct UserGameInfo;
}

namespace Ovani {
class GameManager;
}
namespace Ovani::Battle {
class BattleSetup;
}
namespace Ovani::Master {
class MasterDataManager;
}

namespace OvaniClient {

// What a battle reads from its session in place of the fixture folders.
struct SessionContent {
    // The master list the session was answered, and the folder its tables are cached under.
    Ovani::Master::MasterListReply masterList;
    std::string masterCacheRoot;
    // The content server's catalogue, and the session's cache of downloaded bundles.
    std::string catalogueAddress;
    std::filesystem::path bundleCache;

    // Read from the session's world, once its start-up downloads are done.
    static SessionContent Of(Engine::World& session);
};

// The bytes of a wave asset (an EnemyPositionId) through the current world's asset service,
// `step` advancing the world while it loads. Returns why they could not be had ("" when they were).
std::string LoadWaveAsset(uint32_t enemyPositionId, std::vector<uint8_t>& bytes, const std::function<void()>& step);

// Joins the content server's catalogue at `address` to the current world's packaged content (a
// key both name stays the packaged one's), `stepUntil` stepping the world until its condition
// holds (false: it did not in time). Returns why it could not ("" when it did).
std::string JoinContentCatalogue(const std::string& address, const std::function<bool(const std::function<bool()>&)>& stepUntil);

// Why a battle that has started can go no further (a later wave's pools did not come), "" while
// it goes on. The solo run and each room client stop there and take the player out with it
// (LeaveFailedBattle: the error dialog, then the out-game).
std::string BattleCannotGoOn(const Ovani::Battle::BattleSetup& battle);

class StandInBattleClient {
public:
    // `beforeBattle` runs with the world current before the battle is set up: the room run
    // provides its room's ports there. With `session` the quest's master rows and waves are the
    // session's downloads (`dataError` says why they could not be read), else the fixtures':
    // those of quest `questId`, the fixture quest or a gallery quest. With `inEnteredScene` the
    // battle is not set up here: the world is a client's with its own device folder, save and
    // asset service, which enters the battle's root scene by its own scene change and then sets
    // the battle up in it (EnterBattle), as a room's client does once the room's game starts; its
    // master rows are its own download's (DownloadMasters) and the rest comes through its scenes'
    // load (LoadScenes).
    explicit StandInBattleClient(const std::function<void(Engine::World&)>& beforeBattle = {},
                                 const SessionContent* session = nullptr, uint32_t questId = 903,
                                 bool inEnteredScene = false);
    ~StandInBattleClient();
    StandInBattleClient(const StandInBattleClient&) = delete;
    StandInBattleClient& operator=(const StandInBattleClient&) = delete;

    template <class F>
    decltype(auto) Do(F&& fn) {
        Engine::World::Scope scope(world);
        return fn();
    }

    // The bytes of the quest's waves, once the quest data is set up from the game info: with the
    // session's content, loaded as the battle's loading loads them (through the asset service,
    // which fetches the quest's bundle from the content server when the cache lacks it); the
    // fixtures' are in place already. `firstWaveAsset` (an EnemyPositionId, 0: none) stands in for
    // the first wave's own, by the same road. Returns why they could not be had ("" when they were).
    std::string LoadWaves(uint32_t firstWaveAsset = 0);

    // Joins the content server's catalogue at `catalogueAddress` to this world's packaged content,
    // its bundles fetched over this world's HTTP client into `bundleCache` (empty: the world's own
    // cache folder), as a session's start-up does. Returns why it could not ("" when it did).
    std::string UseContentServer(const std::string& catalogueAddress, const std::filesystem::path& bundleCache = {});

    // The master tables as a client's start-up has them: the list from the game API (this world's
    // request pipeline), each table the device's cache lacks downloaded from the master server the
    // list names, the cached ones parsed, on a resident object that the scene changes keep.
    // Returns why they could not be had ("" when they were).
    std::string DownloadMasters();

    // Loads the battle, `step` advancing every world that must move together; throws with the
    // reason when a step of the set-up fails.
    void Load(const std::function<void()>& step);
    // Loads the battle as its scenes do: the battle's root scene sets the quest data up from
    // `gameInfo` (the game the session's game API answered), loads the waves, the card resources,
    // the background, the battle scene and the pools; the battle scene the battle screen, the
    // camera, the director and the enemy formation manager from their templates. The four load
    // progress values are this world's CommonObject's; `onProgress` hears each change the scenes
    // make. `firstWaveAsset` as for LoadWaves. Throws with the reason when a step fails.
    void LoadScenes(const std::function<void()>& step, std::shared_ptr<const Ovani::Api::Game::UserGameInfo> gameInfo,
                    uint32_t firstWaveAsset = 0, std::function<void()> onProgress = {});
    // The driver, from the loaded battle on; it records the state the battle is in, and
    // `onStateChange` hears each change from that one on.
    void StartDriver(BattleScript script, std::function<void(const BattleStateChange&)> onStateChange = {});
    // One frame, the driver acting before it.
    void Step();
    Ovani::GameManager& director() const;
    // Ends the driver and the battle (the world's other services stay).
    void EndBattle();
    // For a client that entered the battle's root scene itself (`inEnteredScene`): sets the
    // battle up in the scene just entered, ready to LoadScenes. A battle still there (a scene change
    // has taken its objects) is dropped first; the finish and retire counts go on.
    void EnterBattle();

    Engine::World world;
    std::unique_ptr<Ovani::Battle::BattleSetup> battle;
    std::unique_ptr<BattleDriver> driver;
    long long frame = 0;
    // Why the session's master rows or asset catalogue could not be read ("" when they were).
    std::string dataError;
    // The finish request's players (none sent: empty).
    std::vector<std::string> finishPlayerIds;
    int finishRequests = 0;
    // Retire requests of a lost battle, answered inside the world as the finish is.
    int retireRequests = 0;

private:
    // The battle's set-up: the stand-ins, the device's save in the battle's fresh device folder,
    // the quest (the fixture folders' rows, or their stand-ins beside the session's content).
    void SetUpBattle();
    std::string UseSessionContent(const SessionContent& session);
    // The load cycle on `master` once its list source and cache are set: the list, the cache's
    // check, with `download` the tables the cache lacks, the parse and the derived indices.
    // Returns why it stopped, as "<what> could not ...", "" when it did not.
    std::string ReadMasterTables(Ovani::Master::MasterDataManager& master, bool download);
    // Waits briefly for the work off the main thread (the content server's answers, the cache's
    // parse) while none of it has come back to this world.
    void WaitForOffThreadWork();
    // Steps this world until `done` holds, at most `frames` frames; true when it held.
    bool StepUntil(const std::function<bool()>& done, int frames = 600);
    bool fromSession_ = false;
    bool inEnteredScene_ = false;
    uint32_t questId_ = 903;
};

}  // namespace OvaniClient
