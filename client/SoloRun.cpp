#include "SoloRun.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "FixtureQuestData.h"
#include "SessionGameApi.h"
#include "app/common/CommonObject.h"
#include "StandInBattleClient.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/flow/GameWaveController.h"
#include "battle/flow/InGameDataManager.h"
#include "data/user/UserDataManager.h"
#include "net/room/AppNetworkManager.h"

namespace OvaniClient {

uint32_t SoloQuestId() { return kFixtureQuestId; }
uint32_t SoloDefeatWaveAsset() { return kDefeatWaveAsset; }

SoloRunResult RunSolo(const SoloRunOptions& options, const SoloRunEvents& events) {
    SoloRunResult result;
    SessionGameApi* api = options.api;
    // With the session's game API the battle reads the master rows and waves the session
    // downloaded; without it, the fixtures'.
    std::optional<SessionContent> content;
    if (api) content = SessionContent::Of(api->session());
    // The battle keeps its suspend files as a real one does, so a run killed mid-battle leaves a
    // snapshot that the next run on that folder resumes from.
    StandInBattleClient client({}, content ? &*content : nullptr);
    // (After the client's set-up, which gives its world a device folder of its own.)
    client.Do([&] { Ovani::Battle::InstallBattleSuspendService(Engine::World::Current(), {}, options.suspendCacheFolder); });
    // The result, with the ports the battle's world asked for while nothing provided them.
    const auto reported = [&client](SoloRunResult& r) -> SoloRunResult {
        r.missingPorts = client.world.MissingPorts();
        r.coverage = client.world.Get<Engine::Coverage>().Snapshot();
        return r;
    };
    // The answers' hook refers to this run's client: it goes with the run, whichever way it ends.
    struct Unhook {
        SessionGameApi* api;
        ~Unhook() {
            if (api) api->onAnswered = nullptr;
        }
    } unhook{api};
    // The quest data set up for this battle goes with it.
    struct DisposeQuestData {
        StandInBattleClient& client;
        bool used = false;
        ~DisposeQuestData() {
            if (used) client.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
        }
    } questData{client};
    // While the battle loads, the session's loading screen follows it: the four progress values
    // of the battle world's CommonObject go to the session's, each change reported.
    bool loading = false;
    SoloLoadProgress shown;
    auto showProgress = [&] {
        SoloLoadProgress now = client.Do([&] {
            SoloLoadProgress p;
            if (auto* common = Ovani::CommonObject::Instance()) {
                p = {client.frame, common->LoadProgressOfGameSceneRoot, common->LoadProgressOfGameScene,
                     common->LoadProgressOfGameManager, common->LoadProgressOfObjectPool, 0.0f};
            }
            return p;
        });
        if (now.root == shown.root && now.scene == shown.scene && now.director == shown.director && now.pools == shown.pools) return;
        Engine::World::Scope scope(api->session());
        if (auto* common = Ovani::CommonObject::Instance()) {
            common->LoadProgressOfGameSceneRoot = now.root;
            common->LoadProgressOfGameScene = now.scene;
            common->LoadProgressOfGameManager = now.director;
            common->LoadProgressOfObjectPool = now.pools;
            now.overall = common->GetLoadProgressOfGameSceneRoot();
        }
        shown = now;
        if (events.onLoadProgress) events.onLoadProgress(now);
    };
    // One battle frame, and the session's world while it owes the battle an answer.
    auto step = [&] {
        client.Step();
        if (api && loading) showProgress();
        if (api && api->Busy() && options.stepSession) options.stepSession();
    };
    // A battle its data cannot support does not start; the caller leaves the battle with the
    // reason (the session's error dialog, then the out-game).
    auto failLoad = [&](const std::string& why) {
        result.reason = "the battle cannot be loaded: " + why;
        return reported(result);
    };
    if (!client.dataError.empty()) return failLoad(client.dataError);
    std::shared_ptr<const Ovani::Api::Game::UserGameInfo> info;
    if (api) {
        api->onAnswered = [&](const Ovani::Network::GameRequestCore& r) {
            if (events.onRequest) events.onRequest(SoloRequest{client.frame, r.ApiName(), r.IsSucceeded()});
        };
        const SessionGameApi::StartedGame game = api->SavedGame(options.stepSession);
        if (game.gameId.empty()) {
            result.reason = "the session's save names no started game";
            return reported(result);
        }
        if (!game.reason.empty()) {
            result.reason = game.reason;
            return reported(result);
        }
        result.gameId = game.gameId;
        uint64_t userCode = 0;
        {
            Engine::World::Scope scope(api->session());
            userCode = Ovani::Utility::UserDataManager::Instance().SavedData().UserCode;
        }
        // The battle's world plays the session's account in the game the server started (signed
        // up, so its root scene loads the game rather than the tutorial).
        auto save = client.Do([&] {
            auto& user = Ovani::Utility::UserDataManager::Instance();
            user.SetUserAccount(*game.account);
            user.SavedData().UserCode = userCode;
            if (game.quest.Id != 0) {
                user.SetQuestDailySchedule({}, {game.group}, {game.quest});
            } else {
                user.SetQuestDailySchedule({}, {}, {});
            }
            return user.SetAndSaveGameData(game.gameId, false);
        });
        for (int i = 0; i < 600 && !save.IsCompleted(); ++i) client.Step();
        client.Do([&] { api->ServeBattle(Engine::World::Current()); });
        info = game.info;
    }
    try {
        // As the battle scene does, the room hears that loading began (alone: no room).
        client.Do([] { Ovani::AppNetworkManager::Current().OnLoadingBegin(); });
        if (api) {
            // The battle's own scenes load it from the game info; the quest data they set up goes
            // with the battle.
            questData.used = true;
            loading = true;
            client.LoadScenes(step, info, options.firstWaveAsset, showProgress);
            loading = false;
        } else {
            if (const std::string why = client.LoadWaves(options.firstWaveAsset); !why.empty()) return failLoad(why);
            client.Load([&] { client.Step(); });
        }
    } catch (const std::exception& e) {
        result.reason = api ? "the battle cannot be loaded: " + std::string(e.what()) : e.what();
        return reported(result);
    }
    result.started = true;
    client.frame = 0;
    Ovani::GameManager& director = client.director();
    // A wave ends in its result or, the last, in the boss's death or the defeat; the hits'
    // damage is counted per wave until the wave's result clears it.
    // A resumed battle counts its waves on from the wave it came back in.
    int wavesBefore = 0;
    auto waveEnd = [&](const BattleStateChange& change) {
        using S = Ovani::GameStateID;
        if (change.state != S::WaitWaveResult && change.state != S::BossDead && change.state != S::Gameover) return;
        SoloWaveEnd end{++result.waves + wavesBefore, change.frame, director.deckHp->TotalHitDamage(), director.deckHp->DeckHp,
                        director.deckHp->DeckHpMax};
        if (events.onWave) events.onWave(end);
    };
    bool served = false;
    bool wavesTaken = false;
    client.StartDriver(options.script, [&](const BattleStateChange& change) {
        using S = Ovani::GameStateID;
        // The wave a resume came back in is known once the Resume state has left.
        if (result.resumed && !wavesTaken) {
            wavesTaken = true;
            wavesBefore = std::max(0, director.gameWaveController->WaveIndex);
            // Back into the finish: every wave ended before the kill.
            if (change.state == S::Finish) wavesBefore = Ovani::Battle::InGameDataManager::Instance().MaxQuestWave();
        }
        if (change.state == S::Resume) result.resumed = true;
        if (change.state == S::OpeningProgress && result.resumed) result.openedAfterResume = true;
        // The first serve marks the game as begun in the session's save (a battle killed before
        // it is not offered to resume).
        if ((change.state == S::ServiceShot || change.state == S::ServiceShotWait) && !served && api) {
            served = true;
            api->MarkGameStarted();
        }
        if (events.onState) {
            // The listener may look into the battle (its director, its objects).
            Engine::World::Scope scope(client.world);
            events.onState(change);
        }
        waveEnd(change);
    });
    const auto interrupted = [&] { return options.interruptAt >= 0 && client.frame >= options.interruptAt; };
    auto* finish = dynamic_cast<Ovani::GameStateFinish*>(&director.gameStateController->GetGameState(Ovani::GameStateID::Finish));
    bool won = false;
    // A won battle's finish still has its steps to go: its request, its error handling, its
    // answer and the save that forgets the game.
    const auto finishPending = [&] { return won && finish && !finish->isResultShown() && !finish->isFinishUnanswered(); };
    const auto stopHere = [&] {
        // The session's saves already begun land (a kill a moment later), answers still on their
        // way do not; the battle's world stops here.
        for (int i = 0; i < 600 && api && api->SavesPending() && options.stepSession; ++i) options.stepSession();
        result.interrupted = true;
        result.frames = client.frame;
        result.state = std::string(Ovani::GameStateName(director.CurrentState()));
        client.driver->onStateChange = nullptr;
        return reported(result);
    };
    while (client.frame < options.maxFrames && !client.driver->IsOver() && !interrupted()) step();
    if (interrupted() && !client.driver->IsOver()) return stopHere();
    result.finished = client.driver->IsOver();
    result.frames = client.frame;
    // The battle is not torn down while its finish waits for its answer (the player answers what
    // the request's error handling asks, a retry); a kill may come at any of its steps. (The
    // save runs off the main thread, so the frames it takes vary; the bound only stops a request
    // or a save that hangs.)
    won = result.finished && director.CurrentState() == Ovani::GameStateID::Finish;
    for (int i = 0; i < 3 && result.finished && !(won && interrupted()); ++i) step();
    if (finishPending() && options.answerDialogs) options.answerDialogs(true);
    for (int i = 0; i < 20000 && finishPending() && !interrupted(); ++i) step();
    if (options.answerDialogs) options.answerDialogs(false);
    if (finishPending() && interrupted()) return stopHere();
    // Won only once the game API has the result: a finish left unanswered reports no success.
    result.won = won && (!finish || finish->isResultShown());
    result.finishUnanswered = won && !result.won;
    // A defeat's retire (and the session's save after it) is not awaited by the battle, but its
    // task, like the finish's, must end before the world goes: the game data's reset after it
    // saves off the main thread.
    for (int i = 0; i < 600 && api && api->Busy(); ++i) step();
    auto* gameover =
        dynamic_cast<Ovani::GameStateGameover*>(&director.gameStateController->GetGameState(Ovani::GameStateID::Gameover));
    for (int i = 0; i < 20000 && gameover && !gameover->isRetireEnded(); ++i) step();
    result.waves += wavesBefore;
    result.state = std::string(Ovani::GameStateName(director.CurrentState()));
    result.score = director.deckHp->Score();
    result.deckHp = director.deckHp->DeckHp;
    result.deckHpMax = director.deckHp->DeckHpMax;
    result.finishRequests = api ? api->finishRequests : client.finishRequests;
    result.retireRequests = api ? api->retireRequests : client.retireRequests;
    if (!result.finished) {
        result.reason = "the battle did not end within " + std::to_string(options.maxFrames) + " frames (in " +
                        result.state + ")";
    } else if (result.finishUnanswered) {
        result.reason = "finish not answered: the game and its finish are kept for the next start";
    }
    client.driver->onStateChange = nullptr;
    return reported(result);
}

}  // namespace OvaniClient
