#pragma once
// What the battle flow's tests share: the master rows of ../fixtures/master/battle with the flow's
// own over them, the user's quests, and a game as the game-info reply carries it.
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/InGameDataManager.h"
#include "data/master/schedules/QuestSchedules.h"
#include "data/user/UserDataManager.h"
#include "net/api/game/GameRequests.h"
#include "support/MasterFixtureLoader.h"

namespace OvaniTest {

inline Ovani::Master::MasterDataManager* LoadFlowMaster() {
    LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
    return LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/flow");
}

// Quests 901, 903, 904 and 905 (group 90, stage 10001) and 906 (field setting 9002), quest 907
// whose group is unknown, quest 908 whose wave asset is missing; the player "U-0001" in game "G-77".
inline void SetFlowUser() {
    using namespace Ovani::Master;
    auto& user = Ovani::Utility::UserDataManager::Instance();
    std::vector<Quest> quests;
    for (uint32_t id : {901u, 903u, 904u, 905u, 906u, 907u, 908u}) {
        Quest q;
        q.Id = id;
        q.GroupId = id == 907 ? 99 : 90;
        q.Difficulty = 2;
        q.QuestWaveId = id == 903 ? 9311 : 9301;
        q.FieldSettingId = id == 906 ? 9002 : 9001;
        q.TimeRewardId = 5;
        quests.push_back(q);
    }
    QuestGroup group;
    group.Id = 90;
    group.Title = "はじまりの森";
    group.StageId = 10001;
    group.QuestCategory = 1;
    user.SetQuestDailySchedule({}, {group}, quests);
    Ovani::Utility::UserAccount account;
    account.Id = "U-0001";
    account.Name = "テストユーザー";
    user.SetUserAccount(account);
    (void)user.SetAndSaveGameData("G-77", false);
}

inline Ovani::Api::Game::CardInfo FlowCard(uint32_t cardId, const std::string& userId, uint32_t hp) {
    Ovani::Api::Game::CardInfo card;
    card.UserCardId = "C-" + std::to_string(cardId);
    card.UserId = userId;
    card.CardId = cardId;
    card.SkillLevel = 1;
    card.Grade = 1;
    card.Attack = 1000 + cardId % 10;
    card.BallTime = 20000;
    card.Hp = hp;
    return card;
}

// The fixture game: quest 903, one player, cards 9501..9504.
inline std::shared_ptr<Ovani::Api::Game::UserGameInfo> FlowGame(uint32_t questId = 903) {
    auto info = std::make_shared<Ovani::Api::Game::UserGameInfo>();
    info->GameInfo = std::make_shared<Ovani::Api::Game::GameInfo>();
    auto& game = *info->GameInfo;
    game.GameId = "G-77";
    game.QuestId = questId;
    game.PlayerInfos = {{}};
    game.PlayerInfos[0].UserId = "U-0001";
    game.PlayerInfos[0].UserName = "テストユーザー";
    game.CardInfos = {FlowCard(9501, "U-0001", 2500), FlowCard(9502, "U-0001", 2600), FlowCard(9503, "U-0001", 2700),
                      FlowCard(9504, "U-0001", 2800)};
    info->ContinueCount = 0;
    return info;
}

// The fixture game handed to the battle's quest data as the out-game hands it over, with its
// player; the reason it was refused ("" when it was taken).
inline std::string UseFlowGame(uint32_t questId = 903) {
    SetFlowUser();
    auto& data = Ovani::Battle::InGameDataManager::Instance();
    data.Initialize();
    return data.SetUserGameInfo(FlowGame(questId));
}

// Game infos the battle cannot set up, each with a word its reason must hold: the battle scenes'
// loading and the main job's road into the battle run the same table.
struct BadGameInfo {
    const char* name;
    void (*spoil)(std::shared_ptr<Ovani::Api::Game::UserGameInfo>& game);
    const char* says;
};

inline const std::vector<BadGameInfo>& BadGameInfos() {
    using Game = std::shared_ptr<Ovani::Api::Game::UserGameInfo>;
    static const std::vector<BadGameInfo> cases = {
        {"no game-info reply", [](Game& g) { g = nullptr; }, "no game"},
        {"three cards", [](Game& g) { g->GameInfo->CardInfos.pop_back(); }, "3 cards"},
        {"no players", [](Game& g) { g->GameInfo->PlayerInfos.clear(); }, "no players"},
        {"unknown quest", [](Game& g) { g->GameInfo->QuestId = 999; }, "quest 999"},
        {"unknown card", [](Game& g) { g->GameInfo->CardInfos[0].CardId = 4711; }, "card 4711"},
    };
    return cases;
}

}  // namespace OvaniTest
