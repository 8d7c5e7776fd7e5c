#pragma once
// The records of a game as the game server and the room channel exchange them (decimal-key
// maps). Those that the API catalogue already reads and writes (PlayerInfo, the game info and
// its cards, Room, the result records, the lottery rates, UseItem) are its own and are named
// here, not declared twice.
#include <cstdint>
#include <string>
#include <vector>

#include "net/api/game/GameRequests.h"
#include "pipeline/SharedEnums.h"
#include "serialization/Packable.h"

namespace Ovani::Data::Game {

using Ovani::Api::Game::GameInfoForResult;
using Ovani::Api::Game::GameResultInfo;
using Ovani::Api::Game::KizunaPoint;
using Ovani::Api::Game::KizunaPointInfo;
using Ovani::Api::Game::PlayerInfo;
using Ovani::Api::Game::Room;
using Ovani::Api::Game::UseItem;
using Ovani::Api::Game::CardInfo;
using Ovani::Api::Game::CharmInfo;
using Ovani::Api::Game::GameInfo;

struct GameResult : Framework::IPackable, Framework::IUnpackable<GameResult> {
    OVANI_PACKABLE(GameResult, (1, std::string, GameId), (2, uint32_t, QuestId), (3, std::vector<PlayerInfo>, PlayerInfos),
                   (4, std::vector<CardInfo>, CardInfos), (5, std::vector<uint32_t>, UseItemIds),
                   (6, std::vector<uint32_t>, TeamSkillIds), (7, std::vector<uint32_t>, CampaignIds),
                   (8, std::vector<Ovani::Api::Common::AcquiredItem>, QuestRewards))
};

// What a room member plays with.
struct PlayerProperty : Framework::IPackable, Framework::IUnpackable<PlayerProperty> {
    OVANI_PACKABLE(PlayerProperty, (1, int32_t, ObjectId), (2, int32_t, Card1Id), (3, int32_t, Card2Id))
};

// A member of a room. The property is always written: a player made without one carries an
// empty record, so the peer always finds key 5.
struct Player : Framework::IPackable, Framework::IUnpackable<Player> {
    OVANI_PACKABLE(Player, (1, int32_t, Index), (2, std::string, UserId), (3, std::string, UserName),
                   (4, Ovani::PlayerGameState, State), (5, PlayerProperty, Property), (6, std::string, UserDeckId),
                   (7, uint32_t, ProfileTitleId))
};

}  // namespace Ovani::Data::Game
