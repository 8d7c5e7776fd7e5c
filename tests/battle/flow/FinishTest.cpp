// The end of a won battle: the finish event holds the field, the boss dies in slow motion, the
// finish request goes out (its body read back by python3's msgpack) and the result is kept for
// the result screen with the way back chosen by the quest's category.
#include <gtest/gtest.h>

#include "battle/standin/FieldObjectStandIns.h"

#include <algorithm>
#include <cstdio>

#include "app/links/Attribution.h"
#include "battle/BattleWorld.h"
#include "battle/flow/FinishRecorder.h"
#include "battle/flow/FlowFixtures.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/player/EventCharacterControllers.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "serialization/MsgPackWriter.h"

namespace battle_test {
namespace {

using Ovani::GameStateID;

std::string DecodeWithPython(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    const std::string command = "/usr/bin/python3 -c 'import msgpack,json; print(json.dumps(msgpack.unpackb(bytes.fromhex(\"" +
                                hex + "\"), raw=False), sort_keys=True))'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

TEST(Finish, TheFinishEventLeadsThroughTheBossDeathToTheRequestAndTheStoredResult) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    std::vector<uint8_t> sentBody;
    int finishRequests = 0, suspendDeletes = 0;
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    battle.Do([&] {
        sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(Engine::World::Current());
        OvaniTest::LoadFlowMaster();
        OvaniTest::SetFlowUser();
        auto& data = Ovani::Battle::InGameDataManager::Instance();
        data.Initialize();
        ASSERT_EQ(data.SetUserGameInfo(OvaniTest::FlowGame()), "");
        OvaniTest::RecordFinishRequests(finishRequests, sentBody);
        auto& service = Engine::World::Current().Get<Ovani::BattleFinishService>();
        service.deleteSuspendFiles = [&] { ++suspendDeletes; };
        Ovani::GameManager& d = *battle.director;
        d.waveClearTimer = 1234;
        d.stageClearTimer = 80000;
        d.WaitFinishTime = 1.0f;
        // A bullet still on the field, which the clean-up takes.
        battle.registry->Entry(battle_test::RecordingIDs::Bullet, Ovani::ObjectTypeID::Bullet, {}, {}, 0, std::nullopt);
        Ovani::AppNetworkManager::Current().FinishGame(5000, true);
    });
    EXPECT_EQ(battle.director->CurrentState(), GameStateID::Start);  // until the next machine update
    std::vector<GameStateID> trace;
    for (int i = 0; i < 150; ++i) {
        battle.Frames(1);
        const GameStateID s = battle.director->CurrentState();
        if (trace.empty() || trace.back() != s) trace.push_back(s);
    }
    EXPECT_EQ(trace, (std::vector<GameStateID>{GameStateID::WaitBossDead, GameStateID::BossDead, GameStateID::Finish}));
    EXPECT_EQ(battle.director->deckHp->Score(), 5000);
    ASSERT_EQ(finishRequests, 1);
    EXPECT_EQ(DecodeWithPython(sentBody), R"({"1": "G-77", "2": [[], [], []], "3": 81234, "4": ["U-0001"]})");
    battle.Do([&] {
        auto result = Ovani::Api::Game::GameResultStore::Instance().gameResultInfo;
        ASSERT_TRUE(result);
        EXPECT_EQ(result->ClearTime, 81234u);
        EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().outGameTransitionID,
                  Ovani::Utility::OutGameTransitionID::StoryResult);
        const auto& events = Ovani::AttributionService::Current().events;
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) { return e.name == "conversion"; }));
        EXPECT_TRUE(Ovani::Utility::UserDataManager::Instance().GameID().empty());  // the game data is reset
        Ovani::Battle::InGameDataManager::Instance().Dispose();
    });
    EXPECT_EQ(suspendDeletes, 1);
    const auto& calls = battle.standIns->ui->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartTransition()"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowResult()"), 1);
    // Through the battle's sound port, in order: the cleared wave, the stage's end with the
    // field's clean-up, the winners' ambience and the stage clear; the clear music after the
    // battle music.
    std::vector<std::string> sounds;
    for (const auto& c : sound->calls) {
        if (c.rfind("SE(", 0) == 0 || c.rfind("Bgs(", 0) == 0) sounds.push_back(c);
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"SE(80004)", "Bgs(500007)", "Bgs(500006)", "Bgs(500009)", "SE(80006)"}));
    EXPECT_EQ(std::count(sound->calls.begin(), sound->calls.end(), "BGM(bgm_stg_clear)"), 1);
    // The field held, cleaned up once and handed to the finish: the bullets went as the hold
    // ended, the last wave's enemies died, the players were hidden under the boss's death and
    // shown for the turn player's result event, with the event characters'.
    EXPECT_TRUE(battle.standIns->bullets->Lists().empty());
    EXPECT_EQ(battle.standIns->enemies->lastWaveEnemyStateDeads, 1);
    EXPECT_TRUE(battle.director->isSetupWaveFinish);
    const auto& players = battle.standIns->players->calls;
    const auto at = [&](const char* call) { return std::find(players.begin(), players.end(), call) - players.begin(); };
    EXPECT_LT(at("SetVisiblePlayers(false)"), at("SetVisiblePlayers(true)"));
    EXPECT_LT(at("SetVisiblePlayers(true)"), at("ResultEvent(0)"));
    EXPECT_LT(at("ResultEvent(0)"), static_cast<std::ptrdiff_t>(players.size()));
    // The stage mascot the start made performs its result and says one of its four result lines.
    battle.Do([&] {
        auto* characters = Ovani::EventCharacterManager::Instance();
        ASSERT_TRUE(characters);
        auto* mascot = dynamic_cast<Ovani::EventCharacterMascotController*>(characters->CurrentCharacter());
        ASSERT_TRUE(mascot);
        EXPECT_EQ(mascot->eventType, Ovani::EventType::Result);
        EXPECT_TRUE(mascot->IsState(Ovani::ObjectState::Event));
    });
    const auto resultLines = std::count_if(sound->calls.begin(), sound->calls.end(),
                                           [](const std::string& c) { return c.find("vch_00109_btl_result_0") != std::string::npos; });
    EXPECT_EQ(resultLines, 1);
    EXPECT_EQ(battle.balls->Count(), 0u);
}

// A finish that gets no answer (refused, failed, the request layer's reboot) is no win: no
// result, no way to the result screen, and the game data and suspend files stay for the next start.
TEST(Finish, AnUnansweredFinishShowsNoResultAndKeepsTheGame) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    int finishRequests = 0, suspendDeletes = 0;
    battle.Do([&] {
        OvaniTest::LoadFlowMaster();
        OvaniTest::SetFlowUser();
        auto& data = Ovani::Battle::InGameDataManager::Instance();
        data.Initialize();
        ASSERT_EQ(data.SetUserGameInfo(OvaniTest::FlowGame()), "");
        auto& user = Ovani::Utility::UserDataManager::Instance();
        user.SetAndSaveGameData("G-77", false).Forget();
        user.outGameTransitionID = Ovani::Utility::OutGameTransitionID::None;
        auto& service = Engine::World::Current().Get<Ovani::BattleFinishService>();
        service.finishGame = [&](const Ovani::Api::Game::GameFinishBody&)
            -> Engine::Task<std::shared_ptr<const Ovani::Api::Game::GameFinishResponse>> {
            ++finishRequests;
            co_return nullptr;
        };
        service.deleteSuspendFiles = [&] { ++suspendDeletes; };
        battle.director->WaitFinishTime = 0.2f;
        Ovani::AppNetworkManager::Current().FinishGame(100, false);
    });
    battle.Frames(150);
    ASSERT_EQ(battle.director->CurrentState(), GameStateID::Finish);
    auto& finish = dynamic_cast<Ovani::GameStateFinish&>(
        battle.director->gameStateController->GetGameState(GameStateID::Finish));
    EXPECT_EQ(finishRequests, 1);
    EXPECT_TRUE(finish.isFinishUnanswered());
    EXPECT_FALSE(finish.isResultShown());
    const auto& calls = battle.standIns->ui->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowResult()"), 0);
    EXPECT_EQ(suspendDeletes, 0);
    battle.Do([&] {
        auto& user = Ovani::Utility::UserDataManager::Instance();
        EXPECT_EQ(user.GameID(), "G-77");
        EXPECT_EQ(user.outGameTransitionID, Ovani::Utility::OutGameTransitionID::None);
        EXPECT_FALSE(Ovani::Api::Game::GameResultStore::Instance().gameResultInfo);
        Ovani::Battle::InGameDataManager::Instance().Dispose();
    });
}

TEST(Finish, TheBossDiesAtHalfSpeedEasingToFullOverTheSlowTime) {
    using Ovani::GameStateBossDead;
    struct Case {
        float progress;
        bool finished;
        float scale;
    } cases[] = {{0.0f, false, 0.5f}, {0.5f, false, 0.75f}, {1.0f, false, 1.0f}, {0.2f, true, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(GameStateBossDead::SlowTimeScale(0.5f, c.progress, c.finished), c.scale, 1e-6) << c.progress;
    }
}

TEST(BossWarning, TheWarningSoundsOnceTheMusicIsSilentGoneOrTheWaitHasRunOut) {
    using Ovani::GameStateBossWarning;
    struct Case {
        bool hasMusic;
        float volume, waited;
        bool goesOn;
    } cases[] = {
        {true, 0.0f, 0.4f, true},     {true, 0.0004f, 0.4f, true}, {true, 0.02f, 0.4f, false},
        {true, 0.02f, 1.5f, true},    {false, 1.0f, 0.0f, true},   {true, 1.0f, 0.1f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameStateBossWarning::IsMusicFadedOut(c.hasMusic, c.volume, c.waited), c.goesOn)
            << c.hasMusic << " " << c.volume << " " << c.waited;
    }
}

TEST(BossWarning, WithoutMusicTheWarningPassesOnToTheBossAppearance) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    battle.Do([&] {
        sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(Engine::World::Current());
        battle.director->BossWarning();
    });
    std::vector<GameStateID> trace;
    // The boss's appearance takes 10 of these frames (its request taken, 0.1 s, 0.2 s).
    for (int i = 0; i < 20; ++i) {
        battle.Frames(1);
        const GameStateID s = battle.director->CurrentState();
        if (trace.empty() || trace.back() != s) trace.push_back(s);
    }
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), GameStateID::BossWarning);
    EXPECT_NE(std::find(trace.begin(), trace.end(), GameStateID::EnemyAppear), trace.end());
    EXPECT_TRUE(battle.director->isBossWarning);
    EXPECT_EQ(sound->Count("SE(80014)"), 1);
    // The boss stands already: the appearance after the warning brings the rest only.
    EXPECT_EQ(battle.director->enemyAppearCondition, Ovani::BattlePorts::EnemyAppearCondition::WithoutBoss);
    EXPECT_FALSE(battle.director->isBossOnlyAppear);
}

}  // namespace
}  // namespace battle_test
