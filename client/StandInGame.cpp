#include "StandInGame.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "FixtureMaster.h"
#include "app/system/loading/SpriteAsset.h"
#include "FixtureQuestData.h"
#include "GalleryQuests.h"
#include "RoomGames.h"
#include "assets/assetsystem/AssetManager.h"
#include "data/master/schedules/QuestSchedules.h"
#include "data/user/UserDataManager.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/Catalogue.h"
#include "engine/math/Random.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/MsgPackReader.h"

namespace OvaniClient {

namespace {

constexpr uint64_t kReturningPlayerCode = 123456789;

// The data of a stand-in game API reply, decoded; throws when it is missing or does not read.
template <class T>
T Reply(const std::vector<uint8_t>& data, const char* path) {
    if (data.empty()) throw std::runtime_error(std::string("the stand-in game API has no reply for ") + path);
    T reply;
    try {
        Framework::MsgPackReader reader(data);
        reply.Unpack(reader);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the stand-in reply for ") + path + " does not read: " + e.what());
    }
    return reply;
}

// The content server's catalogue as its fixture folder holds it, its bundles read from there,
// behind the keys the world's packaged content names already (as a session joins it), once the
// asset service has read that packaged content, `step` stepping a frame until it has.
void JoinFixtureContent(Ovani::Battle::BattleSetup& battle, const std::function<void()>& step) {
    const auto ready = [&] {
        return battle.Do([] {
            auto* assets = Ovani::AssetSystem::AssetManager::Instance();
            return assets && assets->IsInitialized();
        });
    };
    for (int i = 0; i < 600 && !ready(); ++i) step();
    if (!ready()) throw std::runtime_error("the battle's asset service did not start");
    Engine::World::Scope scope(battle.world());
    const std::filesystem::path folder = std::filesystem::path(OVANI_FIXTURES_DIR) / "assets/remote/Android";
    std::ifstream in(folder / "catalog_1.json", std::ios::binary);
    if (!in) throw std::runtime_error("the content server's fixture catalogue is not there");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto map = Engine::ResourceLocationMap::Parse(text, folder.string() + "/", true, "content");
    auto& package = Engine::AssetPackage::Current();
    for (auto it = map->Locations().begin(); it != map->Locations().end();) {
        it = package.Locate(it->first) ? map->Locations().erase(it) : std::next(it);
    }
    package.AddResourceLocator(map);
    // Its pictures are sprites, as the session's start-up has them read.
    Ovani::RegisterSpriteAssets(Engine::World::Current().Get<Engine::DataAssetFactories>());
    if (auto* assets = Ovani::AssetSystem::AssetManager::Instance()) assets->ResetService();
}

}  // namespace

StandInGame SignInToStandInGame() {
    // The master rows first: the user's collections read them as the sign-in fills them.
    LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served");
    auto& user = Ovani::Utility::UserDataManager::Instance();
    // A returning player's: a player not signed up plays the tutorial battle instead.
    if (!user.IsSignupComplete()) user.SavedData().UserCode = kReturningPlayerCode;
    user.ApplySignIn(Reply<Ovani::Utility::UserSignInResponse>(OvaniTest::FixtureReplyData("/user/sign_in"), "/user/sign_in"));
    const auto schedule = OvaniTest::ScheduleWithGalleryQuests(OvaniTest::FixtureReplyData("/quest/daily_schedule"),
                                                               OvaniTest::LoadGalleryQuests());
    user.ApplyQuestDailySchedule(Reply<Ovani::Master::QuestDailyScheduleResponse>(schedule, "/quest/daily_schedule"));
    StandInGame game;
    game.gameId = Reply<Ovani::Api::Game::GameIdResponse>(OvaniTest::FixtureReplyData("/game/game_start"), "/game/game_start").GameId;
    auto info = Reply<Ovani::Api::Game::GameInfoResponse>(OvaniTest::FixtureReplyData("/game/game_info"), "/game/game_info");
    if (!info.UserGameInfo || !info.UserGameInfo->GameInfo) throw std::runtime_error("the stand-in game info holds no game");
    game.gameInfo = info.UserGameInfo;
    return game;
}

StandInGame LoadStandInGame(Ovani::Battle::BattleSetup& battle, const std::function<void()>& step) {
    StandInGame game = battle.Do([] { return SignInToStandInGame(); });
    JoinFixtureContent(battle, step);
    UseFixtureQuestStandIns(battle);
    SeedBattleOfGame(battle.world(), game.gameId);
    battle.Do([] { Ovani::AppNetworkManager::Current().OnLoadingBegin(); });
    Ovani::Battle::BattleSetup::SceneLoad load;
    load.gameInfo = game.gameInfo;
    battle.LoadScenes(step, std::move(load));
    return game;
}

void SeedBattleOfGame(Engine::World& world, const std::string& gameId) {
    uint32_t seed = 2166136261u;
    for (const char c : gameId) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
    Engine::World::Scope scope(world);
    world.Get<Engine::Random>().InitState(static_cast<int>(seed));
}

}  // namespace OvaniClient
