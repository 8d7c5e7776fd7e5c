#include "SoloRun.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>

#include "FixtureQuestData.h"
#include "GalleryQuestData.h"
#include "StandInBattleClient.h"
#include "StandInGame.h"
#include "app/common/CommonObject.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/BattleGameRequests.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/flow/GameWaveController.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/skill/SkillManager.h"
#include "battle/setup/BattleSetup.h"
#include "data/user/UserDataManager.h"
#include "engine/device/Application.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "net/room/AppNetworkManager.h"

namespace OvaniClient {

uint32_t SoloQuestId() { return kFixtureQuestId; }
std::vector<uint32_t> PlayableQuests() {
    std::vector<uint32_t> quests{kFixtureQuestId};
    quests.insert(quests.end(), std::begin(kGalleryQuestIds), std::end(kGalleryQuestIds));
    return quests;
}
uint32_t SoloDefeatWaveAsset() { return kDefeatWaveAsset; }

namespace {

// What the battle hooks into the session's world for its time there, put back as it was when
// the run ends, whichever way: the battle's services and the answers' hook.
class SessionHooks {
public:
    explicit SessionHooks(Engine::World& world)
        : world_(world),
          load_(world.Get<Ovani::Battle::BattleLoadServices>()),
          finish_(world.Get<Ovani::BattleFinishService>()),
          flow_(world.Get<Ovani::BattleFlowServices>()) {}
    ~SessionHooks() {
        Ovani::Battle::BattleGameRequests::Of(world_).onAnswered = nullptr;
        world_.Get<Ovani::Battle::BattleLoadServices>() = load_;
        world_.Get<Ovani::BattleFinishService>() = finish_;
        world_.Get<Ovani::BattleFlowServices>() = flow_;
    }
    SessionHooks(const SessionHooks&) = delete;
    SessionHooks& operator=(const SessionHooks&) = delete;

private:
    Engine::World& world_;
    Ovani::Battle::BattleLoadServices load_;
    Ovani::BattleFinishService finish_;
    Ovani::BattleFlowServices flow_;
};

// Whether the content server's catalogue has joined this session's packaged content.
struct ContentCatalogueJoined {
    bool joined = false;
};

}  // namespace

SoloRunResult RunSolo(const SoloRunOptions& options, const SoloRunEvents& events) {
    SoloRunResult result;
    if (!options.session) {
        result.reason = "the solo battle has no session to play in";
        return result;
    }
    // The battle plays in the session's own world: its save, master data, asset and sound
    // managers, dialogs and request pipeline are the battle's, and its own states send its game
    // API requests there.
    Engine::World& world = *options.session;
    Ovani::Battle::BattleGameRequests& api = Ovani::Battle::BattleGameRequests::Of(world);
    // The session may play more than one battle: this one's requests are counted from here.
    const int finishesBefore = api.finishRequests, retiresBefore = api.retireRequests;
    const auto reported = [&world](SoloRunResult& r) -> SoloRunResult {
        r.missingPorts = world.MissingPorts();
        r.coverage = world.Get<Engine::Coverage>().Snapshot();
        return r;
    };
    SessionHooks hooks(world);
    // The session's player stays out of the battle (the scripted driver plays it) but for the
    // dialogs of a won battle's finish, below.
    if (options.answerDialogs) options.answerDialogs(false);
    const std::function<void()> stepSession =
        options.stepSession ? options.stepSession : std::function<void()>([&world] { world.Get<Engine::PlayerLoop>().Step(); });

    long long frame = 0;
    std::unique_ptr<Ovani::Battle::BattleSetup> battle;
    std::unique_ptr<BattleDriver> driver;
    // The battle's enemies as they come and fall, at the frame being stepped, from whichever enemy
    // manager the battle's world holds.
    Ovani::Battle::EnemyManager* watchedEnemies = nullptr;
    const auto watchEnemies = [&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(world);
        if (!events.onEnemy || !enemies || enemies == watchedEnemies) return;
        watchedEnemies = enemies;
        const auto report = [&events, &frame](const Ovani::Battle::EnemyBaseController& e, bool killed) {
            events.onEnemy(SoloEnemy{frame + 1, killed, static_cast<int32_t>(e.objectID), e.groupIndex, e.rootIndex, e.life});
        };
        enemies->OnEnemyCreated += [report](const Ovani::Battle::EnemyBaseController& e) { report(e, false); };
        enemies->OnEnemyKilled += [report](const Ovani::Battle::EnemyBaseController& e) { report(e, true); };
    };
    // The skills that run on the battle's client, from whichever skill manager its world holds.
    Ovani::SkillManager* watchedSkills = nullptr;
    const auto watchSkills = [&] {
        auto* skills = Ovani::SkillManager::Of(world);
        if (!events.onSkill || !skills || skills == watchedSkills) return;
        watchedSkills = skills;
        skills->OnActuated += [&events, &frame](const Ovani::SkillManager::Actuated& a) {
            events.onSkill(SoloSkill{frame + 1, a.isEnemy, a.param.cardIndex, a.skillID, a.bullets});
        };
    };
    // One frame of the session's world with the battle in it, the driver acting before it.
    auto step = [&] {
        if (battle) {
            watchEnemies();
            watchSkills();
        }
        if (driver) driver->BeforeFrame();
        stepSession();
        ++frame;
        if (driver) driver->Observe(frame);
        api.Busy();  // reports the answers that landed
    };
    // The quest data set up for this battle goes with it.
    struct DisposeQuestData {
        Engine::World& world;
        bool used = false;
        ~DisposeQuestData() {
            if (!used) return;
            Engine::World::Scope scope(world);
            Ovani::Battle::InGameDataManager::Instance().Dispose();
        }
    } questData{world};

    api.onAnswered = [&](const Ovani::Network::GameRequestCore& r) {
        if (events.onRequest) events.onRequest(SoloRequest{frame, r.ApiName(), r.IsSucceeded()});
    };
    // The game the session's save names, which the out-game started (ClientSession::StartQuest);
    // the battle's root scene asks the game API for its info.
    {
        Engine::World::Scope scope(world);
        auto& user = Ovani::Utility::UserDataManager::Instance();
        result.gameId = user.GameID();
        if (!result.gameId.empty() && !user.PlayerUserAccount()) result.reason = "the session has no account";
    }
    if (result.gameId.empty()) {
        result.reason = "the session's save names no started game";
        return reported(result);
    }
    if (!result.reason.empty()) return reported(result);
    // The battle draws from the world's seeded random source, seeded from its game: every run of
    // a game plays the same battle, whatever the session drew before it.
    SeedBattleOfGame(world, result.gameId);

    // While the battle loads, the session's loading screen follows its progress; each change is
    // reported.
    SoloLoadProgress shown;
    auto showProgress = [&] {
        Engine::World::Scope scope(world);
        auto* common = Ovani::CommonObject::Instance();
        if (!common) return;
        const SoloLoadProgress now{frame,
                                   common->LoadProgressOfGameSceneRoot,
                                   common->LoadProgressOfGameScene,
                                   common->LoadProgressOfGameManager,
                                   common->LoadProgressOfObjectPool,
                                   common->GetLoadProgressOfGameSceneRoot()};
        if (now.root == shown.root && now.scene == shown.scene && now.director == shown.director && now.pools == shown.pools) return;
        shown = now;
        if (events.onLoadProgress) events.onLoadProgress(now);
    };
    try {
        {
            Engine::World::Scope scope(world);
            battle = std::make_unique<Ovani::Battle::BattleSetup>(world, FixturePackagedCatalogue(), true, true);
            UseFixtureQuestStandIns(*battle);
            // The quest's wave assets come from the content server, through its catalogue, which
            // a session joins once.
            const SessionContent content = SessionContent::Of(world);
            auto& joined = world.Get<ContentCatalogueJoined>();
            if (!joined.joined) {
                const std::string why = JoinContentCatalogue(content.catalogueAddress, [&](const std::function<bool()>& done) {
                    for (int i = 0; i < 600 && !done(); ++i) stepSession();
                    return done();
                });
                if (!why.empty()) throw std::runtime_error(why);
                joined.joined = true;
            }
            // The battle keeps its suspend files where the session's title looks for them (the
            // device's cache), as a real one does, so a run killed mid-battle leaves a snapshot
            // that the next run on that folder resumes from.
            if (!options.suspendCacheFolder.empty() && options.suspendCacheFolder != Engine::Application::temporaryCachePath()) {
                Ovani::Battle::InstallBattleSuspendService(world, {}, options.suspendCacheFolder,
                                                           Ovani::Battle::SnapshotWrites::OffTheMainThread);
            }
            // As the battle scene does, the room hears that loading began (alone: no room).
            Ovani::AppNetworkManager::Current().OnLoadingBegin();
        }
        // The battle's own scenes load it from the game info; the quest data they set up goes
        // with the battle.
        questData.used = true;
        Ovani::Battle::BattleSetup::SceneLoad load;
        load.onProgress = showProgress;
        if (options.firstWaveAsset != 0) {
            load.firstWave = [&] {
                std::vector<uint8_t> bytes;
                Engine::World::Scope scope(world);
                const std::string why = LoadWaveAsset(options.firstWaveAsset, bytes, stepSession);
                if (!why.empty()) throw std::runtime_error(why);
                return bytes;
            };
        }
        battle->LoadScenes(step, std::move(load));
        // The director's last step of the load lands with the load's end.
        showProgress();
    } catch (const std::exception& e) {
        // A battle its data cannot support does not start; the caller leaves the battle with the
        // reason (the session's error dialog, then the out-game).
        result.reason = "the battle cannot be loaded: " + std::string(e.what());
        return reported(result);
    }
    result.started = true;
    frame = 0;
    watchEnemies();
    Ovani::GameManager& director = *battle->director;
    // The session may leave the battle's scenes while a won battle's finish waits (an error
    // dialog's way back to the title), and the director goes with them.
    const Engine::Ref<Ovani::GameManager> directorAlive(&director);
    // A wave ends in its result or, the last, in the boss's death or the defeat; the hits'
    // damage is counted per wave until the wave's result clears it.
    // A resumed battle counts its waves on from the wave it came back in.
    int wavesBefore = 0;
    int64_t turnsTakenBefore = 0;
    auto waveEnd = [&](const BattleStateChange& change) {
        using S = Ovani::GameStateID;
        if (change.state != S::WaitWaveResult && change.state != S::BossDead && change.state != S::Gameover) return;
        SoloWaveEnd end{++result.waves + wavesBefore, change.frame, director.deckHp->TotalHitDamage(), director.deckHp->DeckHp,
                        director.deckHp->DeckHpMax, director.remainingTurn(), director.waveTurnsTaken - turnsTakenBefore};
        turnsTakenBefore = director.waveTurnsTaken;
        if (events.onWave) events.onWave(end);
    };
    bool wavesTaken = false;
    driver = std::make_unique<BattleDriver>(world, options.script);
    driver->onStateChange = [&](const BattleStateChange& change) {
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
        if (events.onState) {
            // The listener may look into the battle (its director, its objects).
            Engine::World::Scope scope(world);
            events.onState(change);
        }
        waveEnd(change);
    };
    driver->Observe(frame);
    const auto interrupted = [&] { return options.interruptAt >= 0 && frame >= options.interruptAt; };
    auto* finish = dynamic_cast<Ovani::GameStateFinish*>(&director.gameStateController->GetGameState(Ovani::GameStateID::Finish));
    bool won = false;
    // A won battle's finish still has its steps to go: its request, its error handling, its
    // answer and the save that forgets the game.
    const auto finishPending = [&] {
        return won && directorAlive && finish && !finish->isResultShown() && !finish->isFinishUnanswered();
    };
    const auto stopHere = [&] {
        // The session's saves already begun land (a kill a moment later): their work off the
        // main thread is waited for and handed back, with no frame stepped, so the battle
        // stops where it is.
        const auto channel = world.Get<Engine::MainThreadQueue>().channel();
        for (int i = 0; i < 2000 && api.SavesPending(); ++i) {
            Engine::World::Scope scope(world);
            if (channel->Drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // So do the battle's snapshots already queued.
        if (auto* suspend = world.FindOptional<Ovani::Battle::BattleSuspendService>()) suspend->store().FlushPendingWrites();
        result.interrupted = true;
        result.frames = frame;
        result.state = std::string(Ovani::GameStateName(director.CurrentState()));
        driver->onStateChange = nullptr;
        return reported(result);
    };
    const auto loadFailed = [&] { return !BattleCannotGoOn(*battle).empty(); };
    while (frame < options.maxFrames && !driver->IsOver() && !interrupted() && !loadFailed()) step();
    if (loadFailed() && !driver->IsOver()) {
        // A wave whose pools did not come cannot start: the battle goes no further, and the
        // caller takes the player out with the reason, as a failed load at the start does.
        result.loadFailed = true;
        result.frames = frame;
        result.state = std::string(Ovani::GameStateName(director.CurrentState()));
        result.reason = BattleCannotGoOn(*battle);
        driver->onStateChange = nullptr;
        return reported(result);
    }
    if (interrupted() && !driver->IsOver()) return stopHere();
    result.finished = driver->IsOver();
    result.frames = frame;
    // The battle is not torn down while its finish waits for its answer (the player answers what
    // the request's error handling asks, a retry); a kill may come at any of its steps. (The
    // save runs off the main thread, so the frames it takes vary; the bound only stops a request
    // or a save that hangs.)
    won = result.finished && director.CurrentState() == Ovani::GameStateID::Finish;
    for (int i = 0; i < 3 && result.finished && !(won && interrupted()); ++i) step();
    // The player answers only while the request waits for its answer (a retry); an answer that
    // came back refused ends the battle's part with the finish kept, its dialog left for the
    // session.
    for (int i = 0; i < 20000 && finishPending() && !interrupted(); ++i) {
        if (options.answerDialogs) options.answerDialogs(api.AwaitingAnswer());
        step();
    }
    if (options.answerDialogs) options.answerDialogs(false);
    if (finishPending() && interrupted()) return stopHere();
    // Won only once the game API has the result: a finish left unanswered reports no success.
    result.won = won && directorAlive && (!finish || finish->isResultShown());
    result.finishUnanswered = won && !result.won;
    // The battle's scenes already left: its result is what the battle reached.
    const auto left = [&] {
        // The session goes on: what the battle's requests still owe it lands (an answer, then
        // the save that it brings).
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 600 && api.Busy(); ++i) stepSession();
            for (int i = 0; i < 3; ++i) stepSession();
        }
        result.waves += wavesBefore;
        result.state = won ? "Finish" : "Gameover";
        result.finishRequests = api.finishRequests - finishesBefore;
        result.retireRequests = api.retireRequests - retiresBefore;
        result.reason = result.finishUnanswered ? "finish not answered: the game and its finish are kept for the next start"
                                                : std::string();
        driver->onStateChange = nullptr;
        return reported(result);
    };
    if (!directorAlive) return left();
    // A defeat's retire (and the session's save after it) is not awaited by the battle, but its
    // task, like the finish's, must end before the battle goes: the game data's reset after it
    // saves off the main thread.
    for (int i = 0; i < 600 && api.Busy() && directorAlive; ++i) step();
    if (!directorAlive) return left();
    auto* gameover =
        dynamic_cast<Ovani::GameStateGameover*>(&director.gameStateController->GetGameState(Ovani::GameStateID::Gameover));
    for (int i = 0; i < 20000 && directorAlive && gameover && !gameover->isRetireEnded(); ++i) step();
    if (!directorAlive) return left();
    result.waves += wavesBefore;
    result.state = std::string(Ovani::GameStateName(director.CurrentState()));
    result.score = director.deckHp->Score();
    result.deckHp = director.deckHp->DeckHp;
    result.deckHpMax = director.deckHp->DeckHpMax;
    result.finishRequests = api.finishRequests - finishesBefore;
    result.retireRequests = api.retireRequests - retiresBefore;
    if (!result.finished) {
        result.reason = "the battle did not end within " + std::to_string(options.maxFrames) + " frames (in " +
                        result.state + ")";
    } else if (result.finishUnanswered) {
        result.reason = "finish not answered: the game and its finish are kept for the next start";
    }
    driver->onStateChange = nullptr;
    return reported(result);
}

}  // namespace OvaniClient
