#pragma once
// The fixture quest's game as the embedded stand-in servers deal it to a session that signs in
// and starts it (the sign-in's user, the daily schedule's quests, the game start's game and its
// game info), for a battle on a world of its own to load through the battle's own scenes the way
// the main job's solo battle loads in the session's world: the same cards, the same quest data,
// the same wave assets and the same seed, so that the scripted player plays the same battle.
//
//   Ovani::Battle::BattleSetup battle(world, OvaniClient::FixturePackagedCatalogue());
//   OvaniClient::LoadStandInGame(battle, [&] { world.Get<Engine::PlayerLoop>().Step(); });
#include <functional>
#include <memory>
#include <string>

#include "battle/setup/BattleSetup.h"
#include "engine/core/World.h"
#include "net/api/game/GameRequests.h"

namespace OvaniClient {

struct StandInGame {
    std::string gameId;  // as the game start names it, which the session's save keeps
    std::shared_ptr<const Ovani::Api::Game::UserGameInfo> gameInfo;
};

// In the current world: the user data as the stand-in game API's sign-in and daily schedule
// leave it and the master rows its master server hands out. Returns the game the game
// start names with its game info; throws std::runtime_error with the reason when a reply or the
// catalogue does not read.
StandInGame SignInToStandInGame();

// Loads `battle`, a battle in a world of its own, with that game through the battle's own scenes,
// seeded from the game and with the fixture quest's stand-ins, the content server's catalogue
// read from its fixture folder beside the battle's packaged content, `step` stepping one frame; the
// room hears that loading began, as the battle scene tells it. Throws with the reason when a step
// of the load fails.
StandInGame LoadStandInGame(Ovani::Battle::BattleSetup& battle, const std::function<void()>& step);

// Seeds the world's random source from the game it plays, as every run of a game must play the
// same battle, whatever the world drew before it.
void SeedBattleOfGame(Engine::World& world, const std::string& gameId);

}  // namespace OvaniClient
