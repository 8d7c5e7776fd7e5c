/*
 * Owns one state object per registered id and looks it up for the director, whose enter, update,
 * late update and exit forwards all pass through GetGameState.
 */
#include "battle/flow/GameStates.h"

#include "battle/flow/GameShotStates.h"
#include "battle/flow/GameStatesAppear.h"
#include "battle/flow/GameStatePlayerChange.h"
#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/flow/GameStatesItemMove.h"
#include "battle/flow/GameStatesOpening.h"
#include "battle/flow/GameStatesPerformance.h"

#include <stdexcept>
#include <string>

namespace Ovani {

GameStateController::GameStateController(GameManager* gameManager) : gameManager_(gameManager) {
    // In this order, as the battle has always registered them.
#define OVANI_ADD_GAME_STATE(Name) Add(GameStateID::Name, std::make_unique<GameState##Name>());
    OVANI_GAME_STATE_CLASSES(OVANI_ADD_GAME_STATE)
#undef OVANI_ADD_GAME_STATE
}

// The back pointer is set before the object is stored, so its hooks can use gameManager() from
// their first call. Adding an id a second time replaces and destroys the earlier object.
void GameStateController::Add(GameStateID id, std::unique_ptr<GameStateBase> state) {
    state->set_gameManager(gameManager_);
    stateTable_[id] = std::move(state);
}

GameStateBase& GameStateController::GetGameState(GameStateID id) {
    auto it = stateTable_.find(id);
    if (it == stateTable_.end()) {
        throw std::out_of_range("no state object for state " + std::string(GameStateName(id)));
    }
    return *it->second;
}

}  // namespace Ovani
