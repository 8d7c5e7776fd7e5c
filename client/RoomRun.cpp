#include "RoomRun.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "BattleDriver.h"
#include "EmbeddedStandIns.h"
#include "FixtureQuestData.h"
#include "GalleryQuestData.h"
#include "GalleryQuests.h"
#include "GalleryScript.h"
#include "PortReport.h"
#include "RoomGames.h"
#include "RoomLobby.h"
#include "StandInBattleClient.h"
#include "app/AppSoundManager.h"
#include "app/boot/BootWiring.h"
#include "app/boot/RoomAppPorts.h"
#include "app/boot/RootSceneBuilder.h"
#include "app/download/DownloadManager.h"
#include "app/scene/SceneID.h"
#include "app/scene/TransitionManager.h"
#include "app/sound/SoundAssetManager.h"
#include "app/system/SystemUiTemplates.h"
#include "app/system/dialog/SystemDialogController.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "app/ui/UICommonButton.h"
#include "assets/assetsystem/AssetManager.h"
#include "battle/flow/BattleDigest.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/flow/GameStatesContinue.h"
#include "battle/setup/BattleCardAssetsProvider.h"
#include "battle/setup/BattleSetup.h"
#include "battle/standin/BattleStandIns.h"
#include "battle/ui/InGameUIStampListController.h"
#include "data/master/MasterDataManager.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/Catalogue.h"
#include "engine/core/Debug.h"
#include "engine/core/Guid.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/ThreadPool.h"
#include "engine/net/WebSocket.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/UiDriver.h"
#include "net/api/game/GameRequests.h"
#include "net/ports/AppPorts.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"
#include "pipeline/URLSetting.h"
#include "serialization/MsgPackReader.h"

namespace OvaniClient {

namespace {

// The fixture quest's room.
constexpr const char* kRoomId = "room-run";
// The real-time fixtures' users, in seat order.
constexpr const char* kUsers[4][3] = {
    {"tokA", "uA", "Alice"}, {"tokB", "uB", "Bob"}, {"tokC", "uC", "Carol"}, {"tok+D/=", "uD", "Dave"}};
// How long a client that goes waits at most for its save under way to come back.
constexpr int kSaveSettleSeconds = 10;

// The seat's player as the game API's sign-in would have left it in the user data, which the
// room reads as any signed-in client's (its id, name, token and selected deck), and the real-time
// server's address as the entry point registers it in the URL settings.
void SignInSeat(int index, const std::string& realtimeUrl) {
    auto& user = Ovani::Utility::UserDataManager::Instance();
    Ovani::Utility::UserAccount account;
    account.Id = kUsers[index][1];
    account.Name = kUsers[index][2];
    user.SetUserAccount(account);
    user.token = kUsers[index][0];
    Ovani::Utility::UserDeckInfo deck;
    deck.UserId = account.Id;
    deck.UserDeckId = "deck-" + account.Id + "-1";
    deck.DeckIndex = 0;
    user.SetUserDecks({deck});
    user.SetSelectDeckIndex(0);
    Ovani::Network::URLSetting::Current().RegisterSocketEndpoint(realtimeUrl);
}

// The seat's player has signed up: its save, loaded from the seat's device folder, holds its user
// code, so the battle's root scene loads the game's battle, not the tutorial's.
void SignedUpSeat(int index) {
    Ovani::Utility::UserDataManager::Instance().SavedData().UserCode = 120000001u + static_cast<uint64_t>(index);
}

// The seat's sound as the boot starts the application's: the sound manager over its cue
// controller and the packaged built-in cue sheet, so that the battle's named cues and those the
// other members' events ask for through the room play, and are counted, as in a session. The
// sheet loads while the lobby waits; a seat's device folder is its battle's.
void StartSeatSound(Engine::World& world) {
    Ovani::Boot::RootSceneOptions options;
    options.soundStreamingAssets = std::filesystem::path(OVANI_FIXTURES_DIR) / "sound/packaged";
    Ovani::Boot::BuildAppSound(world.Get<Engine::SceneManager>().GetActiveScene(), options);
    Ovani::AppSoundManager::Initialize();
    if (auto* assets = Framework::Sound::SoundAssetManager::Instance()) assets->Initialize(false);
}

// The seat's system dialogs as the root scene has them: the dialog templates of the client's
// packaged content (the seat's own, beside which the battle's joins), and the dialog manager over
// which the room's dialogs (SystemRoomDialogs, installed with the application's room ports) and
// the battle's error dialog open. Made once the seat's asset service has read its catalogue.
class SeatDialogs {
public:
    // Frames a dialog stays up, once it has opened, before the player taps its OK.
    static constexpr int kReadFrames = 15;
    // What the player read, in order, for the closing line.
    std::vector<std::string> messages;

    // One frame of the player in the seat's world (current): starts the dialogs once the asset
    // service is ready, then reads each dialog that has opened and taps its OK after a moment.
    void Step(Engine::World& world) {
        if (!started_) {
            Start(world);
            return;
        }
        // Every dialog of the seat opens through its dialog manager, which counts those shown:
        // with none shown and none being read there is nothing to look for, and the search
        // through every object of the seat's scenes is not made (it cost more than the seat's
        // battle frame).
        const auto* manager = Ovani::SystemDialogManager::Instance();
        if (!reading_ && manager && manager->showDialogCount() == 0) return;
        for (auto* dialog : Engine::SceneObject::FindObjectsOfType<Ovani::SystemOneButtonDialogController>()) {
            if (!dialog->IsShow() || !dialog->canvasGroup || !dialog->canvasGroup->blocksRaycasts()) continue;
            if (reading_ != dialog) {
                reading_ = dialog;
                frames_ = kReadFrames;
                messages.push_back(dialog->messageText ? dialog->messageText->text() : "");
            }
            if (--frames_ > 0) return;
            reading_ = nullptr;
            Engine::SceneObject* ok = dialog->okButton ? dialog->okButton->sceneObject() : nullptr;
            if (auto tapped = ui_->Tap(ok); !tapped) {
                Engine::Debug::LogError("RoomRun: the dialog's OK could not be tapped: " + tapped.reason);
            }
            return;
        }
        reading_ = nullptr;
    }

private:
    void Start(Engine::World& world) {
        auto* assets = Ovani::AssetSystem::AssetManager::Instance();
        if (!assets || !assets->IsInitialized()) return;
        started_ = true;
        Ovani::SystemUiTemplates::Register(Engine::Templates::Current());
        Ovani::SystemUiTemplates::CreateSystemDialogManager(world.Get<Engine::SceneManager>().GetActiveScene());
        ui_ = std::make_unique<Engine::UiDriver>(world);
    }
    bool started_ = false;
    std::unique_ptr<Engine::UiDriver> ui_;
    const Ovani::SystemOneButtonDialogController* reading_ = nullptr;
    int frames_ = 0;
};

// What a seat's scene changes came to, as its scene manager saw them: the application's scene
// switcher (TransitionManager, which the room's scene change goes through) enters the battle's
// root scene when the room's game starts and again when a lost room's restart is answered, and
// the out-game when a battle that cannot go on is left.
struct SeatScenes {
    int battleEntries = 0;  // the battle's root scene entered
    bool outGame = false;   // the out-game entered
};

// The seat's world as the application's root scene leaves a client's: its own device folder with
// its save, the client's packaged content under its asset service, the scene switcher with the
// room connection and the battle's card services that it drives, and the two scenes a room's
// client changes to, the battle's root scene (in which the run sets the seat's battle up once it
// is entered) and the out-game (which this seat has no screens of: the run ends the seat's part
// there). Returns the seat's device folder.
std::filesystem::path SetUpSeatWorld(Engine::World& world, SeatScenes& seen) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovani-seat-XXXXXX").string();
    Ovani::Battle::RequireSetUp(mkdtemp(pattern.data()) != nullptr, "the seat's device folder is made");
    world.Get<Engine::ApplicationState>().SetRoot(pattern);
    world.Get<Engine::AssetPackage>().SetPackagedCatalogue(std::filesystem::path(OVANI_FIXTURES_DIR) /
                                                           "client/packaged/catalog.json");
    Ovani::Utility::FileUtil::Initialize();
    Ovani::Utility::SaveDataManager::Instance().Initialize(Ovani::Utility::UserDataManager::Instance().SavedData());
    Ovani::Utility::SaveDataManager::Instance().Load();
    auto& scenes = world.Get<Engine::SceneManager>();
    Engine::SceneObject* assets = Engine::SceneObject::Create("AssetManager");
    assets->AddComponent<Ovani::AssetSystem::AssetManager>();
    Engine::DontDestroyOnLoad(assets);
    Ovani::TransitionManager::Create(scenes.GetActiveScene());
    Ovani::InstallRoomConnection(world);
    Ovani::Battle::InstallBattleCardAssets(world);
    scenes.RegisterScene(std::string(Ovani::SceneName(Ovani::SceneID::GameSceneRoot)), [](Engine::Scene&) {});
    scenes.RegisterScene(std::string(Ovani::SceneName(Ovani::SceneID::OutGameUIScene)), [](Engine::Scene&) {});
    scenes.AddActiveSceneChanged([&seen](Engine::Scene*, Engine::Scene& next) {
        if (next.name() == Ovani::SceneName(Ovani::SceneID::GameSceneRoot)) ++seen.battleEntries;
        if (next.name() == Ovani::SceneName(Ovani::SceneID::OutGameUIScene)) seen.outGame = true;
    });
    return pattern;
}

// A scene change of the seat has been accepted and not yet ended: the battle it leaves is being
// taken down, and nothing may step its driver any more.
bool SeatChangingScene(Engine::World& world) {
    Engine::World::Scope scope(world);
    const auto* transitions = Ovani::TransitionManager::Instance();
    return transitions && transitions->During();
}

// The seats' device folders as their worlds go: each is removed on a thread of its own while the
// next seat's world goes. A folder's files go one system call each, and the seats' folders
// removed one after the other on the main thread held the run's end longer than the seats'
// worlds took to go. Every removal has ended once the sweeper has gone.
class FolderSweeper {
public:
    FolderSweeper() = default;
    FolderSweeper(const FolderSweeper&) = delete;
    FolderSweeper& operator=(const FolderSweeper&) = delete;
    ~FolderSweeper() {
        for (std::thread& t : removals_) t.join();
    }
    void Remove(std::filesystem::path folder) {
        const auto remove = [](const std::filesystem::path& f) {
            std::error_code ec;
            std::filesystem::remove_all(f, ec);
        };
        try {
            removals_.emplace_back(remove, folder);
        } catch (...) {
            remove(folder);  // no thread to be had: removed here, as before
        }
    }

private:
    std::vector<std::thread> removals_;
};

// One client: its world with the fixture quest's battle on the stand-ins, the room's ports
// (provided before the battle is set up) and its digests of the room's barriers.
struct RunClient {
    RunClient(int index, const std::string& apiUrl, const std::string& realtimeUrl, const std::string& caFile,
              uint32_t questId, FolderSweeper& sweeper)
        : index(index), deviceFolder{{}, &sweeper}, client([&](Engine::World& w) {
              // The application's wiring: the game API's request pipeline (the seat's master
              // download asks it for the master list), its clock and dialogs, the content road.
              Ovani::Boot::WireServices(w, {apiUrl, caFile});
              SignInSeat(index, realtimeUrl);
              deviceFolder.path = SetUpSeatWorld(w, scenes);
              SignedUpSeat(index);
              // The application's own for the rest: the scene change, the attribution event and
              // the room's facts.
              Ovani::InstallRoomAppPorts(w);
              // The run is a reproducible one: the guids each seat gives the objects it makes come
              // from a source seeded by the seat, so two runs of the room (in one process or in
              // four, relays prompt or late) can be compared digest by digest.
              w.Get<Engine::GuidSource>().Seed(static_cast<uint64_t>(index) + 1);
              room = &Ovani::AppNetworkManager::Of(w);
              room->socketManager().SetTrustedCaFile(caFile);
              ears.Listen(*room);
          }, nullptr, questId, true) {
        client.Do([&] {
            StartSeatSound(client.world);
            // A lost battle's way out, once its game-over has shown, waits until every member's
            // battle has ended (a member leaving the room any earlier would be a lost room to the
            // others, who may not have reached their game-over yet); the run then takes it through
            // the application's scene switcher.
            client.world.Get<Ovani::BattleFlowServices>().transitionOutGame = [this] { outAfterEnd = true; };
            auto& recorder = Ovani::Battle::BattleDigestRecorder::Install(client.world);
            recorder.onDigest = [this](const Ovani::Battle::BattleDigest& d) {
                RoomDigestLine line{this->index, userId, d.index, d.barrier, d.hex, d.state, client.frame};
                digests.push_back(line);
                if (print) print(line);
            };
        });
    }
    ~RunClient() {
        Engine::World::Scope scope(client.world);
        client.driver.reset();
        room->Disconnect();
        client.EndBattle();
        SettleSave();
        client.world.Reset<Ovani::AppNetworkManager>();
    }
    // The save manager's end waits only for the write in hand; a save asked for while it ran is
    // served by a follow-up write that starts on this main thread, so the queue is run until
    // every save has landed: the seat's newest user data is on disk before its world goes.
    void SettleSave() {
        auto& save = Ovani::Utility::SaveDataManager::Instance();
        const auto& queue = client.world.Get<Engine::MainThreadQueue>().channel();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kSaveSettleSeconds);
        while (save.IsSaving() && std::chrono::steady_clock::now() < until) {
            if (queue->Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    template <class F>
    decltype(auto) Do(F&& fn) {
        return client.Do(std::forward<F>(fn));
    }
    void Step() { client.Step(); }
    // The game the room announced, as the seat's user data saved it.
    std::string GameId() {
        return Do([] { return Ovani::Utility::UserDataManager::Instance().GameID(); });
    }

    int index;
    std::string userId = kUsers[index][1];
    // What the client heard of the room screen's traffic, and all of it as the game started.
    LobbyEars ears;
    LobbyHeard lobbyHeard;
    SeatDialogs dialogs;
    Ovani::AppNetworkManager* room = nullptr;
    SeatScenes scenes;
    // The seat's device folder goes once its world has (a member before the world's).
    struct DeviceFolder {
        std::filesystem::path path;
        FolderSweeper* sweeper = nullptr;
        ~DeviceFolder() {
            if (!path.empty()) sweeper->Remove(std::move(path));
        }
    } deviceFolder;
    StandInBattleClient client;
    std::vector<RoomDigestLine> digests;
    std::function<void(const RoomDigestLine&)> print;
    // The lost room's restarts taken up, and whether the battle now runs solo.
    int restarts = 0;
    bool solo = false;
    // Why the battle could not go on, once the client is taken out with it (the error dialog);
    // `left` once its player answered it and the client went to the out-game, its battle ended
    // (`outcome`: the battle as it was then).
    std::string leaving;
    bool left = false;
    // The battle had ended (won or lost) when the client went on to the out-game, as a lost
    // battle does once its game-over has shown: its battle is over as `outcome` has it.
    bool overAndOut = false;
    // The battle ended and asked for its way out to the out-game, still to be taken.
    bool outAfterEnd = false;
    RoomClientOutcome outcome;
};

// The client's battle as it stands (or stood, for a client that left it).
RoomClientOutcome OutcomeOf(RunClient& c) {
    if (c.left || c.overAndOut) return c.outcome;
    const Ovani::GameManager& director = c.client.director();
    RoomClientOutcome outcome;
    outcome.user = c.userId;
    outcome.state = Ovani::GameStateName(director.CurrentState());
    outcome.score = director.deckHp->Score();
    outcome.shots = c.client.driver->shots();
    outcome.finishPlayerIds = c.client.finishPlayerIds;
    outcome.retireRequests = c.client.retireRequests;
    outcome.dialogs = static_cast<int>(c.dialogs.messages.size());
    outcome.solo = c.solo;
    outcome.finishRequests = c.client.finishRequests;
    outcome.lobby = c.lobbyHeard;
    if (auto* battle = c.client.battle.get(); battle && battle->standIns) {
        const auto& calls = battle->standIns->ui->calls;
        outcome.stamps = static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("CreatePopupStamp(", 0) == 0;
        }));
    }
    for (const BattleStateChange& change : c.client.driver->trace()) {
        outcome.states.emplace_back(Ovani::GameStateName(change.state));
    }
    return outcome;
}

// A client whose battle cannot go on is taken out the one way a battle that cannot go on is
// left (the error dialog, which its player reads and answers); once the answer has taken it to
// the out-game and out of the room, its battle ends and the others play on without it.
void LeaveIfCannotGoOn(RunClient& c) {
    if (c.left || !c.client.battle) return;
    if (c.overAndOut) {
        if (c.scenes.outGame) c.client.EndBattle();
        return;
    }
    if (c.leaving.empty()) {
        if (!c.client.driver) return;
        c.leaving = BattleCannotGoOn(*c.client.battle);
        if (!c.leaving.empty()) c.Do([&] { Ovani::Battle::LeaveFailedBattle(c.leaving); });
        return;
    }
    if (!c.scenes.outGame) return;
    c.outcome.left = c.leaving;
    c.left = true;
    c.client.EndBattle();
}

// Once a scene change of the client has been accepted, its battle is being taken down with the
// scene it leaves: the driver stops at once, the battle kept as it stood (a client leaving for
// the out-game ends with it), and the battle is set up again, or ended, once the change has landed.
void StopAtSceneChange(RunClient& c) {
    if (!c.client.driver || !SeatChangingScene(c.client.world)) return;
    c.outcome = OutcomeOf(c);
    if (c.leaving.empty() && c.client.driver->IsOver()) c.overAndOut = true;
    c.client.driver.reset();
}

// A game info data item (MessagePack) as the game API answers it; null when it holds no game.
std::shared_ptr<const Ovani::Api::Game::UserGameInfo> DecodeGameInfo(const std::optional<std::vector<uint8_t>>& data) {
    if (!data) return nullptr;
    Ovani::Api::Game::GameInfoResponse reply;
    try {
        Framework::MsgPackReader reader(*data);
        reply.Unpack(reader);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!reply.UserGameInfo || !reply.UserGameInfo->GameInfo) return nullptr;
    return reply.UserGameInfo;
}

// The game info of a room's game as the game API's stand-in answers it: the fixture's, with the
// room's players and their cards in the game's slot order, and a gallery quest's own deck.
std::optional<std::vector<uint8_t>> GameInfoDataOf(OvaniTest::EmbeddedStandIns& standIns, const OvaniTest::RealtimeGame& game) {
    auto data = OvaniTest::RoomGameInfo(game, standIns.api().FixtureData("/game/game_info"));
    if (data && IsGalleryQuest(game.questId)) data = OvaniTest::WithQuest(*data, game.questId, OvaniTest::LoadGalleryQuests());
    return data;
}
// The same game info, decoded; null when it holds no game.
std::shared_ptr<const Ovani::Api::Game::UserGameInfo> GameInfoOf(OvaniTest::EmbeddedStandIns& standIns,
                                                                 const OvaniTest::RealtimeGame& game) {
    return DecodeGameInfo(GameInfoDataOf(standIns, game));
}

// The room's game info as the game API's stand-in beside the clients answers it.
std::shared_ptr<const Ovani::Api::Game::UserGameInfo> RoomGameInfoOf(OvaniTest::EmbeddedStandIns& standIns,
                                                                     const std::string& gameId) {
    const auto game = standIns.realtime().Game(gameId);
    if (!game) return nullptr;
    return GameInfoOf(standIns, *game);
}

// The room's game info as a client in a process of its own knows it without the game API's
// stand-in beside it: the stand-in's game info with the card slots' owners as the room announced
// them when the game started (its members and deck order then). Not the room's order as it is
// now: the server deals that afresh when a member leaves, and a client that heard of a departure
// before it read the order would play other slots than the rest of the room.
std::shared_ptr<const Ovani::Api::Game::UserGameInfo> RoomGameInfoOf(OvaniTest::EmbeddedStandIns& standIns,
                                                                     const Ovani::AppNetworkManager& room,
                                                                     const std::string& gameId, uint32_t questId) {
    OvaniTest::RealtimeGame game;
    game.gameId = gameId;
    game.questId = questId;
    for (const auto& owner : room.GameStartSlots()) {
        auto seat = std::find_if(game.seats.begin(), game.seats.end(), [&](const auto& s) { return s.userId == owner.UserId; });
        if (seat == game.seats.end()) {
            OvaniTest::RealtimeGame::Seat added;
            added.seat = static_cast<int32_t>(game.seats.size());
            added.userId = owner.UserId;
            added.name = owner.UserName;
            game.seats.push_back(std::move(added));
            seat = std::prev(game.seats.end());
        }
        game.deckOrder.push_back(static_cast<uint32_t>(seat->seat));
    }
    if (game.deckOrder.empty()) return nullptr;
    auto data = GameInfoDataOf(standIns, game);
    // The seat's own game API stand-in stands for the game API the room shares, which knows the
    // game: from now on it answers the game's info as the room announced it, so that a solo
    // restart's own request reads the same game as the room's start did.
    if (data) {
        standIns.api().SetEffect("/game/game_info",
                                 [data](const OvaniTest::ServerRequest&) -> std::optional<std::vector<uint8_t>> { return data; });
    }
    return DecodeGameInfo(data);
}

// The quest schedule a seat's sign-in reads from the game API (its stand-in's answer, with the
// gallery quests), in which the room's quest is found.
std::optional<Ovani::Master::QuestDailyScheduleResponse> SeatQuestSchedule(OvaniTest::EmbeddedStandIns& standIns) {
    const std::vector<uint8_t> data = standIns.api().FixtureData("/quest/daily_schedule");
    Ovani::Master::QuestDailyScheduleResponse reply;
    try {
        Framework::MsgPackReader reader(data);
        reply.Unpack(reader);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return reply;
}

// The seat's user data as its sign-in leaves it: the quest schedule it read, in which the battle's
// root scene finds the game's quest.
void ApplySeatSchedule(RunClient& c, const Ovani::Master::QuestDailyScheduleResponse& schedule) {
    c.Do([&] { Ovani::Utility::UserDataManager::Instance().ApplyQuestDailySchedule(schedule); });
}

// How long a seat holds at its --hold-at barrier: long enough for the harm to be done to it (its
// process killed, its connection dropped), and short enough to play on after a harm done elsewhere.
constexpr int kHoldSeconds = 5;

// The client is among the members that have arrived at a barrier.
bool IsAmong(const Ovani::AppNetworkManager& room, const std::vector<std::string>& arrived) {
    return std::find(arrived.begin(), arrived.end(), room.selfPlayer().UserId) != arrived.end();
}

// The client has arrived at the open barrier `name` and waits there.
bool ArrivedAt(const Ovani::AppNetworkManager& room, const std::string& name) {
    const auto& open = room.waitingStates();
    const auto it = open.find(name);
    return it != open.end() && IsAmong(room, it->second);
}

// The client waits for the sockets: it has arrived at a barrier, and none it is at has been
// reached by every member. An arrival still on its way is the one thing that moves such a client
// on. A complete barrier needs the clients' frames instead: the client's next frame passes it, or
// what it waits for beyond the arrivals (the turn player's event, a reply) comes only after some
// client's frames, so pausing there was found to wait for nothing. So does a barrier that waits
// only for the place of a departure still queued: the client's own frames reach it.
bool WaitsForTraffic(const RunClient& c) {
    const Ovani::AppNetworkManager& room = *c.room;
    bool arrived = false;
    for (const auto& [name, members] : room.waitingStates()) {
        if (!IsAmong(room, members)) continue;
        if (room.HasEveryRemainingMemberArrived(name)) return false;
        arrived = true;
    }
    return arrived;
}

// The client's own request at its battle's end has gone out and been answered: a won battle's
// finish, a lost one's retire (which the battle does not wait for).
bool EndRequestDone(RunClient& c) {
    // A battle's request is sent as it ends, before any way out of its scene.
    if (c.left || c.overAndOut) return true;
    const Ovani::GameManager& director = c.client.director();
    if (c.client.driver->IsWon()) return c.client.finishRequests > 0;
    auto* gameover = dynamic_cast<const Ovani::GameStateGameover*>(
        &director.gameStateController->GetGameState(Ovani::GameStateID::Gameover));
    return !gameover || gameover->isRetireEnded();
}

}  // namespace

std::string CompareRoomDigests(const std::vector<std::vector<RoomDigestLine>>& perClient, size_t* common) {
    size_t shortest = perClient.empty() ? 0 : perClient.front().size();
    for (const auto& d : perClient) shortest = std::min(shortest, d.size());
    if (common) *common = shortest;
    for (size_t k = 0; k < shortest; ++k) {
        const RoomDigestLine& first = perClient.front()[k];
        for (size_t i = 1; i < perClient.size(); ++i) {
            const RoomDigestLine& other = perClient[i][k];
            if (other.barrier != first.barrier) {
                return "barrier " + std::to_string(k) + ": " + first.user + " passed " + first.barrier + ", " + other.user +
                       " passed " + other.barrier;
            }
            if (other.hex != first.hex) {
                return "barrier " + std::to_string(k) + " (" + first.barrier + "): " + first.user + " holds " + first.state +
                       "; " + other.user + " holds " + other.state;
            }
        }
    }
    return "";
}

RoomRunResult RunRoom(const RoomRunOptions& options, const std::function<void(const RoomDigestLine&)>& print) {
    RoomRunResult result;
    const bool oneSeat = options.seat >= 0;
    const size_t members = size_t(std::clamp(options.clients, 1, 4));
    // Made before the stand-ins, so that the seats' folder removals end last, after the stand-ins
    // too have gone.
    FolderSweeper sweeper;
    // The stand-in servers: the game API's answers the seats' sign-in and game info read, the
    // content server their battles' wave assets come from, and, for clients sharing this
    // process, the real-time server of their room. A seat of its own process plays in the room
    // at `realtimeUrl` and leaves the set's real-time server idle.
    std::optional<OvaniTest::EmbeddedStandIns> standIns;
    standIns.emplace(std::string(Ovani::Master::MasterSettings::DefaultDownloadKey()));
    // Nothing in this run reads the real-time server's frame log, and writing every relayed
    // message out as JSON costs the server more than relaying it.
    standIns->realtime().SetFrameLogging(false);
    std::vector<std::unique_ptr<RunClient>> clients;
    for (int i = 0; i < int(members); ++i) {
        if (oneSeat && i != options.seat) continue;
        clients.push_back(std::make_unique<RunClient>(i, standIns->apiBaseUrl(),
                                                      oneSeat ? options.realtimeUrl : standIns->realtimeUrl(), options.caFile,
                                                      options.questId, sweeper));
        clients.back()->print = print;
    }
    if (clients.empty()) {
        result.reason = "no seat " + std::to_string(options.seat) + " in a room of " + std::to_string(members);
        return result;
    }
    auto lobby = [&](const std::string& step) {
        if (options.lobby) options.lobby(step);
    };
    // The lobby's waits: the other processes of a room start one after the other, so a seat's
    // client may wait much longer for them than clients sharing one process wait for each other.
    const long long lobbyRounds = oneSeat ? 200000 : 10000;
    // Frames of the battle, from the start of its load; the lobby's frames before it do not
    // count against maxFrames (they wait on the sockets, bounded by their own count).
    long long frames = 0;
    bool inBattle = false;
    // Every client steps one frame per round; the sockets' answers and the loads' work off the
    // main thread come on the wall clock, so each round gives them a moment: a fixed pause, or
    // with `pauseOnlyToWait` (in one process, once the battles load) a pause only while one of
    // them is on its way.
    bool held = false;
    bool loading = true;
    auto pause = [&] {
        if (options.roundPauseMicros <= 0) return;
        const std::chrono::microseconds limit(options.roundPauseMicros);
        if (!options.pauseOnlyToWait || !inBattle || oneSeat) {
            std::this_thread::sleep_for(limit);
            return;
        }
        if (loading) {
            const auto& pool = Engine::ThreadPool::Shared();
            const auto until = std::chrono::steady_clock::now() + limit;
            const auto handedBack = [&] {
                return std::any_of(clients.begin(), clients.end(), [](const auto& c) {
                    return c->client.world.template Get<Engine::MainThreadQueue>().pending() > 0;
                });
            };
            while (pool.pendingCount() > 0 && !handedBack() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(limit / 8);
            }
            return;
        }
        RunClient* waiting = nullptr;
        bool everyWaits = true;
        std::vector<Engine::World*> live;
        for (auto& c : clients) {
            if (c->left || c->overAndOut || (c->client.driver && c->client.driver->IsOver())) continue;
            everyWaits = everyWaits && WaitsForTraffic(*c);
            waiting = c.get();
            if (options.onRoundPause) live.push_back(&c->client.world);
        }
        const bool waits = everyWaits && waiting;
        if (options.onRoundPause) options.onRoundPause(live, waits);
        if (!waits) return;
        ++result.trafficWaits;
        Engine::WebSocketConnector::Of(waiting->client.world).AwaitTraffic(limit);
    };
    auto round = [&] {
        for (auto& c : clients) {
            if (options.holdSeat && inBattle && !c->left && options.holdSeat(c->index, !c->leaving.empty())) continue;
            c->Step();
            StopAtSceneChange(*c);
            c->Do([&] { c->dialogs.Step(c->client.world); });
            StopAtSceneChange(*c);
            if (inBattle) LeaveIfCannotGoOn(*c);
            if (oneSeat && inBattle && !held && !options.holdAt.empty() && ArrivedAt(*c->room, options.holdAt)) {
                held = true;
                lobby("holding");
                std::this_thread::sleep_for(std::chrono::seconds(kHoldSeconds));
            }
        }
        if (inBattle) ++frames;
        pause();
    };
    auto until = [&](const std::function<bool()>& done, long long most) {
        for (long long i = 0; i < most && frames < options.maxFrames; ++i) {
            if (done()) return true;
            round();
        }
        return done();
    };
    // The ports the clients' worlds asked for while nothing provided them, as the run ends.
    auto collectPorts = [&] {
        for (auto& c : clients) {
            AddMissingPorts(result.missingPorts, c->client.world.MissingPorts());
            const Engine::World& w = c->client.world;
            AddPortProvider<Ovani::Network::Ports::IRoomDialogs>(result.roomPortProviders, w);
            AddPortProvider<Ovani::Network::Ports::ISceneTransition>(result.roomPortProviders, w);
            AddPortProvider<Ovani::Network::Ports::IAttribution>(result.roomPortProviders, w);
            AddPortProvider<Ovani::Network::Ports::IBattleOrder>(result.roomPortProviders, w);
            AddPortProvider<Ovani::Network::Ports::IBattleScreen>(result.roomPortProviders, w);
            AddPortProvider<Ovani::IRoomConnection>(result.roomPortProviders, w);
            result.coverage.Add(c->client.world.Get<Engine::Coverage>().Snapshot());
        }
    };
    auto fail = [&](std::string why) {
        result.reason = std::move(why);
        result.frames = frames;
        collectPorts();
        return result;
    };

    // Each seat joins the content server's catalogue as a session's start-up does: the battle's
    // root scene loads the quest's wave assets through it.
    for (auto& c : clients) {
        const std::string catalogue = c->Do([&] {
            return Ovani::AssetSystem::AssetManager::CatalogueAddress(standIns->assetUrl() + "/" +
                                                                     Ovani::DownloadManager::PlatformName());
        });
        if (std::string why = c->client.UseContentServer(catalogue); !why.empty()) return fail(c->userId + ": " + why);
        if (std::string why = c->client.DownloadMasters(); !why.empty()) return fail(c->userId + ": the " + why);
    }

    RunClient& hostClient = *clients.front();
    const bool hosting = hostClient.index == 0;
    // The room screen's part of the start, through the room's own operations, as a room's players
    // play it before the host starts the game. A member closing its deck edit confirms its player
    // (its deck) and returns to the joined state; it greets the room with a stamp.
    auto confirmPlayer = [](RunClient& c) {
        c.Do([&] {
            c.room->UpdatePlayerParameter();
            c.room->SetPlayerState(Ovani::PlayerGameState::Joined);
        });
    };
    auto sendLobbyStamp = [](RunClient& c) { c.Do([&] { c.room->OutGameSendStamp(LobbyStampOf(c.index)); }); };
    // Where each client's hearing stands now, and whether every client has heard what `heard`
    // asks for since its mark, within the lobby's rounds.
    auto marksNow = [&] {
        std::vector<size_t> marks;
        for (auto& c : clients) marks.push_back(c->ears.size());
        return marks;
    };
    auto everyoneHeard = [&](const std::vector<size_t>& marks, const std::function<bool(RunClient&, size_t)>& heard) {
        return until([&] {
            for (size_t i = 0; i < clients.size(); ++i) {
                if (!heard(*clients[i], marks[i])) return false;
            }
            return true;
        }, lobbyRounds);
    };
    auto users = [&] {
        std::string out;
        for (auto& c : clients) out += (out.empty() ? "" : ",") + c->userId;
        return out;
    };
    // Once every member is in: the host makes the room private and opens it again, and confirms
    // the deck order as it stands (the battle's turn order stays the room's); every member in
    // this process confirms its player and sends its stamp (a seat of its own process did so as
    // it joined). Each step waits until every client here has heard it: with every member in
    // this process, every member's stamp; a seat of its own process, its own. Returns why not.
    auto playLobby = [&]() -> std::string {
        if (hosting) {
            std::vector<size_t> marks = marksNow();
            hostClient.Do([&] {
                hostClient.room->SetRoomPrivate(true);
                hostClient.room->SetRoomPrivate(false);
            });
            if (!everyoneHeard(marks, [](RunClient& c, size_t mark) { return c.ears.RoomFlags(mark) == std::vector<bool>{true, false}; })) {
                return "the room's privacy change was not heard by every member";
            }
            lobby("room private,open heard by " + users());
            const std::vector<uint32_t> order = hostClient.room->DeckOrders();
            marks = marksNow();
            hostClient.Do([&] { hostClient.room->UpdateDeckOrder(order); });
            if (!everyoneHeard(marks, [&order](RunClient& c, size_t mark) { return c.ears.MemberUpdates(mark, &order) >= 1; })) {
                return "the deck order " + JoinOrder(order) + " was not heard by every member";
            }
            lobby("deck order " + JoinOrder(order) + " heard by " + users());
        }
        if (oneSeat && !hosting) return "";
        const std::vector<size_t> marks = marksNow();
        for (auto& c : clients) confirmPlayer(*c);
        // Each member's two updates come to every client here.
        const size_t updates = 2 * clients.size();
        if (!everyoneHeard(marks, [updates](RunClient& c, size_t mark) { return c.ears.MemberUpdates(mark) >= updates; })) {
            return "the members' player updates were not heard by every member";
        }
        lobby("players of " + users() + " heard by " + users());
        for (auto& c : clients) sendLobbyStamp(*c);
        if (!everyoneHeard(marks, [&](RunClient& c, size_t) {
                for (auto& from : clients) {
                    if (!c.ears.HeardStamp(from->userId, LobbyStampOf(from->index))) return false;
                }
                return true;
            })) {
            std::string why = "not every member heard every stamp:";
            for (auto& c : clients) why += " " + c->userId + " heard [" + c->ears.Stamps() + "]";
            return why;
        }
        std::string heard;
        for (auto& c : clients) heard += "; " + c->userId + " heard " + c->ears.Stamps();
        lobby("stamps sent" + heard);
        return "";
    };
    if (hosting) {
        // The others join once the server has made the room (its answer to the creator).
        bool created = false;
        hostClient.room->onRoomCreate.push_back([&created] { created = true; });
        if (!hostClient.Do([&] { return hostClient.room->CreateRoom(kRoomId, options.questId, false); })) {
            return fail("the room could not be made");
        }
        if (!until([&] { return created; }, lobbyRounds)) return fail("the room was not made");
        lobby("room made");
    }
    for (auto& each : clients) {
        RunClient& c = *each;
        if (c.index == 0) continue;
        const size_t seen = size_t(c.index) + 1;
        if (!c.Do([&] { return c.room->JoinRoom(kRoomId); })) return fail(c.userId + " could not join");
        if (!until([&] { return c.room->Players().size() >= seen; }, lobbyRounds)) return fail(c.userId + " did not join");
        lobby("joined");
        // A seat of its own process greets the room as soon as it is in: the host may start the
        // game any time now, and its own news come back to it from the server alone.
        if (oneSeat) {
            const size_t mark = c.ears.size();
            confirmPlayer(c);
            sendLobbyStamp(c);
            if (!until([&] { return c.ears.HeardStamp(c.userId, LobbyStampOf(c.index)); }, lobbyRounds)) {
                return fail(c.userId + " did not hear its own stamp back");
            }
            // The server answers a member's pushes in order: its player's two updates came first.
            if (c.ears.MemberUpdates(mark) < 2) return fail(c.userId + " did not hear its player's update back");
            lobby("player and stamp " + c.userId + ":" + std::to_string(LobbyStampOf(c.index)) + " heard back by " +
                  c.userId);
        }
    }
    if (!until([&] {
            for (auto& c : clients) {
                if (c->room->Players().size() != members && (c->index == 0 || !oneSeat)) return false;
            }
            return true;
        }, lobbyRounds)) {
        return fail("not every client sees every member");
    }
    if (std::string why = playLobby(); !why.empty()) return fail(why);
    if (hosting) hostClient.Do([&] { hostClient.room->SetPlayerState(Ovani::PlayerGameState::GameStart); });
    if (!until([&] {
            for (auto& c : clients) {
                if (c->scenes.battleEntries == 0 || SeatChangingScene(c->client.world)) return false;
            }
            return true;
        }, lobbyRounds)) {
        return fail("the game did not start on every client");
    }
    // A seat of its own process has heard the host's part of the lobby before the game's start,
    // which the host sent after it.
    for (auto& c : clients) {
        if (!oneSeat || c->index == 0) continue;
        const LobbyEars& ears = c->ears;
        const size_t opened = ears.LastRoomUpdateAt(false), greeted = ears.StampAt(kUsers[0][1], LobbyStampOf(0));
        if (ears.RoomFlags() != std::vector<bool>{true, false} || greeted == ears.size() || opened > greeted ||
            ears.MemberUpdates(opened, nullptr, greeted) < 2) {
            return fail(c->userId + " did not hear the host's lobby before the start: room " + JoinPrivacy(ears.RoomFlags()) +
                        ", stamps " + ears.Stamps());
        }
        lobby("host's lobby heard by " + c->userId + ": room " + JoinPrivacy(ears.RoomFlags()) + ", deck order " +
              JoinOrder(c->room->DeckOrders()) + ", stamps " + ears.Stamps());
    }
    for (auto& c : clients) c->lobbyHeard = c->ears.Summary();
    lobby("game started");
    // The game's info: as the game API's stand-in answers it where the stand-ins run here, else
    // with the card slots' owners as the room announced them.
    const auto gameInfo = oneSeat ? RoomGameInfoOf(*standIns, *hostClient.room, hostClient.GameId(), options.questId)
                                  : RoomGameInfoOf(*standIns, hostClient.GameId());
    if (!gameInfo || gameInfo->GameInfo->CardInfos.size() != 4) {
        return fail("the game " + hostClient.GameId() + " has no four card slots");
    }
    const auto schedule = SeatQuestSchedule(*standIns);
    if (!schedule) return fail("the quest schedule does not read");
    for (auto& c : clients) {
        if (c->GameId() != hostClient.GameId()) return fail(c->userId + " was told another game");
        // The room's scene change has entered the battle's root scene, and told the room that
        // loading began: the battle is set up in it, and its scenes load it from the game's info.
        ApplySeatSchedule(*c, *schedule);
        c->client.EnterBattle();
    }
    inBattle = true;
    auto all = [&](const std::function<bool(RunClient&)>& holds) {
        for (auto& c : clients) {
            if (!holds(*c)) return false;
        }
        return true;
    };
    // Each battle loads through its scenes while every client steps, as the room's clients do
    // side by side: the root scene sets the quest data up from the game info and offers it to the
    // battle whole (its cards, its order of players), then loads the waves, the card resources,
    // the battle scene and the pools. The defeat's first wave comes by the same road.
    const uint32_t firstWave = options.defeat ? kDefeatWaveAsset : 0;
    for (auto& c : clients) {
        if (options.onBattleLoading) c->Do([&] { options.onBattleLoading(c->index, c->client.world); });
        try {
            c->client.LoadScenes(round, gameInfo, firstWave);
        } catch (const std::exception& e) {
            return fail(c->userId + ": " + e.what());
        }
        if (options.onBattleLoaded) c->Do([&] { options.onBattleLoaded(c->index, c->client.world); });
    }
    result.started = true;
    loading = false;
    std::deque<bool> continueAnswers = options.continueAnswers;
    continueAnswers.push_back(false);
    // Waves 2 and 3 open on a panel, the card with the rotating blade's.
    BattleScript script{{0.0f, 10.0f, -10.0f}, continueAnswers, 2, true, {}, false, {0, 19, 19}};
    // A gallery quest's players aim their other serves at the panels still on the field, and a
    // special-ball gallery's make their special shots, as they do alone.
    UseGalleryPlay(script, options.questId, OvaniTest::LoadGalleryQuests());
    for (auto& c : clients) c->client.StartDriver(script);
    // A client whose room was lost and whose player answered the dialog enters the battle's root
    // scene again through the room's scene change: its battle is set up afresh in it, its root
    // scene asks the game API for the game's info again (through the seat's own requests), and it
    // plays from its opening without a room, while the others step on.
    std::string restartError;
    auto restartLost = [&] {
        for (auto& c : clients) {
            if (c->left || c->overAndOut || c->scenes.battleEntries <= c->restarts + 1 || SeatChangingScene(c->client.world)) {
                continue;
            }
            c->restarts = c->scenes.battleEntries - 1;
            c->solo = true;
            try {
                loading = true;
                const size_t asked = standIns->api().CountFor("/game/game_info");
                c->client.EnterBattle();
                c->client.LoadScenes(round, nullptr, firstWave);
                loading = false;
                if (standIns->api().CountFor("/game/game_info") == asked) {
                    throw std::runtime_error("the game API was not asked for the game's info");
                }
            } catch (const std::exception& e) {
                restartError = c->userId + ": the solo restart failed: " + e.what();
                return false;
            }
            c->client.StartDriver(script);
        }
        return true;
    };
    // The battle plays until every client's is over, or the frames run out; then a moment more
    // for the finish requests.
    // The first seat greets the room once with a stamp, through its battle screen's stamp
    // button and list, as soon as the button shows; every client pops it up.
    bool stampSent = false;
    auto sendStamp = [&] {
        if (stampSent || clients.empty() || clients.front()->solo || clients.front()->left || clients.front()->overAndOut) return;
        RunClient& c = *clients.front();
        const auto& screen = c.client.world.Get<Ovani::Battle::BattleStampScreen>();
        if (!screen.list || !screen.button || screen.list->pages().empty()) return;
        if (!screen.button->sceneObject()->activeInHierarchy()) return;
        // The buttons' own clicks, between two rounds: a tap through the event system would step
        // this client's world a frame ahead of the others.
        c.Do([&] {
            screen.button->onClick.Invoke();
            if (!screen.list->isViewStampList()) return;
            screen.list->pages().front()->stampSelectItemViewArray.front()->onClick.Invoke();
            stampSent = true;
        });
    };
    result.finished = until([&] {
        sendStamp();
        if (!restartLost()) return true;
        return all([](RunClient& c) { return c.left || c.overAndOut || (c.client.driver && c.client.driver->IsOver()); });
    }, options.maxFrames) && restartError.empty();
    if (!restartError.empty()) return fail(restartError);
    // A client of its own process leaves the room only once every member's battle is over: the
    // turn player leaving any earlier takes the others' battles solo. Each marks its own end in
    // the room once its finish request is out, and waits for every member's mark.
    std::vector<size_t> dialogsBeforeEnd;
    if (oneSeat && result.finished && !hostClient.solo && !hostClient.left && !hostClient.overAndOut) {
        RunClient& c = hostClient;
        // The battle's own request goes out first: a won battle's finish, a lost one's retire.
        until([&] { return EndRequestDone(c); }, lobbyRounds);
        c.Do([&] { c.room->SetPlayerState(Ovani::PlayerGameState::GameFinished); });
        // A lost battle's own way out (once its game-over has shown) leaves the room meanwhile:
        // the seat's part ends there, its room's game being over already.
        const bool allOver = until([&] {
            if (c.overAndOut) return true;
            const auto& players = c.room->Players();
            return std::all_of(players.begin(), players.end(),
                               [](const auto& p) { return p.State == Ovani::PlayerGameState::GameFinished; });
        }, lobbyRounds);
        if (!allOver) return fail("not every member's battle ended");
        // Once every member's battle is over, the others leaving is no lost room.
        dialogsBeforeEnd.push_back(c.dialogs.messages.size());
    }
    // Every member's battle has ended: a lost battle's way out is taken now.
    for (auto& c : clients) {
        if (!c->outAfterEnd || c->left || c->overAndOut) continue;
        c->Do([] {
            if (auto* transitions = Ovani::TransitionManager::Instance()) transitions->TransitionOutGameScene();
        });
        StopAtSceneChange(*c);
    }
    for (int i = 0; i < 30; ++i) round();
    // The retires' tasks end before the worlds go (the game data's reset after each saves off the
    // main thread); the bound only stops one that hangs.
    if (result.finished) until([&] { return all(EndRequestDone); }, lobbyRounds);
    for (auto& c : clients) result.outcomes.push_back(OutcomeOf(*c));
    result.frames = frames;
    collectPorts();
    // The clients that stayed agree at every barrier they passed; one that left agrees with them
    // as far as it came.
    std::vector<std::vector<RoomDigestLine>> perClient;
    for (auto& c : clients) {
        if (!c->left) perClient.push_back(c->digests);
    }
    result.reason = CompareRoomDigests(perClient, &result.barriers);
    for (auto& c : clients) {
        if (!c->left || !result.reason.empty() || perClient.empty()) continue;
        result.reason = CompareRoomDigests({perClient.front(), c->digests});
    }
    // A member that left through the error dialog is lost to the others as any leaver is: they
    // go on as the room's rules say (the host plays its slots, or solo after their dialog).
    const bool someoneLeft = std::any_of(clients.begin(), clients.end(), [](const auto& c) { return c->left; });
    for (size_t i = 0; i < clients.size(); ++i) {
        RunClient* c = clients[i].get();
        if (c->left || (someoneLeft && c->solo)) continue;
        const size_t shown = i < dialogsBeforeEnd.size() ? dialogsBeforeEnd[i] : c->dialogs.messages.size();
        // A seat of its own process may lose its room to the others or to the network, and then
        // plays on solo; clients sharing a process never lose theirs.
        if (oneSeat && c->solo) continue;
        if (result.reason.empty() && shown > 0) {
            result.reason = c->userId + " lost the room: " + c->dialogs.messages.front();
        }
    }
    // A seat that lost its room while its battle loaded plays solo without one.
    if (result.reason.empty() && result.barriers == 0 && !(oneSeat && hostClient.solo)) result.reason = "no barrier was passed";
    result.agreed = result.reason.empty();
    return result;
}

}  // namespace OvaniClient
