// The main job's battle reaches the game API through the session: after the out-game the game
// start names the game and the game info sets the battle's quest data up, the win's finish and the defeat's retire go to the game API stand-in
// over the session's HTTP client (their bodies read back by python3's msgpack), the finish's
// result is kept for the result screen and the session's save forgets the game once it is over.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "EmbeddedStandIns.h"
#include "SessionGameApi.h"
#include "SessionSupport.h"
#include "SoloRun.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/api/game/GameRequests.h"
#include "serialization/PythonMsgpack.h"

namespace {

using OvaniClient::ClientSession;

// The bodies the game API stand-in received for the path, in order.
std::vector<OvaniTest::Bytes> Bodies(ClientSession& client, const std::string& path) {
    std::vector<OvaniTest::Bytes> bodies;
    for (const auto& r : client.standIns()->log()) {
        if (r.server == "api" && r.path == path) bodies.push_back(r.body);
    }
    return bodies;
}

std::string SavedGameId(ClientSession& client) {
    Engine::World::Scope scope(client.world());
    return Ovani::Utility::UserDataManager::Instance().GameID();
}

class BattleApiEndToEnd : public ::testing::Test {
protected:
    BattleApiEndToEnd() : client_(e2e_test::FixtureOptions()) {}

    // A returning player's session in the out-game, quiet from then on.
    void ReachOutGame() {
        ASSERT_TRUE(e2e_test::ReachOutGame(client_, log_));
        Engine::World::Scope scope(client_.world());
        myId_ = Ovani::Utility::UserDataManager::Instance().MyId();
        ASSERT_FALSE(myId_.empty());
    }

    OvaniClient::SoloRunResult Play(OvaniClient::SoloRunOptions options, std::vector<std::string>* requests = nullptr) {
        options.api = &api_;
        options.stepSession = [this] { client_.Step(); };
        OvaniClient::SoloRunEvents events;
        events.onRequest = [requests](const OvaniClient::SoloRequest& r) {
            if (requests) requests->push_back(r.path + (r.succeeded ? " answered" : " failed"));
        };
        return OvaniClient::RunSolo(options, events);
    }

    Engine::LogCapture log_;
    ClientSession client_;
    OvaniClient::SessionGameApi api_{client_.world()};
    std::string myId_;
};

TEST_F(BattleApiEndToEnd, TheWinsFinishGoesToTheGameApiAndItsResultIsKept) {
    ReachOutGame();
    std::vector<std::string> requests;
    const OvaniClient::SoloRunResult r = Play({}, &requests);
    ASSERT_TRUE(r.finished) << r.reason;
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.gameId, "G-78");  // the game start's reply
    EXPECT_EQ(r.finishRequests, 1);
    EXPECT_EQ(requests, (std::vector<std::string>{"/game/game_start answered", "/game/game_info answered",
                                                  "/game/game_finish answered"}));
    EXPECT_EQ(client_.standIns()->apiPaths(),
              (std::vector<std::string>{"/game/game_start", "/game/game_info", "/game/game_finish"}));

    const auto start = OvaniTest::PythonDecode(Bodies(client_, "/game/game_start"));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_NE(start[0].find("{str:1:int:903,str:2:[str:" + myId_ + "],str:3:["), std::string::npos) << start[0];
    EXPECT_EQ(OvaniTest::PythonDecode(Bodies(client_, "/game/game_info")), std::vector<std::string>{"{str:1:str:G-78}"});
    const auto finish = OvaniTest::PythonDecode(Bodies(client_, "/game/game_finish"));
    ASSERT_EQ(finish.size(), 1u);
    // The game's id, one empty drop list per wave, the clear time, this player.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(finish[0], m,
                                 std::regex(R"(\{str:1:str:G-78,str:2:\[\[\],\[\],\[\]\],str:3:int:(\d+),str:4:\[str:)" +
                                            myId_ + R"(\]\})")))
        << finish[0];
    EXPECT_GT(std::stoll(m[1]), 0);

    // The result screen's result is the game API's (the fixture's clear time), and the game is
    // no longer in the session's save.
    {
        Engine::World::Scope scope(client_.world());
        const auto& result = Ovani::Api::Game::GameResultStore::Instance().gameResultInfo;
        ASSERT_TRUE(result);
        EXPECT_EQ(result->ClearTime, 83000u);
    }
    EXPECT_EQ(SavedGameId(client_), "");
    EXPECT_EQ(log_.Count(Engine::LogType::Error), 0u) << e2e_test::ErrorLines(log_);
}

TEST_F(BattleApiEndToEnd, TheDefeatsRetireGoesToTheGameApi) {
    ReachOutGame();
    OvaniClient::SoloRunOptions options;
    options.firstWaveAsset = 45;  // an enemy no serve brings down, whose attack empties the deck
    options.script.continueAnswers = {false};
    const OvaniClient::SoloRunResult r = Play(options);
    ASSERT_TRUE(r.finished) << r.reason;
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.state, "Gameover");
    EXPECT_EQ(r.finishRequests, 0);
    EXPECT_EQ(r.retireRequests, 1);
    EXPECT_EQ(client_.standIns()->apiPaths(), (std::vector<std::string>{"/game/game_start", "/game/game_info", "/game/retire"}));
    EXPECT_EQ(OvaniTest::PythonDecode(Bodies(client_, "/game/retire")), std::vector<std::string>{"{str:1:str:G-78}"});
    EXPECT_EQ(SavedGameId(client_), "");
}

}  // namespace
