#include "SoloRun.h"

#include <exception>

#include "StandInBattleClient.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStatesFinish.h"
#include "net/room/AppNetworkManager.h"

namespace OvaniClient {

SoloRunResult RunSolo(const SoloRunOptions& options, const SoloRunEvents& events) {
    SoloRunResult result;
    // The battle keeps its suspend files as a real one does, so a run killed mid-battle leaves a
    // snapshot that the next run on that folder resumes from.
    StandInBattleClient client;
    // (After the client's set-up, which gives its world a device folder of its own.)
    client.Do([&] { Ovani::Battle::InstallBattleSuspendService(Engine::World::Current(), {}, options.suspendCacheFolder); });
    try {
        // As the battle scene does, the room hears that loading began (alone: no room).
        client.Do([] { Ovani::AppNetworkManager::Current().OnLoadingBegin(); });
        client.Load([&] { client.Step(); });
    } catch (const std::exception& e) {
        result.reason = e.what();
        return result;
    }
    result.started = true;
    client.frame = 0;
    Ovani::GameManager& director = client.director();
    // A wave ends in its result or, the last, in the boss's death or the defeat; the hits'
    // damage is counted per wave until the wave's result clears it.
    auto waveEnd = [&](const BattleStateChange& change) {
        using S = Ovani::GameStateID;
        if (change.state != S::WaitWaveResult && change.state != S::BossDead && change.state != S::Gameover) return;
        SoloWaveEnd end{++result.waves, change.frame, director.deckHp->TotalHitDamage(), director.deckHp->DeckHp,
                        director.deckHp->DeckHpMax};
        if (events.onWave) events.onWave(end);
    };
    client.StartDriver(BattleScript{{0.0f, 10.0f, -10.0f}, {}, 2, true}, [&](const BattleStateChange& change) {
        if (events.onState) events.onState(change);
        waveEnd(change);
    });
    while (client.frame < options.maxFrames && !client.driver->IsOver()) client.Step();
    result.finished = client.driver->IsOver();
    result.won = client.driver->IsWon();
    result.frames = client.frame;
    // A moment more for the finish request, its answer and the saved game data it clears: the
    // finish's task must end before the world goes, or its frame is left behind (the save runs
    // off the main thread, so the frames it takes vary; the bound only stops a save that hangs).
    auto* finish = dynamic_cast<Ovani::GameStateFinish*>(&director.gameStateController->GetGameState(Ovani::GameStateID::Finish));
    const bool won = result.finished && director.CurrentState() == Ovani::GameStateID::Finish;
    for (int i = 0; i < 3 && result.finished; ++i) client.Step();
    for (int i = 0; i < 20000 && won && finish && !finish->isResultShown(); ++i) client.Step();
    result.state = std::string(Ovani::GameStateName(director.CurrentState()));
    result.score = director.deckHp->Score();
    result.deckHp = director.deckHp->DeckHp;
    result.deckHpMax = director.deckHp->DeckHpMax;
    result.finishRequests = client.finishRequests;
    if (!result.finished) {
        result.reason = "the battle did not end within " + std::to_string(options.maxFrames) + " frames (in " +
                        result.state + ")";
    }
    client.driver->onStateChange = nullptr;
    return result;
}

}  // namespace OvaniClient
