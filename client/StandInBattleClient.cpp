#include "StandInBattleClient.h"

#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/flow/GameStatesFinish.h"
#include "data/storage/FileUtil.h"
#include "data/storage/SaveDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"

namespace OvaniClient {

StandInBattleClient::StandInBattleClient(const std::function<void(Engine::World&)>& beforeBattle) {
    Engine::World::Scope scope(world);
    world.Get<Engine::PlayerLoop>().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(battle_test::kFrame));
    if (beforeBattle) beforeBattle(world);
    battle = std::make_unique<battle_test::BattleSetup>(world, false);
    // The device's save, in the battle's fresh device folder: the finish resets the game there.
    Ovani::Utility::FileUtil::Initialize();
    Ovani::Utility::SaveDataManager::Instance().Initialize(Ovani::Utility::UserDataManager::Instance().SavedData());
    Ovani::Utility::SaveDataManager::Instance().Load();
    battle_test::UseFixtureQuest(*battle);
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
}

StandInBattleClient::~StandInBattleClient() { EndBattle(); }

void StandInBattleClient::EndBattle() {
    Engine::World::Scope scope(world);
    driver.reset();
    battle.reset();
}

void StandInBattleClient::Load(const std::function<void()>& step) { battle->Load(step); }

void StandInBattleClient::StartDriver(BattleScript script, std::function<void(const BattleStateChange&)> onStateChange) {
    driver = std::make_unique<BattleDriver>(world, std::move(script));
    driver->onStateChange = std::move(onStateChange);
    driver->Observe(frame);
}

void StandInBattleClient::Step() {
    if (driver) driver->BeforeFrame();
    world.Get<Engine::PlayerLoop>().Step();
    ++frame;
    if (driver) driver->Observe(frame);
}

Ovani::GameManager& StandInBattleClient::director() const { return *battle->director; }

}  // namespace OvaniClient
