// The main job's battle reaches the game API through the session: after the out-game the game
// start names the game and the game info sets the battle's quest data up, the win's finish and the defeat's retire go to the game API stand-in
// over the session's HTTP client (their bodies read back by python3's msgpack), the finish's
// result is kept for the result screen and the session's save forgets the game once it is over.
// The road through the session's scenes: the out-game starts the quest and moves into the
// battle's root scene, and the client comes back to the out-game after the result, or after the
// error dialog when the game cannot be set up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "ClientSession.h"
#include "EmbeddedStandIns.h"
#include "battle/flow/BattleGameRequests.h"
#include "SessionSupport.h"
#include "ScriptedPlayer.h"
#include "SoloRun.h"
#include "StandInGame.h"
#include "FixtureQuestData.h"
#include "battle/flow/FinishRecorder.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/setup/BattleSetup.h"
#include "engine/loop/PlayerLoop.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/FixtureQuest.h"
#include "engine/assets/AssetPackage.h"
#include "battle/flow/FlowFixtures.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/ClappingHandsController.h"
#include "battle/flow/GameDeckHp.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStatesPerformance.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/skill/BallKinds.h"
#include "battle/standin/PresentationObjectStandIn.h"
#include "engine/scene/SceneObject.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/api/game/GameRequests.h"
#include "outgame/home/OutGameUIHomeFrameWindowPresenter.h"
#include "outgame/standin/OutGameStandInScreens.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"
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

    // A returning player's session in the out-game.
    void ReachOutGame() {
        ASSERT_TRUE(e2e_test::ReachOutGame(client_, log_));
        Engine::World::Scope scope(client_.world());
        myId_ = Ovani::Utility::UserDataManager::Instance().MyId();
        ASSERT_FALSE(myId_.empty());
    }

    // The out-game's start, tapped by the player (home stage, the quest's row, the start check's
    // start): the game start with the account and the deck, the game's id saved, the battle's
    // root scene entered.
    void EnterBattle() {
        client_.StartQuest(OvaniClient::SoloQuestId());
        ASSERT_TRUE(client_.RunUntil([&] { return client_.InBattleScene(); }, 1200))
            << "in " << client_.activeScene() << ": " << client_.questStartFailure();
        EXPECT_EQ(client_.activeScene(), "GameSceneRoot");
    }

    // The battle of the game the out-game started, `eachFrame` told after each of its frames
    // (the battle's world current) once the director is there.
    OvaniClient::SoloRunResult PlayWatching(const std::function<void(Ovani::GameManager&)>& eachFrame) {
        EnterBattle();
        OvaniClient::SoloRunOptions options;
        options.session = &client_.world();
        options.stepSession = [&] {
            client_.Step();
            Engine::World::Scope scope(client_.world());
            if (auto* gm = Ovani::GameManager::Instance()) eachFrame(*gm);
        };
        return OvaniClient::RunSolo(options, {});
    }

    // The battle of the game the out-game started.
    OvaniClient::SoloRunResult Play(OvaniClient::SoloRunOptions options, std::vector<std::string>* requests = nullptr) {
        EnterBattle();
        options.session = &client_.world();
        options.stepSession = [this] { client_.Step(); };
        OvaniClient::SoloRunEvents events;
        events.onRequest = [requests](const OvaniClient::SoloRequest& r) {
            if (requests) requests->push_back(r.path + (r.succeeded ? " answered" : " failed"));
        };
        return OvaniClient::RunSolo(options, events);
    }

    Engine::LogCapture log_;
    ClientSession client_;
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
    EXPECT_EQ(requests, (std::vector<std::string>{"/game/game_info answered", "/game/game_finish answered"}));
    EXPECT_EQ(client_.standIns()->apiPaths(),
              (std::vector<std::string>{"/game/game_start", "/game/game_info", "/game/game_finish"}));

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

// The battle the benchmark measures: the game the stand-in servers deal, loaded on a world of its
// own through the battle's scenes and seeded from its game, is the session's solo battle, state
// for state on the same frames, to the same deck HP. (A battle loaded directly on the stand-ins'
// own cards plays no panel skill and no special move, and its random source is not the game's.)
TEST_F(BattleApiEndToEnd, TheStandInGameOnAWorldOfItsOwnPlaysTheSessionsSoloBattleFrameForFrame) {
    using Trace = std::vector<std::pair<Ovani::GameStateID, long long>>;
    ReachOutGame();
    EnterBattle();
    Trace session;
    int32_t sessionDeckHp = 0;
    OvaniClient::SoloRunOptions options;
    options.session = &client_.world();
    options.stepSession = [this] { client_.Step(); };
    OvaniClient::SoloRunEvents events;
    events.onState = [&](const OvaniClient::BattleStateChange& c) { session.emplace_back(c.state, c.frame); };
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(options, events);
    ASSERT_TRUE(r.finished && r.won) << r.reason;
    sessionDeckHp = r.deckHp;

    Trace own;
    bool won = false;
    int32_t ownDeckHp = 0;
    {
        Engine::World world;
        Ovani::Battle::BattleSetup battle(world, OvaniClient::FixturePackagedCatalogue());
        int finishes = 0;
        std::vector<uint8_t> finishBody;
        battle.Do([&] { OvaniTest::RecordFinishRequests(finishes, finishBody); });
        const OvaniClient::StandInGame game = OvaniClient::LoadStandInGame(battle, [&] { world.Get<Engine::PlayerLoop>().Step(); });
        EXPECT_EQ(game.gameId, r.gameId);
        OvaniClient::BattleDriver driver(world, OvaniClient::SoloRunOptions{}.script);
        driver.onStateChange = [&](const OvaniClient::BattleStateChange& c) { own.emplace_back(c.state, c.frame); };
        driver.Observe(0);
        for (long long frame = 0; frame < options.maxFrames && !driver.IsOver();) {
            driver.BeforeFrame();
            world.Get<Engine::PlayerLoop>().Step();
            driver.Observe(++frame);
        }
        won = driver.IsWon();
        ownDeckHp = battle.director->deckHp->DeckHp;
        EXPECT_EQ(finishes, 1);
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }
    EXPECT_TRUE(won);
    EXPECT_EQ(own, session);
    EXPECT_EQ(ownDeckHp, sessionDeckHp);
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

// The director's presentation objects in the main job's battle: the director makes all 17 from
// its template's addresses, and the states reach them. The audience claps only while the turn
// player aims, the wave-start camera flies at each wave's start, the game-over camera looks on from
// the defeat until the next turn, the enemy-attack event plays each enemy turn, the boss-dead event
// stands where the boss fell until the finish. A state is heard as it is about to be entered, so
// each check reads what the state before it left.
struct PresentationSeen {
    std::vector<std::string> clapping;  // "<state>:<on|off>" as PlayWait and Play begin
    // Per PlayWait of `clapping`: whether its serve was a special shot (whose performance has
    // the audience off already).
    std::vector<bool> specialServes;
    bool specialShot = false;
    bool allMade = true;
    int waveStarts = 0, enemyAttacks = 0, bossDeadEvents = 0;
    int vorchesInPlay = 0;  // union vorches tapped with a serve's ball in play
    bool gameOverCameraAtContinue = false, gameOverCameraAfterChange = true, bossDeadShownAtFinish = false;
    bool markerShown = false;
    bool afterTurnover = false;
    Ovani::GameStateID previous = Ovani::GameStateID::Invalid;

    OvaniClient::SoloRunEvents Events() {
        using Ovani::GameStateID;
        using P = Ovani::GameManager::Presentation;
        OvaniClient::SoloRunEvents events;
        events.onState = [this](const OvaniClient::BattleStateChange& c) {
            auto* gm = Ovani::GameManager::Instance();
            ASSERT_TRUE(gm);
            for (int i = 0; i < Ovani::GameManager::kPresentationCount; ++i) {
                allMade = allMade && gm->presentationObjects[static_cast<size_t>(i)].get() != nullptr;
            }
            if (!allMade) return;
            const std::string name(Ovani::GameStateName(c.state));
            if (c.state == GameStateID::SpecialShotPerformance) specialShot = true;
            if (c.state == GameStateID::PlayWait) {
                specialServes.push_back(specialShot);
                specialShot = false;
            }
            // A union vorch is tapped with the ball in play: its serve goes through the play first.
            if (c.state == GameStateID::UnionVorchPerformance && previous == GameStateID::Play) ++vorchesInPlay;
            if (c.state == GameStateID::PlayWait || c.state == GameStateID::Play) {
                clapping.push_back(name + (gm->ClappingHands()->IsActive() ? ":on" : ":off"));
            }
            previous = c.state;
            waveStarts = gm->PresentationStandIn(P::WaveStartCamera)->events();
            enemyAttacks = gm->PresentationStandIn(P::EnemyAttackEvent)->events();
            bossDeadEvents = gm->PresentationStandIn(P::BossDeadEvent)->events();
            const bool gameOverCamera = gm->PresentationStandIn(P::GameOverCamera)->IsActive();
            if (c.state == GameStateID::Continue) gameOverCameraAtContinue = gameOverCamera;
            if (c.state == GameStateID::Turnover) afterTurnover = true;
            if (afterTurnover && c.state == GameStateID::ItemAppear) {
                gameOverCameraAfterChange = gameOverCameraAfterChange && !gameOverCamera;
                afterTurnover = false;
            }
            if (c.state == GameStateID::Finish) bossDeadShownAtFinish = gm->PresentationStandIn(P::BossDeadEvent)->IsActive();
            markerShown = markerShown || gm->presentationObjects[static_cast<size_t>(P::LastBallMarker)].get()->activeSelf();
        };
        return events;
    }
};

// The main job's special shot as its player makes it, in the battle the out-game started: the
// move of the turn's card (9504, and 9501 when its turn comes round) names the MultiBall, whose
// parent sets its three children beside it; the hits made while only those balls fly count in the
// wave's damage; within the same turn the parent changes back to a normal ball with its children
// gone, unless the shot clears the wave first (the last one takes the bosses down).
TEST_F(BattleApiEndToEnd, TheSpecialShotIsAMultiBallWhoseHitsCountAndWhichChangesBackInItsTurn) {
    ReachOutGame();
    using Ovani::GameStateID;
    struct Shot {
        uint32_t turn = 0;
        int children = 0;
        uint32_t damage = 0;
        std::string end;  // how its balls left: "normal ball" or the state that cleared the wave
    };
    std::vector<Shot> shots;
    uint32_t lastDamage = 0;
    bool flying = false;
    const OvaniClient::SoloRunResult r = PlayWatching([&](Ovani::GameManager& gm) {
        auto* balls = Ovani::BallManager::Instance();
        if (!balls || !gm.deckHp) return;
        int parents = 0, children = 0, normals = 0;
        for (const auto* ball : balls->Balls()) {
            parents += ball->objectID == Ovani::BallObjectIDs::Ball_Multi_Parent;
            children += ball->objectID == Ovani::BallObjectIDs::Ball_Multi_Child;
            normals += ball->objectID == Ovani::ObjectIDs::Ball_Normal;
        }
        if (parents > 0 && (shots.empty() || shots.back().turn != gm.turnIndex)) {
            shots.push_back(Shot{gm.turnIndex, 0, 0, {}});
        }
        const uint32_t damage = gm.deckHp->TotalHitDamage();
        if (!shots.empty() && shots.back().turn == gm.turnIndex) {
            Shot& shot = shots.back();
            shot.children = std::max(shot.children, children);
            if (parents + children > 0 && normals == 0 && damage > lastDamage) shot.damage += damage - lastDamage;
            if (flying && parents + children == 0 && shot.end.empty()) {
                const GameStateID state = gm.CurrentState();
                const bool cleared = state == GameStateID::WaitWaveResult || state == GameStateID::WaitBossDead;
                shot.end = normals > 0 ? "normal ball" : cleared ? std::string(Ovani::GameStateName(state)) : "nothing";
            }
        }
        flying = parents + children > 0;
        lastDamage = damage;
    });
    ASSERT_TRUE(r.finished && r.won) << r.reason;
    ASSERT_EQ(shots.size(), 2u);
    for (const Shot& shot : shots) {
        EXPECT_EQ(shot.children, 3) << "turn " << shot.turn;
        EXPECT_GT(shot.damage, 0u) << "turn " << shot.turn;
    }
    EXPECT_EQ(shots[0].end, "normal ball");
    EXPECT_EQ(shots[1].end, "WaitBossDead");
}

// The main job's first wave: its two bumpos' deck attacks (interval 2) count down across the
// wave's enemy turns: the first finds them at 2 and casts nothing, the second at 1, and both
// fire there, so the deck has fallen when the wave ends (the union vorch the player keeps for
// the wave's third turn ends it).
TEST_F(BattleApiEndToEnd, TheFirstWavesDeckAttacksCountDownOverTwoEnemyTurnsAndFireAtTheSecond) {
    ReachOutGame();
    EnterBattle();
    using Ovani::GameStateID;
    std::vector<std::vector<int32_t>> countdowns;  // the bumpos' as each enemy turn of wave 1 begins
    std::vector<long long> enemyTurns, deckAttacks;
    std::vector<OvaniClient::SoloWaveEnd> waves;
    OvaniClient::SoloRunOptions options;
    options.session = &client_.world();
    options.stepSession = [this] { client_.Step(); };
    OvaniClient::SoloRunEvents events;
    events.onState = [&](const OvaniClient::BattleStateChange& c) {
        auto* gm = Ovani::GameManager::Instance();
        if (c.state != GameStateID::EnemyAttack || !gm || gm->waveIndex() != 0) return;
        enemyTurns.push_back(c.frame);
        std::vector<int32_t> now;
        for (const auto* e : Ovani::Battle::EnemyManager::Of(gm->sceneObject()->world())->Lists()) {
            if (!e || e->objectID != Ovani::ObjectID(101)) continue;
            for (const auto& work : e->turnAttack.TurnAttackWorks) now.push_back(work.countDownToShot);
        }
        countdowns.push_back(now);
    };
    events.onSkill = [&](const OvaniClient::SoloSkill& skill) {
        if (skill.isEnemy && skill.skillId == 18) deckAttacks.push_back(skill.frame);
    };
    events.onWave = [&](const OvaniClient::SoloWaveEnd& wave) { waves.push_back(wave); };
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(options, events);
    ASSERT_TRUE(r.finished && r.won) << r.reason;
    ASSERT_EQ(countdowns, (std::vector<std::vector<int32_t>>{{2, 2}, {1, 1}}));
    ASSERT_GE(waves.size(), 1u);
    ASSERT_EQ(std::count_if(deckAttacks.begin(), deckAttacks.end(), [&](long long f) { return f < waves[0].frame; }), 2);
    for (long long f : deckAttacks) {
        if (f < waves[0].frame) {
            EXPECT_GE(f, enemyTurns[1]);
        }
    }
    EXPECT_LT(waves[0].deckHp, waves[0].deckHpMax);
}

// The main job's union vorch films the turn's character in its high model for the cut-in only:
// the gauge complete, the cut-in takes the high model; once the cut-in is over, the character
// swings the attack ball in its low one, and plays on in it.
TEST_F(BattleApiEndToEnd, TheUnionVorchFilmsTheCharacterInItsHighModelForItsCutinOnly) {
    ReachOutGame();
    using Sub = Ovani::Battle::UnionVorchPerformance::SubState;
    // As the performance begins, each change in it ("<model>@<sub-state>"), and as it ends.
    std::vector<std::string> changes;
    std::string model;
    bool wasInShow = false;
    const OvaniClient::SoloRunResult r = PlayWatching([&](Ovani::GameManager& gm) {
        auto* players = Ovani::PlayerManager::Instance();
        const auto* character = players ? players->MyPlayerController() : nullptr;
        if (!character) return;
        const bool inShow = gm.CurrentState() == Ovani::GameStateID::UnionVorchPerformance;
        const std::string now = character->dispMode == Ovani::Battle::ModelMode::High ? "High" : "Low";
        if (inShow && !wasInShow) {
            changes.push_back("enter " + now);
        } else if (inShow && now != model) {
            const auto& show = static_cast<Ovani::GameStateUnionVorchPerformance&>(
                gm.gameStateController->GetGameState(Ovani::GameStateID::UnionVorchPerformance));
            changes.push_back(now + "@" + std::to_string(static_cast<int>(show.performance.subState())));
        } else if (!inShow && wasInShow) {
            changes.push_back("leave " + now);
        }
        model = now;
        wasInShow = inShow;
    });
    ASSERT_TRUE(r.finished && r.won) << r.reason;
    // Each of the two union vorches (the first two waves') alike.
    const std::vector<std::string> one{"enter Low", "High@" + std::to_string(static_cast<int>(Sub::Cutin)),
                                       "Low@" + std::to_string(static_cast<int>(Sub::AttackCutin)), "leave Low"};
    std::vector<std::string> both = one;
    both.insert(both.end(), one.begin(), one.end());
    EXPECT_EQ(changes, both);
}

TEST_F(BattleApiEndToEnd, TheDirectorMakesItsPresentationObjectsAndAWinUsesThem) {
    ReachOutGame();
    EnterBattle();
    PresentationSeen seen;
    OvaniClient::SoloRunOptions options;
    options.session = &client_.world();
    options.stepSession = [this] { client_.Step(); };
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(options, seen.Events());
    ASSERT_TRUE(r.finished && r.won) << r.reason;
    EXPECT_TRUE(seen.allMade);
    EXPECT_EQ(r.coverage.Names(Engine::Coverage::Family::Object).size(), 17u);
    // One serve a turn (the first two waves' union vorches, tapped in their third turns' plays,
    // strike their rests down): the audience was on through each aim and off once the ball left;
    // each turn, the first of each wave among them, began with the wave-start camera.
    ASSERT_GE(seen.clapping.size(), 6u);
    ASSERT_EQ(seen.clapping.size() % 2, 0u);
    ASSERT_EQ(seen.specialServes.size(), seen.clapping.size() / 2);
    for (size_t i = 0; i < seen.clapping.size(); i += 2) {
        EXPECT_EQ(seen.clapping[i], seen.specialServes[i / 2] ? "PlayWait:off" : "PlayWait:on") << i;
        EXPECT_EQ(seen.clapping[i + 1], "Play:off") << i;
    }
    EXPECT_EQ(seen.vorchesInPlay, 2);
    EXPECT_EQ(seen.waveStarts, static_cast<int>(seen.clapping.size() / 2));
    EXPECT_EQ(seen.bossDeadEvents, 1);
    EXPECT_TRUE(seen.bossDeadShownAtFinish);
    EXPECT_TRUE(seen.markerShown);
}

TEST_F(BattleApiEndToEnd, ADefeatShowsTheGameOverCameraUntilTheNextTurnAndEachEnemyTurnItsEvent) {
    ReachOutGame();
    client_.SetPlayerEnabled(true);  // the continue's request and its dialogs
    EnterBattle();
    PresentationSeen seen;
    OvaniClient::SoloRunOptions options;
    options.session = &client_.world();
    options.stepSession = [this] { client_.Step(); };
    options.firstWaveAsset = OvaniClient::SoloDefeatWaveAsset();
    options.script.continueAnswers = {true, false};
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(options, seen.Events());
    ASSERT_TRUE(r.finished) << r.reason;
    EXPECT_EQ(r.state, "Gameover");
    EXPECT_TRUE(seen.allMade);
    EXPECT_TRUE(seen.gameOverCameraAtContinue);
    EXPECT_TRUE(seen.gameOverCameraAfterChange);
    EXPECT_GE(seen.enemyAttacks, 2);
    EXPECT_EQ(seen.bossDeadEvents, 0);
}

// A one-shot answer of the game API stand-in: an HTTP status and an envelope status.
OvaniTest::GameApiServer::Script Reply(int httpStatus, int32_t status) {
    OvaniTest::GameApiServer::Script script;
    script.httpStatus = httpStatus;
    script.status = status;
    return script;
}

// What the session's save holds of the game: its id, the finish kept for it (request id, body).
struct SavedFinish {
    std::string gameId, requestId;
    std::vector<uint8_t> body;
};
SavedFinish SavedFinishOf(ClientSession& client) {
    Engine::World::Scope scope(client.world());
    const auto& user = Ovani::Utility::UserDataManager::Instance();
    return {user.GameID(), user.PendingFinishRequestId(), user.PendingFinishBody()};
}

// The request ids the game API stand-in saw for the path, in order.
std::vector<std::string> RequestIds(ClientSession& client, const std::string& path) {
    std::vector<std::string> ids;
    for (const auto& c : client.standIns()->api().captured()) {
        if (c.path != path) continue;
        const std::string* id = c.Header("X-Korva-Request-Id");
        ids.push_back(id ? *id : "");
    }
    return ids;
}

// A finish the game API does not answer (a status handed back, a fatal status whose dialog the
// player answers) is no win: no result, and the session's save keeps the game and the finish as
// it was sent, under a fresh request id (the spent one would only be answered with the refusal
// again), for the next start to send.
class UnansweredFinish : public BattleApiEndToEnd, public ::testing::WithParamInterface<int32_t> {};

TEST_P(UnansweredFinish, IsKeptInTheSaveAndReportsNoWin) {
    ReachOutGame();
    client_.standIns()->api().Push("/game/game_finish", Reply(200, GetParam()));
    OvaniClient::SoloRunOptions options;
    options.answerDialogs = [this](bool on) { client_.SetPlayerEnabled(on); };
    const OvaniClient::SoloRunResult r = Play(options);
    ASSERT_TRUE(r.finished) << r.reason;
    EXPECT_FALSE(r.won);
    EXPECT_TRUE(r.finishUnanswered);
    EXPECT_NE(r.reason.find("finish not answered"), std::string::npos) << r.reason;
    const auto bodies = Bodies(client_, "/game/game_finish");
    ASSERT_EQ(bodies.size(), 1u);
    for (int i = 0; i < 600 && Ovani::Battle::BattleGameRequests::Of(client_.world()).SavesPending(); ++i) client_.Step();
    const SavedFinish saved = SavedFinishOf(client_);
    EXPECT_EQ(saved.gameId, "G-78");
    EXPECT_EQ(saved.requestId.size(), 32u);
    EXPECT_NE(saved.requestId, RequestIds(client_, "/game/game_finish").at(0));
    EXPECT_EQ(OvaniTest::PythonDecode({saved.body}), OvaniTest::PythonDecode({bodies[0]}));
    Engine::World::Scope scope(client_.world());
    EXPECT_FALSE(Ovani::Api::Game::GameResultStore::Instance().gameResultInfo);
}

INSTANTIATE_TEST_SUITE_P(Statuses, UnansweredFinish, ::testing::Values(20001, 5000));

// A server error on the finish is retried through the request layer's dialog, and the battle
// waits for it: once the resend is answered the session's save forgets the game (and the kept
// finish) and the suspend files go, though the finish request ran while the battle waited.
TEST_F(BattleApiEndToEnd, AFinishRetriedAfterAServerErrorForgetsTheGameInTheSession) {
    ReachOutGame();
    client_.standIns()->api().Push("/game/game_finish", Reply(500, 0));
    OvaniClient::SoloRunOptions options;
    options.answerDialogs = [this](bool on) { client_.SetPlayerEnabled(on); };
    options.suspendCacheFolder = (client_.dataRoot() / "cache").string();
    const OvaniClient::SoloRunResult r = Play(options);
    ASSERT_TRUE(r.finished) << r.reason;
    EXPECT_TRUE(r.won);
    // The same request twice: one id, so a server that got the first would answer the second alike.
    const std::vector<std::string> ids = RequestIds(client_, "/game/game_finish");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], ids[1]);
    for (int i = 0; i < 600 && Ovani::Battle::BattleGameRequests::Of(client_.world()).SavesPending(); ++i) client_.Step();
    const SavedFinish saved = SavedFinishOf(client_);
    EXPECT_EQ(saved.gameId, "");
    EXPECT_EQ(saved.requestId, "");
    EXPECT_TRUE(saved.body.empty());
    std::error_code ec;
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(client_.dataRoot() / "cache" / "PlayInterruptedData", ec)) {
        files += e.path().extension() == ".dat";
    }
    EXPECT_EQ(files, 0u);
}

// The defeat's continue is paid for at the game API before the yes counts: a continue the server
// takes restores the deck (its body the game and the next continue count); one it refuses, or
// one the player's crystals do not cover (never sent), asks the question again, and the second
// answer gives up. A server error is retried through the request layer's dialog first.
struct ContinueCase {
    const char* name;
    std::optional<OvaniTest::GameApiServer::Script> script;
    uint64_t crystals;
    size_t sent;          // continue requests that reach the stand-in
    bool continued;
};

class PaidContinue : public BattleApiEndToEnd, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(PaidContinue, GoesThroughTheGameApi) {
    const ContinueCase& c = GetParam();
    ReachOutGame();
    {
        Engine::World::Scope scope(client_.world());
        Ovani::Utility::UserItem crystal;
        crystal.ItemCategory = 2;
        crystal.ItemId = 1;
        crystal.Count = c.crystals;
        Ovani::Utility::UserDataManager::Instance().SetUserItems({crystal});
    }
    if (c.script) client_.standIns()->api().Push("/game/continue", *c.script);
    client_.SetPlayerEnabled(true);  // answers the retry dialog
    OvaniClient::SoloRunOptions options;
    options.firstWaveAsset = 45;  // an enemy no serve brings down, whose attack empties the deck
    options.script.continueAnswers = {true, false};
    std::vector<Ovani::GameStateID> states;
    EnterBattle();
    options.session = &client_.world();
    options.stepSession = [this] { client_.Step(); };
    OvaniClient::SoloRunEvents events;
    events.onState = [&](const OvaniClient::BattleStateChange& change) { states.push_back(change.state); };
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(options, events);
    ASSERT_TRUE(r.finished) << r.reason;
    EXPECT_EQ(r.state, "Gameover");
    const auto continues = OvaniTest::PythonDecode(Bodies(client_, "/game/continue"));
    EXPECT_EQ(continues.size(), c.sent);
    for (const auto& body : continues) EXPECT_EQ(body, "{str:1:str:G-78,str:2:int:1}");
    EXPECT_EQ(std::count(states.begin(), states.end(), Ovani::GameStateID::ContinueYes), c.continued ? 1 : 0);
    // Two defeats with a continue between them, one without.
    EXPECT_EQ(std::count(states.begin(), states.end(), Ovani::GameStateID::Turnover), c.continued ? 2 : 1);
    EXPECT_EQ(r.retireRequests, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaidContinue,
    ::testing::Values(ContinueCase{"Taken", std::nullopt, 300, 1, true},
                      ContinueCase{"Refused", Reply(200, 20002), 300, 1, false},
                      ContinueCase{"NoCrystals", std::nullopt, 49, 0, false},
                      ContinueCase{"ServerErrorRetried", Reply(500, 0), 300, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The out-game's start: the game start with the account and the deck, the game's id saved, the
// battle's root scene entered.
class BattleRoadEndToEnd : public BattleApiEndToEnd {
protected:
    void LeaveBattle(const std::string& failure) {
        client_.SetPlayerEnabled(true);  // it answers the error dialog
        client_.LeaveBattle(failure);
        ASSERT_TRUE(client_.RunUntil([&] { return client_.BackInOutGame(); }, 1200)) << "in " << client_.activeScene();
        EXPECT_EQ(client_.activeScene(), "OutGameUIScene");
    }
    const Ovani::OutGame::OutGameStandInState& outGame() {
        return client_.world().Get<Ovani::OutGame::OutGameStandInState>();
    }
    // Plays the battle once the test has entered it.
    OvaniClient::SoloRunResult PlayEntered() {
        OvaniClient::SoloRunOptions options;
        options.session = &client_.world();
        options.stepSession = [this] { client_.Step(); };
        OvaniClient::SoloRunEvents events;
        events.onRequest = [this](const OvaniClient::SoloRequest& r) {
            requests_.push_back(r.path + (r.succeeded ? " answered" : " failed"));
        };
        return OvaniClient::RunSolo(options, events);
    }
    std::vector<std::string> requests_;
};

TEST_F(BattleRoadEndToEnd, TheOutGameStartsTheQuestAndTheClientReturnsAfterTheResult) {
    ReachOutGame();
    EnterBattle();
    EXPECT_EQ(client_.standIns()->apiPaths(), std::vector<std::string>{"/game/game_start"});
    EXPECT_EQ(SavedGameId(client_), "G-78");  // saved before the battle scenes, as a resume needs
    const auto start = OvaniTest::PythonDecode(Bodies(client_, "/game/game_start"));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_NE(start[0].find("{str:1:int:903,str:2:[str:" + myId_ + "],str:3:["), std::string::npos) << start[0];

    const OvaniClient::SoloRunResult r = PlayEntered();
    ASSERT_TRUE(r.finished && r.won) << r.reason;
    LeaveBattle("");
    // Quest 903 is a story quest: the return opens the story frame, whose result the player takes.
    EXPECT_TRUE(client_.RunUntil([&] { return outGame().storyResultsTaken == 1; }, 600));
    client_.RunUntil([] { return false; }, 60);  // the out-game again starts nothing
    EXPECT_EQ(client_.standIns()->apiPaths(),
              (std::vector<std::string>{"/game/game_start", "/game/game_info", "/game/game_finish"}));
    EXPECT_EQ(outGame().gameStarts, 1);
    {
        Engine::World::Scope scope(client_.world());
        EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().outGameTransitionID, Ovani::Utility::OutGameTransitionID::None);
        EXPECT_TRUE(Ovani::Api::Game::GameResultStore::Instance().gameResultInfo) << "kept for the result screen";
    }
    EXPECT_EQ(log_.Count(Engine::LogType::Error), 0u) << e2e_test::ErrorLines(log_);
}

// A returning player's Resource quest: back from its battle, the home frame shows the result over
// the road the quest was picked on (mode select, group select, stage select, rebuilt still), and
// once the player has closed the result it stands on the stage select with header and footer.
TEST_F(BattleRoadEndToEnd, AResourceQuestsResultIsShownOverTheRebuiltRoadOnHome) {
    // The fixture's quest 903 in a Resource group open now: the schedule reply names its group's
    // category and period.
    auto& api = client_.standIns()->api();
    Ovani::Master::QuestDailyScheduleResponse schedule;
    {
        const std::vector<uint8_t> fixture = api.FixtureData("/quest/daily_schedule");
        Framework::MsgPackReader reader(fixture);
        schedule.Unpack(reader);
    }
    uint32_t groupId = 0;
    for (const auto& q : schedule.Quests)
        if (q.Id == OvaniClient::SoloQuestId()) groupId = q.GroupId;
    ASSERT_NE(groupId, 0u);
    for (auto& g : schedule.QuestGroups)
        if (g.Id == groupId) g.QuestCategory = static_cast<int32_t>(Ovani::QuestCategory::Resource);
    Ovani::Master::QuestGroupSchedule open;
    open.Id = 99;
    open.QuestGroupId = groupId;
    open.StartAt = 0;
    open.EndAt = 0xFFFFFFFFu;
    schedule.QuestGroupSchedules.push_back(open);
    Framework::MsgPackWriter writer;
    schedule.Pack(writer);
    api.SetFixtureData("/quest/daily_schedule", {writer.Written().begin(), writer.Written().end()});
    // The stand-in's finish names the quest played, as a server's does.
    ReachOutGame();
    EnterBattle();
    const OvaniClient::SoloRunResult r = PlayEntered();
    ASSERT_TRUE(r.finished && r.won) << r.reason;
    client_.SetPlayerEnabled(false);  // the test looks at the result before the player closes it
    client_.LeaveBattle("");
    ASSERT_TRUE(client_.RunUntil([&] { return client_.BackInOutGame(); }, 1200)) << "in " << client_.activeScene();
    Engine::World::Scope scope(client_.world());
    auto stack = [] {
        std::vector<std::string> names;
        auto* manager = Ovani::OutGame::OutGameUIManager::Instance();
        if (!manager) return names;
        for (auto* modal : manager->activeModalPresenter)
            if (auto* w = dynamic_cast<Ovani::OutGame::StandInWindow*>(modal)) names.push_back(w->line().name);
        return names;
    };
    auto home = [] {
        auto* manager = Ovani::OutGame::OutGameUIManager::Instance();
        return manager ? dynamic_cast<Ovani::OutGame::OutGameUIHomeFrameWindowPresenter*>(manager->currentFramePresenter) : nullptr;
    };
    ASSERT_TRUE(client_.RunUntil([&] { return home() && home()->IsResultChainRunning(); }, 600)) << "the home's result chain";
    EXPECT_EQ(stack(), (std::vector<std::string>{"ModeSelect", "GroupSelect", "StageSelect", "InGameResultKizuna", "InGameResult"}));
    EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().outGameTransitionID, Ovani::Utility::OutGameTransitionID::None);
    EXPECT_FALSE(Ovani::Api::Game::GameResultStore::Instance().gameResultInfo) << "taken once";
    client_.SetPlayerEnabled(true);
    // The fixture's finish names two players: the bonds result follows the result.
    ASSERT_TRUE(client_.RunUntil([&] { return !home()->IsResultChainRunning() && stack().size() == 3; }, 900))
        << ::testing::PrintToString(stack());
    EXPECT_EQ(stack().back(), "StageSelect");
    EXPECT_EQ(Ovani::OutGame::OutGameUIManager::Instance()->modalMode, Ovani::OutGame::OutGameUIModalMode::Normal);
    const auto& calls = outGame().calls;
    for (const std::string& call : std::vector<std::string>{"GroupSelect.Initialize(2)",
                                                            "StageSelect.Initialize(" + std::to_string(groupId) + ")",
                                                            "InGameResult.PlayAnimation(" + std::to_string(OvaniClient::SoloQuestId()) + ")",
                                                            "InGameResultKizuna.PlayAnimation(" + std::to_string(OvaniClient::SoloQuestId()) + ")"}) {
        EXPECT_EQ(std::count(calls.begin(), calls.end(), call), 1) << call;
    }
    EXPECT_EQ(outGame().storyResultsTaken, 0);
    EXPECT_EQ(log_.Count(Engine::LogType::Error), 0u) << e2e_test::ErrorLines(log_);
}

TEST_F(BattleRoadEndToEnd, AQuestTheScheduleDoesNotKnowIsNotStarted) {
    ReachOutGame();
    client_.StartQuest(4711);
    // The player tours the footer's tabs and the header's menu before the quest road.
    ASSERT_TRUE(client_.RunUntil([&] { return !client_.questStartFailure().empty(); }, 900));
    EXPECT_EQ(client_.questStartFailure(), "quest 4711 is not in the quest schedule");
    EXPECT_EQ(client_.activeScene(), "OutGameUIScene");
    EXPECT_EQ(client_.standIns()->apiPaths(), std::vector<std::string>{});
}

// Each game info the battle cannot set up (the battle flow's table) ends in the error dialog and
// the out-game; the game is neither finished nor retired.
class BadGameInfoRoad : public BattleRoadEndToEnd, public ::testing::WithParamInterface<size_t> {};

TEST_P(BadGameInfoRoad, EndsInTheErrorDialogAndTheOutGame) {
    const OvaniTest::BadGameInfo& bad = OvaniTest::BadGameInfos()[GetParam()];
    SCOPED_TRACE(bad.name);
    auto& api = client_.standIns()->api();
    const std::vector<uint8_t> fixture = api.FixtureData("/game/game_info");
    Ovani::Api::Game::GameInfoResponse reply;
    Framework::MsgPackReader reader(fixture);
    reply.Unpack(reader);
    ASSERT_TRUE(reply.UserGameInfo && reply.UserGameInfo->GameInfo);
    bad.spoil(reply.UserGameInfo);
    Framework::MsgPackWriter writer;
    reply.Pack(writer);
    api.SetFixtureData("/game/game_info", {writer.Written().begin(), writer.Written().end()});

    ReachOutGame();
    EnterBattle();
    const OvaniClient::SoloRunResult r = PlayEntered();
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.reason.find(bad.says), std::string::npos) << r.reason;
    EXPECT_TRUE(e2e_test::LeftThroughErrorDialog(client_, r.reason));
    EXPECT_EQ(client_.standIns()->apiPaths(), (std::vector<std::string>{"/game/game_start", "/game/game_info"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadGameInfoRoad, ::testing::Range<size_t>(0, OvaniTest::BadGameInfos().size()));

}  // namespace

// Each wave brings its enemies' pools as it becomes current and gives the wave before it back;
// the player change holds the next wave's start until its pools are in. Wave 2's bubble (107) is
// its own; wave 1's shield bumpo (103) is in no later wave (its plain bumpos, 101, ride wave 2's
// ferris wheel too).
TEST_F(BattleApiEndToEnd, EachWaveLoadsItsOwnPoolsAndThePlayerChangeWaitsForThem) {
    using Framework::Utility::ObjectPool::ObjectPoolManager;
    using Ovani::GameStateID;
    using Ovani::ObjectID;
    ReachOutGame();
    EnterBattle();
    constexpr int kSlowFrames = 150;
    {
        // The bubble's template comes late: the change after wave 1 must wait for it.
        Engine::World::Scope scope(client_.world());
        Engine::AssetPackage::Current().SetFault("guid-enemy-bubble", Engine::AssetFault::Delay, kSlowFrames);
    }
    struct Seen {
        GameStateID state;
        long long frame;
        bool waveLoaded;
        std::vector<uint32_t> loadedWaves;
        bool bubble, shieldBumpo;
    };
    std::vector<Seen> seen;
    OvaniClient::SoloRunOptions options;
    options.session = &client_.world();
    options.stepSession = [this] { client_.Step(); };
    OvaniClient::SoloRunEvents events;
    events.onState = [&](const OvaniClient::BattleStateChange& c) {
        if (c.state != GameStateID::EnemyAppear && c.state != GameStateID::PlayerChange &&
            c.state != GameStateID::WaitWaveResult)
            return;
        auto* gm = Ovani::GameManager::Instance();
        auto* pools = ObjectPoolManager::Instance();
        ASSERT_TRUE(gm && pools);
        seen.push_back({c.state, c.frame, gm->IsWaveLoaded(),
                        std::vector<uint32_t>(pools->loadedWaveIDs.begin(), pools->loadedWaveIDs.end()),
                        pools->IsSceneObjectLoaded(ObjectID(107)), pools->IsSceneObjectLoaded(ObjectID(103))});
    };
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(options, events);
    ASSERT_TRUE(r.finished && r.won) << r.reason;
    EXPECT_EQ(r.waves, 3);

    std::vector<Seen> appears, changes, results;
    for (const Seen& s : seen) {
        (s.state == GameStateID::EnemyAppear ? appears : s.state == GameStateID::PlayerChange ? changes : results).push_back(s);
    }
    ASSERT_GE(appears.size(), 3u);
    ASSERT_GE(results.size(), 2u);
    const auto& waves = battle_test::kFixtureQuestWaves;
    // Wave 1 with the battle's load; its kinds are in, the bubble is not.
    EXPECT_TRUE(appears[0].waveLoaded);
    EXPECT_EQ(appears[0].loadedWaves, std::vector<uint32_t>{waves[0]});
    EXPECT_TRUE(appears[0].shieldBumpo);
    EXPECT_FALSE(appears[0].bubble);
    // Wave 2's change began with its pools still loading, and its enemies came only once they were in.
    const Seen* change2 = nullptr;
    for (const Seen& s : changes) {
        if (s.frame > results[0].frame) {
            change2 = &s;
            break;
        }
    }
    ASSERT_TRUE(change2);
    EXPECT_FALSE(change2->waveLoaded);
    EXPECT_EQ(change2->loadedWaves, std::vector<uint32_t>{waves[0]});
    const Seen* appear2 = nullptr;
    for (const Seen& s : appears) {
        if (s.frame > change2->frame) {
            appear2 = &s;
            break;
        }
    }
    ASSERT_TRUE(appear2);
    EXPECT_GE(appear2->frame - results[0].frame, kSlowFrames);
    EXPECT_TRUE(appear2->waveLoaded);
    EXPECT_EQ(appear2->loadedWaves, std::vector<uint32_t>{waves[1]});
    EXPECT_TRUE(appear2->bubble);
    EXPECT_FALSE(appear2->shieldBumpo) << "wave 1's pools went back once wave 2's were in";
    // Wave 3 gives the bubble back.
    EXPECT_EQ(appears.back().loadedWaves, std::vector<uint32_t>{waves[2]});
    EXPECT_FALSE(appears.back().bubble);
}

// A later wave whose pools do not come cannot start: the battle stops at the player change that
// waits for them, and the session takes the player out through the battle's error dialog, as a
// load that fails at the start does.
TEST_F(BattleApiEndToEnd, AWaveWhosePoolsFailToLoadTakesThePlayerOutOfTheBattle) {
    ReachOutGame();
    EnterBattle();
    {
        Engine::World::Scope scope(client_.world());
        Engine::AssetPackage::Current().SetFault("guid-enemy-bubble", Engine::AssetFault::Fail);
    }
    int waveEnds = 0;
    OvaniClient::SoloRunOptions options;
    options.session = &client_.world();
    options.stepSession = [this] { client_.Step(); };
    OvaniClient::SoloRunEvents events;
    events.onWave = [&](const OvaniClient::SoloWaveEnd&) { ++waveEnds; };
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(options, events);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(r.loadFailed);
    EXPECT_EQ(waveEnds, 1) << "wave 1 plays; wave 2 never starts";
    EXPECT_NE(r.reason.find("the pools of wave " + std::to_string(battle_test::kFixtureQuestWaves[1])), std::string::npos)
        << r.reason;
    EXPECT_EQ(r.finishRequests, 0);

    EXPECT_TRUE(e2e_test::LeftThroughErrorDialog(client_, r.reason));
}
