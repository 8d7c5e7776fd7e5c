// The main job's battle reads what its session downloaded: the master rows of the fixture quest
// from the session's cached master tables (no table is fetched again), and the quest's wave
// assets through the content server's catalogue, whose quest bundle comes into the session's
// bundle cache when the battle first loads it. A served bundle that is damaged ends the load with
// the battle's error dialog and the way back to the out-game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "EmbeddedStandIns.h"
#include "ScriptedPlayer.h"
#include "SessionSupport.h"
#include "SoloRun.h"
#include "StandInBattleClient.h"
#include "battle/FixtureQuest.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/ports/QuestWavePorts.h"
#include "data/master/MasterDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/api/game/GameRequests.h"

namespace {

using OvaniClient::ClientSession;

constexpr const char* kQuestBundle = "/asset/Android/bundles/quest.bundle";

class BattleContentEndToEnd : public ::testing::Test {
protected:
    BattleContentEndToEnd() : client_(e2e_test::FixtureOptions()) {}

    void ReachOutGame() { ASSERT_TRUE(e2e_test::ReachOutGame(client_, log_)); }

    // The content stand-in's answers to the path, by status.
    std::vector<int> ContentAnswers(const std::string& path) {
        std::vector<int> out;
        for (const auto& r : client_.standIns()->log()) {
            if (r.server == "asset" && r.path == path) out.push_back(r.status);
        }
        return out;
    }
    size_t MasterFilesAsked() { return client_.standIns()->master().requested().size(); }

    Engine::LogCapture log_;
    ClientSession client_;
};

// The quest data of the fixture game, as the battle's world sets it up from the game info: the
// quest and its group from the user's schedule, the four cards, a charm and a support item.
std::string SetUpFixtureGame() {
    Ovani::Master::Quest quest;
    quest.Id = battle_test::kFixtureQuestId;
    quest.GroupId = 90;
    quest.QuestWaveId = battle_test::kFixtureQuestWaves[0];
    quest.FieldSettingId = 9001;
    Ovani::Master::QuestGroup group;
    group.Id = 90;
    group.StageId = 10001;
    group.QuestCategory = 1;
    auto& user = Ovani::Utility::UserDataManager::Instance();
    user.SetQuestDailySchedule({}, {group}, {quest});
    Ovani::Utility::UserAccount account;
    account.Id = "U-0001";
    user.SetUserAccount(account);
    auto info = std::make_shared<Ovani::Api::Game::UserGameInfo>();
    info->GameInfo = std::make_shared<Ovani::Api::Game::GameInfo>();
    auto& game = *info->GameInfo;
    game.GameId = "G-78";
    game.QuestId = battle_test::kFixtureQuestId;
    game.PlayerInfos = {{}};
    game.PlayerInfos[0].UserId = "U-0001";
    for (uint32_t id : {9501u, 9502u, 9503u, 9504u}) {
        Ovani::Api::Game::CardInfo card;
        card.UserCardId = "C-" + std::to_string(id);
        card.UserId = "U-0001";
        card.CardId = id;
        card.SkillLevel = 1;
        card.Grade = 1;
        card.Hp = 2500;
        game.CardInfos.push_back(card);
    }
    game.CardInfos[0].Charms.resize(1);
    game.CardInfos[0].Charms[0].CharmId = 9051;
    game.CardInfos[0].Charms[0].Grade = 2;
    game.UseItemIds = {9001};
    auto& data = Ovani::Battle::InGameDataManager::Instance();
    data.Initialize();
    return data.SetUserGameInfo(info);
}

TEST_F(BattleContentEndToEnd, TheSessionsDownloadsSetTheFixtureQuestUp) {
    ReachOutGame();
    const OvaniClient::SessionContent content = OvaniClient::SessionContent::Of(client_.world());
    // The served set holds the battle's tables beside the sample's.
    std::vector<std::string> listed;
    for (const auto& m : content.masterList.Masters) listed.push_back(m.Name);
    for (const char* table : {"special_move_effects", "special_move_effect_sets", "player_skill_effects",
                              "player_skill_effect_sets", "card_skill_level_up_trades"}) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), table), listed.end()) << table;
    }

    for (int run = 0; run < 2; ++run) {
        OvaniClient::StandInBattleClient battle({}, &content);
        ASSERT_EQ(battle.dataError, "");
        battle.Do([&] {
            auto* master = Ovani::Master::MasterDataManager::Instance();
            EXPECT_TRUE(master->GetCard(1001)) << "the sample's rows stay beside the battle's";
            ASSERT_EQ(SetUpFixtureGame(), "");
            auto& data = Ovani::Battle::InGameDataManager::Instance();
            ASSERT_EQ(data.InGameCardArray().size(), 4u);
            // Charm 9051 grants ability 9103 at grade 2; moves 9601 and 9602 have an effect each.
            const auto* charm = data.InGameCardArray()[0]->GetCharmAbilities(9051);
            ASSERT_TRUE(charm);
            ASSERT_EQ(charm->size(), 1u);
            EXPECT_EQ(charm->front()->Id, 9103u);
            EXPECT_EQ(data.InGameSpecialMoveEffectAllList().size(), 2u);
            EXPECT_EQ(data.SupportItems().size(), 1u);
        });
        ASSERT_EQ(battle.LoadWaves(), "");
        // The waves are the bytes the fixture's own writer made (python3's msgpack and lz4).
        battle.Do([&] {
            const auto* waves = Engine::World::Current().Find<Ovani::BattlePorts::IQuestWaves>();
            ASSERT_TRUE(waves);
            for (int i = 0; i < 3; ++i) {
                const auto bytes = waves->WaveItemBytes(battle_test::kFixtureQuestWaves[i]);
                ASSERT_TRUE(bytes) << i;
                EXPECT_EQ(*bytes, battle_test::FixtureWaveAsset(42 + static_cast<uint32_t>(i))) << i;
            }
            EXPECT_TRUE(Ovani::Battle::InGameDataManager::Instance().GetBossInfoSprite(battle_test::kFixtureQuestWaves[2]));
            Ovani::Battle::InGameDataManager::Instance().Dispose();
        });
        // No master table is fetched again; the quest's bundle once, then from the session's cache.
        EXPECT_EQ(MasterFilesAsked(), 0u);
        EXPECT_EQ(ContentAnswers(kQuestBundle), std::vector<int>{200}) << "run " << run;
    }
    bool cached = false;
    for (const auto& entry : std::filesystem::directory_iterator(content.bundleCache)) {
        cached = cached || entry.path().filename().string().rfind("quest_", 0) == 0;
    }
    EXPECT_TRUE(cached);
    EXPECT_EQ(log_.Count(Engine::LogType::Error), 0u) << e2e_test::ErrorLines(log_);
}

TEST_F(BattleContentEndToEnd, ADamagedWaveBundleEndsTheLoadWithTheErrorDialog) {
    ReachOutGame();
    const std::string file = std::string(OVANI_FIXTURES_DIR) + "/assets/remote/Android/bundles/quest.bundle";
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> damaged((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(damaged.size(), 100u);
    damaged[damaged.size() / 2] ^= 0x20;
    client_.standIns()->SetContentBody(kQuestBundle, damaged);

    // As the main job plays it: the out-game starts the quest, the battle cannot load, and the
    // session leaves the battle with the reason.
    client_.StartQuest(OvaniClient::SoloQuestId());
    ASSERT_TRUE(client_.RunUntil([&] { return client_.InBattleScene(); }, 1200)) << client_.questStartFailure();
    OvaniClient::SoloRunOptions options;
    options.session = &client_.world();
    options.stepSession = [this] { client_.Step(); };
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(options, {});
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.reason.find("Wave/42.bytes"), std::string::npos) << r.reason;
    EXPECT_EQ(ContentAnswers(kQuestBundle), std::vector<int>{200});
    EXPECT_GE(log_.Count(Engine::LogType::Error), 1u);

    // The session shows the battle's error dialog; its OK leads back to the out-game.
    ASSERT_TRUE(e2e_test::LeftThroughErrorDialog(client_, r.reason));
    // The damaged bundle never entered the cache.
    for (const auto& entry : std::filesystem::directory_iterator(OvaniClient::SessionContent::Of(client_.world()).bundleCache)) {
        EXPECT_NE(entry.path().filename().string().rfind("quest_", 0), 0u) << entry.path();
    }
}

}  // namespace
