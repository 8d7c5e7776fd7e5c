#pragma once
// The battle's state objects: the states whose enter, update and exit the director forwards to
// an object of their own (the others it handles itself). Each state's work belongs to the turn,
// the flow and the resume of a battle; here every state is registered and entered and left by
// the transition table, with empty bodies that those fill in.
#include <map>
#include <memory>

#include "battle/flow/GameStateID.h"

namespace Ovani {

class GameManager;

class GameStateBase {
public:
    virtual ~GameStateBase() = default;
    GameManager* gameManager() const { return gameManager_; }
    void set_gameManager(GameManager* gm) { gameManager_ = gm; }

    virtual void OnInit() {}
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void OnLateUpdate() {}
    virtual void OnExit() {}

private:
    GameManager* gameManager_ = nullptr;
};

// One class per state, all registered by the controller.
#define OVANI_GAME_STATE_CLASSES(X)                                                                                     \
    X(Wait) X(Start) X(OpeningProgress) X(ServiceShot) X(ServiceShotWait) X(PlayWait) X(Play) X(WaitWaveResult)        \
        X(PlayerChange) X(ItemNextPosition) X(UnionVorchPerformance) X(BallReturn) X(Finish) X(SpecialShotPerformance) \
            X(Turnover) X(Continue) X(ContinueYes) X(Gameover) X(EnemyAppear) X(BossWarning) X(ReturnShotEvent)        \
                X(WaitBossDead) X(BossDead) X(TurnAnnounce) X(WaitNextTurn) X(ItemAppear) X(DispInformation)           \
                    X(WaitItemNextPosition) X(OpeningTalk) X(EnemyPrank) X(Resume) X(Tutorial)
// The states with a body of their own are declared with their work (GameShotStates.h,
// GameStatesContinue.h, GameStatesFinish.h, GameStatesItemMove.h, GameStatePlayerChange.h,
// GameStatesOpening.h, GameStatesAppear.h, GameStatesPerformance.h); the
// rest are empty until their states are built.
#define OVANI_EMPTY_GAME_STATE_CLASSES(X)                                                                                 \
    X(Wait) X(Play)                                                                                                    \
        X(EnemyAppear)                                                                                                 \
            X(TurnAnnounce) X(WaitNextTurn)                                                                            \
                X(Resume) X(Tutorial)
#define OVANI_DECLARE_GAME_STATE(Name) \
    class GameState##Name : public GameStateBase {};
OVANI_EMPTY_GAME_STATE_CLASSES(OVANI_DECLARE_GAME_STATE)
// Enemy attacks are the director's own state; this class is never registered.
OVANI_DECLARE_GAME_STATE(EnemyAttack)
#undef OVANI_DECLARE_GAME_STATE

// The state objects of a battle, by state, made once at the end of the director's loading.
class GameStateController {
public:
    explicit GameStateController(GameManager* gameManager);

    void Add(GameStateID id, std::unique_ptr<GameStateBase> state);
    // The object of a state; std::out_of_range for a state without one.
    GameStateBase& GetGameState(GameStateID id);
    void Init(GameStateID id) { GetGameState(id).OnInit(); }
    void Update(GameStateID id, float deltaTime) { GetGameState(id).OnUpdate(deltaTime); }
    void LateUpdate(GameStateID id) { GetGameState(id).OnLateUpdate(); }
    void Exit(GameStateID id) { GetGameState(id).OnExit(); }
    size_t size() const { return stateTable_.size(); }

private:
    GameManager* gameManager_;
    std::map<GameStateID, std::unique_ptr<GameStateBase>> stateTable_;
};

}  // namespace Ovani
