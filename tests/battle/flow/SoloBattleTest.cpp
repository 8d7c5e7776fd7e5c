// Whole solo battles of the fixture quest on the stand-ins at 30 fps, played by the main job's
// scripted driver with the real characters on the sloping field: a win through three waves to
// the finish, the first serve let by and every later one returned Just (the request's body read back by
// python3's msgpack, the result kept for the result screen), and a defeat whose first continue is
// taken and whose second is refused, ending in the retire and the way back to the out-game.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "BattleDriver.h"
#include "app/links/Attribution.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyGolemHandController.h"
#include "battle/skill/SkillManager.h"
#include "battle/flow/FinishRecorder.h"
#include "battle/flow/FlowFixtures.h"
#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/flow/InGameDataManager.h"
#include "data/user/UserDataManager.h"
#include "framework/extensions/OptionalList.h"
#include "serialization/ExternalTool.h"
#include "serialization/MsgPackWriter.h"

namespace {

using Ovani::GameStateID;
using S = GameStateID;

std::vector<GameStateID> States(const OvaniClient::BattleDriver& driver) {
    std::vector<GameStateID> out;
    for (const auto& change : driver.trace()) out.push_back(change.state);
    return out;
}

size_t CountOf(const std::vector<GameStateID>& trace, GameStateID state) {
    return static_cast<size_t>(std::count(trace.begin(), trace.end(), state));
}

// Whether `wanted` appears in `trace` in this order (other states between them).
bool InOrder(const std::vector<GameStateID>& trace, const std::vector<GameStateID>& wanted) {
    auto at = trace.begin();
    for (GameStateID w : wanted) {
        at = std::find(at, trace.end(), w);
        if (at == trace.end()) return false;
        ++at;
    }
    return true;
}

std::string Names(const std::vector<GameStateID>& trace) {
    std::string out;
    for (GameStateID s : trace) out += std::string(Ovani::GameStateName(s)) + " ";
    return out;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

template <class T>
Engine::Task<T> Ready(T value) {
    co_return value;
}

class SoloBattleTest : public ::testing::Test {
protected:
    SoloBattleTest() { waves_ = battle_test::UseFixtureQuest(battle); }
    ~SoloBattleTest() override {
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }
    // The game-info reply's game for the requests the battle's end sends.
    void UseGameInfo() {
        battle.Do([&] {
            OvaniTest::SetFlowUser();
            auto& data = Ovani::Battle::InGameDataManager::Instance();
            data.Initialize();
            ASSERT_EQ(data.SetUserGameInfo(OvaniTest::FlowGame(battle_test::kFixtureQuestId)), "");
        });
    }

    battle_test::BattleWorld battle;
    std::shared_ptr<Ovani::Battle::QuestWavesStandIn> waves_;
};

TEST_F(SoloBattleTest, TheScriptedPlayerWinsThroughThreeWavesToTheFinish) {
    UseGameInfo();
    std::vector<uint8_t> sentBody;
    int finishRequests = 0;
    battle.Do([&] {
        OvaniTest::RecordFinishRequests(finishRequests, sentBody);
    });
    battle.Start();
    OvaniClient::BattleScript script;
    script.shotAngles = {0.0f, 10.0f, -10.0f};
    // The first serve is let by; every later one that comes back off the walls is returned Just.
    script.swingTurns = {false, true, true, true};
    OvaniClient::BattleDriver driver(battle.world(), script);
    // The combo as each wave's result has moved the battle on: a cleared wave's combo does not
    // carry into the next turn.
    std::vector<uint32_t> combosAfterWaveResult;
    GameStateID previous = S::Invalid;
    driver.onStateChange = [&](const OvaniClient::BattleStateChange& change) {
        if (previous == S::WaitWaveResult && change.state != S::WaitWaveResult)
            combosAfterWaveResult.push_back(battle.director->deckHp->ComboCount());
        previous = change.state;
    };
    const long long frames = battle_test::PlayBattle(battle, driver, 30 * 60 * 10);
    const std::vector<GameStateID> trace = States(driver);
    SCOPED_TRACE(Names(trace));
    ASSERT_TRUE(driver.IsWon());
    EXPECT_EQ(combosAfterWaveResult, (std::vector<uint32_t>{0, 0}));

    // The opening, the first appearance and the first shot in order.
    const std::vector<GameStateID> opening{S::Wait,         S::Start,        S::OpeningProgress, S::DispInformation,
                                           S::EnemyAppear,  S::ItemAppear,   S::EnemyPrank,      S::ServiceShot,
                                           S::PlayWait,     S::Play};
    ASSERT_GE(trace.size(), opening.size());
    EXPECT_EQ(std::vector<GameStateID>(trace.begin(), trace.begin() + static_cast<long>(opening.size())), opening);
    // A turn that clears nothing is attacked by the enemies and passes on; two waves end in their
    // result, the third announces its boss and ends with the boss's death.
    EXPECT_TRUE(InOrder(trace, {S::Play, S::WaitItemNextPosition, S::ItemNextPosition, S::EnemyAttack, S::WaitNextTurn,
                                S::PlayerChange, S::EnemyActiveSkillTriggerSign, S::ItemAppear, S::EnemyPrank,
                                S::ServiceShot}));
    EXPECT_EQ(CountOf(trace, S::WaitWaveResult), 2u);
    EXPECT_TRUE(InOrder(trace, {S::WaitWaveResult, S::PlayerChange, S::EnemyAppear, S::WaitWaveResult, S::PlayerChange,
                                S::BossWarning, S::EnemyAppear, S::ServiceShot}));
    EXPECT_EQ(CountOf(trace, S::BossWarning), 1u);
    EXPECT_EQ(std::vector<GameStateID>(trace.end() - 4, trace.end()),
              (std::vector<GameStateID>{S::Play, S::WaitBossDead, S::BossDead, S::Finish}));
    EXPECT_EQ(CountOf(trace, S::Turnover), 0u);
    for (size_t i = 1; i < driver.trace().size(); ++i) EXPECT_LE(driver.trace()[i - 1].frame, driver.trace()[i].frame);
    EXPECT_EQ(driver.trace().back().frame, frames);
    EXPECT_EQ(driver.shots(), static_cast<int>(CountOf(trace, S::ServiceShot)));
    // Each of the first two waves' union-soul holders fill the union gauge at its first serve:
    // the player keeps it for the wave's third turn, whose union vorch brings the rest of the
    // wave down, so the waves take nineteen serves (the boss wave's third boss comes on again in
    // its second formation), and the balls that came back off the walls to a player who swings
    // at them were returned Just.
    EXPECT_EQ(CountOf(trace, S::UnionVorchPerformance), 2u);
    EXPECT_EQ(driver.shots(), 19);
    EXPECT_EQ(driver.swings(), 10);
    EXPECT_EQ(driver.justSwings(), driver.swings());
    EXPECT_EQ(battle.director->gameWaveController->WaveIndex, 3);
    // Only the boss wave, the last, shows the target gauge: first the full life of the boss that
    // stands first, the golem's 8000.
    std::vector<std::string> gauges;
    for (const auto& call : battle.standIns->ui->calls) {
        if (call.rfind("SetTotalLifeTargetLifeGauge", 0) == 0 || call.rfind("SetEnableTarget", 0) == 0) gauges.push_back(call);
    }
    ASSERT_GE(gauges.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(gauges.begin(), gauges.begin() + 3),
              (std::vector<std::string>{"SetTotalLifeTargetLifeGauge(8000,8000)", "SetEnableTargetLifeGauge(true,1)",
                                        "SetEnableTargetChargeGauge(false)"}));

    // Let the finish's request and its reply land.
    battle.Frames(3);
    ASSERT_EQ(finishRequests, 1);
    Ovani::GameManager& d = *battle.director;
    const int32_t clearTime = d.waveClearTimer + d.stageClearTimer;
    EXPECT_GT(clearTime, 0);
    const std::string decoded = OvaniTest::RunPython(
        "import msgpack,json\nprint(json.dumps(msgpack.unpackb(bytes.fromhex('" + Hex(sentBody) +
        "'), raw=False), sort_keys=True))");
    EXPECT_EQ(decoded, "{\"1\": \"G-77\", \"2\": [[], [], []], \"3\": " + std::to_string(clearTime) + ", \"4\": [\"U-0001\"]}\n");
    battle.Do([&] {
        auto result = Ovani::Api::Game::GameResultStore::Instance().gameResultInfo;
        ASSERT_TRUE(result);
        EXPECT_EQ(result->ClearTime, static_cast<uint32_t>(clearTime));
        EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().outGameTransitionID, Ovani::Utility::OutGameTransitionID::StoryResult);
        const auto& events = Ovani::AttributionService::Current().events;
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) { return e.name == "conversion"; }));
    });
}

// The boss wave's two bosses play their skills in a battle built the shipping way: the golem's
// hands sink at no life and its revival at the enemy turn stands them up again at full life; the
// baku fires its two saucers at the deck at its first enemy turn, and once landed its big attack
// strikes the deck once in a play, for the 100 its row gives, and never outside play.
TEST_F(SoloBattleTest, TheBossWavesHandsReviveAndTheBakusBigAttackStrikesTheDeckOnceAPlay) {
    UseGameInfo();
    battle.Start();
    OvaniClient::BattleScript script;
    script.shotAngles = {0.0f, 10.0f, -10.0f};
    script.swingTurns = {false, true, true, true};
    OvaniClient::BattleDriver driver(battle.world(), script);
    using Ovani::Battle::EnemyGolemHandController;
    std::vector<int32_t> enemySkills;
    std::vector<Engine::Guid> hands;
    bool hooked = false;
    // Per play of the boss wave: the deck HP it lost in play (a drop each).
    std::vector<std::vector<int32_t>> playDrops;
    std::vector<int32_t> dropsOutOfPlay;
    int32_t deck = -1;
    int sinks = 0, revivals = 0;
    std::vector<bool> wasSunk;
    GameStateID state = S::Invalid;
    driver.onStateChange = [&](const OvaniClient::BattleStateChange& change) {
        if (change.state == S::Play && battle.director->gameWaveController->WaveIndex == 2) playDrops.emplace_back();
        state = change.state;
    };
    battle_test::PlayBattle(battle, driver, 30 * 60 * 10, [&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        auto* skills = Ovani::SkillManager::Of(battle.world());
        if (!hooked && enemies && skills) {
            hooked = true;
            enemies->OnEnemyCreated += [&](const Ovani::Battle::EnemyBaseController& e) {
                if (dynamic_cast<const EnemyGolemHandController*>(&e)) {
                    hands.push_back(e.guid());
                    wasSunk.push_back(false);
                }
            };
            skills->OnActuated += [&](const Ovani::SkillManager::Actuated& a) {
                if (a.isEnemy) enemySkills.push_back(a.skillID);
            };
        }
        if (!enemies) return;
        for (size_t i = 0; i < hands.size(); ++i) {
            const auto* hand = dynamic_cast<const EnemyGolemHandController*>(enemies->FindRegistered(hands[i]));
            if (!hand) continue;
            if (hand->IsSunk() && !wasSunk[i]) ++sinks;
            if (!hand->IsSunk() && wasSunk[i] && hand->life == hand->maxlife) ++revivals;
            wasSunk[i] = hand->IsSunk();
        }
        const int32_t now = battle.director->deckHp->DeckHp;
        if (deck >= 0 && now < deck && battle.director->gameWaveController->WaveIndex == 2) {
            if (state == S::Play && !playDrops.empty()) {
                playDrops.back().push_back(deck - now);
            } else {
                dropsOutOfPlay.push_back(deck - now);
            }
        }
        deck = now;
    });
    ASSERT_TRUE(driver.IsWon());
    EXPECT_EQ(hands.size(), 2u);
    EXPECT_GE(sinks, 1);
    EXPECT_GE(revivals, 1);
    EXPECT_GE(std::count(enemySkills.begin(), enemySkills.end(), 13), 1);
    // The saucers fly at the first enemy turn, the big attack charges in the plays after it.
    ASSERT_EQ(std::count(enemySkills.begin(), enemySkills.end(), 41), 1);
    const auto shot = std::find(enemySkills.begin(), enemySkills.end(), 41);
    const auto bigAttacks = std::count(enemySkills.begin(), enemySkills.end(), Ovani::Battle::EnemyBakuController::kBigAttackSkillId);
    EXPECT_GE(bigAttacks, 1);
    EXPECT_EQ(std::find(enemySkills.begin(), shot, Ovani::Battle::EnemyBakuController::kBigAttackSkillId), shot);
    // Every strike takes the same, at most the 100 its row gives (the deck's own cut comes off).
    int strikes = 0;
    std::vector<int32_t> taken;
    for (const auto& drops : playDrops) {
        EXPECT_LE(drops.size(), 1u);
        taken.insert(taken.end(), drops.begin(), drops.end());
        strikes += static_cast<int>(drops.size());
    }
    ASSERT_FALSE(taken.empty());
    EXPECT_GT(taken.front(), 0);
    EXPECT_LE(taken.front(), 100);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), taken.front()), static_cast<std::ptrdiff_t>(taken.size()));
    EXPECT_GE(strikes, 1);
    EXPECT_LE(strikes, bigAttacks);
    // Out of play the deck loses only the saucers' and the weak enemy's lighter attacks.
    for (int32_t d : dropsOutOfPlay) EXPECT_LT(d, taken.front());
}

// A wave's formation slots and its enemies read the wave's record in place. An enemy of the first
// wave still standing when the next wave's record is decoded (as one left out of the clear does)
// reads its own wave's attacks, and its slot its own wave's enemy, not what the next wave holds at
// that place: the next wave's record is another.
TEST_F(SoloBattleTest, AnEnemyOfTheLastWaveReadsItsOwnAttacksAfterTheNextWaveIsDecoded) {
    battle.Start();
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return battle.director->CurrentState() == S::ServiceShot; }, 2000));
    auto text = [](std::span<const Ovani::Table::EnemyTurnAttackInfo> attacks) {
        std::string out;
        for (const auto& a : attacks) {
            out += std::to_string(a.Param ? a.Param->EnemyTurnSkillTableID : 0u) + "/" + std::to_string(a.LimitCount) + "/";
            for (int32_t g : a.TargetGroupIndexes.value_or(std::vector<int32_t>{})) out += std::to_string(g) + ",";
            out += ";";
        }
        return out;
    };
    const auto infoAt = [&](const Ovani::Table::WaveItem& wave, int32_t group, int32_t root) -> const Ovani::Table::EnemyObjectIDInfo* {
        for (const auto& g : wave.EnemyPositionTable->List()) {
            if (g.id != group || !g.PositionRoots || static_cast<size_t>(root) >= g.PositionRoots->size()) continue;
            const auto& info = (*g.PositionRoots)[static_cast<size_t>(root)].ObjectIDInfo;
            return info ? &*info : nullptr;
        }
        return nullptr;
    };
    const auto attacksAt = [&](const Ovani::Table::WaveItem& wave, int32_t group, int32_t root) -> std::string {
        const auto* info = infoAt(wave, group, root);
        return info && info->TurnAttackInfoArray ? text(*info->TurnAttackInfoArray) : "";
    };
    const auto enemyAt = [&](const Ovani::Table::WaveItem& wave, int32_t group, int32_t root) -> uint32_t {
        const auto* info = infoAt(wave, group, root);
        return info ? info->EnemyParameterTableID : 0u;
    };
    auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
    ASSERT_NE(enemies, nullptr);
    Ovani::GameWaveController& waves = *battle.director->gameWaveController;
    const Ovani::Table::WaveItem* first = waves.CurrentWaveItem();
    ASSERT_NE(first, nullptr);
    struct Seen {
        Ovani::Battle::EnemyBaseController* enemy;
        const Ovani::Battle::EnemyPositionInfo* slot;
        std::string attacks, slotAttacks;
        uint32_t slotEnemy;
    };
    std::vector<Seen> seen;
    for (Ovani::Battle::EnemyBaseController* e : enemies->Lists()) {
        if (e->turnAttack.TurnAttackInfos.empty()) continue;
        const auto* slot = enemies->positions()->FindEnemyPositionInfo(e->groupIndex, e->rootIndex, e->enemyRootDataIndex);
        ASSERT_NE(slot, nullptr);
        seen.push_back({e, slot, text(e->turnAttack.TurnAttackInfos), text(Framework::Items(slot->info->TurnAttackInfoArray)),
                        slot->info->EnemyParameterTableID});
        EXPECT_EQ(seen.back().attacks, seen.back().slotAttacks);
    }
    ASSERT_FALSE(seen.empty());
    // The room's advance and the wave result, as their handlers take them on this client.
    battle.Do([&] {
        waves.IncWaveIndex();
        waves.UpdateCurrentWave();
    });
    const Ovani::Table::WaveItem* next = waves.CurrentWaveItem();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    bool differs = false;
    for (const Seen& s : seen) {
        EXPECT_EQ(text(s.enemy->turnAttack.TurnAttackInfos), s.attacks);
        EXPECT_EQ(text(Framework::Items(s.slot->info->TurnAttackInfoArray)), s.slotAttacks);
        EXPECT_EQ(s.slot->info->EnemyParameterTableID, s.slotEnemy);
        EXPECT_EQ(attacksAt(*first, s.enemy->groupIndex, s.enemy->rootIndex), s.attacks);
        EXPECT_EQ(enemyAt(*first, s.enemy->groupIndex, s.enemy->rootIndex), s.slotEnemy);
        differs = differs || attacksAt(*next, s.enemy->groupIndex, s.enemy->rootIndex) != s.attacks ||
                  enemyAt(*next, s.enemy->groupIndex, s.enemy->rootIndex) != s.slotEnemy;
    }
    // The next wave holds other enemies or attacks at those places: a record decoded over would
    // show them.
    EXPECT_TRUE(differs);
}

// The battle is deterministic: the same script on a fresh world plays the same battle, frame for
// frame, to the same deck HP, score and turn, however long the world's clock ran before it (the
// client's out-game runs as long as its downloads take). The clock's seconds round by their size,
// and an effect lasting a whole number of frames ended on one frame or the next by that rounding.
TEST(SoloBattle, TheSameScriptPlaysTheSameBattleOnAFreshWorld) {
    struct Run {
        std::vector<std::pair<GameStateID, long long>> trace;
        int32_t deckHp = 0, score = 0;
        uint32_t turn = 0;
    };
    auto play = [](int idleFrames) {
        battle_test::BattleWorld battle;
        battle.Frames(idleFrames);
        auto waves = battle_test::UseFixtureQuest(battle);
        battle.Start();
        OvaniClient::BattleScript script;
        script.shotAngles = {0.0f, 10.0f, -10.0f};
        OvaniClient::BattleDriver driver(battle.world(), script);
        battle_test::PlayBattle(battle, driver, 30 * 60 * 10);
        Run run;
        for (const auto& c : driver.trace()) run.trace.emplace_back(c.state, c.frame);
        run.deckHp = battle.director->deckHp->DeckHp;
        run.score = battle.director->deckHp->Score();
        run.turn = battle.director->turnIndex;
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
        return run;
    };
    const Run first = play(0);
    ASSERT_FALSE(first.trace.empty());
    EXPECT_EQ(first.trace.back().first, S::Finish);
    for (int idleFrames : {0, 1, 100, 10007}) {
        const Run again = play(idleFrames);
        EXPECT_EQ(first.trace, again.trace) << "after " << idleFrames << " idle frames";
        EXPECT_EQ(first.deckHp, again.deckHp);
        EXPECT_EQ(first.score, again.score);
        EXPECT_EQ(first.turn, again.turn);
    }
}

TEST_F(SoloBattleTest, ADefeatTakesOneContinueAndThenGivesUpWithTheRetire) {
    int retires = 0, outGame = 0;
    battle.Do([&] {
        auto& services = Engine::World::Current().Get<Ovani::BattleFlowServices>();
        services.retireGame = [&] {
            ++retires;
            return Ready(true);
        };
        services.transitionOutGame = [&] { ++outGame; };
    });
    // The first wave holds an enemy no serve brings down, whose turn attack empties the deck.
    waves_->waves[battle_test::kFixtureQuestWaves[0]] = battle_test::FixtureWaveAsset(battle_test::kDefeatWaveAsset);
    battle.Start();
    const uint32_t continuesBefore = battle.Do([] { return Ovani::Utility::UserDataManager::Instance().ContinueCount(); });
    OvaniClient::BattleScript script;
    script.continueAnswers = {true, false};
    OvaniClient::BattleDriver driver(battle.world(), script);
    // After the yes: the deck and the gauge full again, one more continue counted.
    bool checkedYes = false;
    driver.onStateChange = [&](const OvaniClient::BattleStateChange& change) {
        if (change.state != S::PlayerChange || checkedYes || CountOf(States(driver), S::ContinueYes) == 0) return;
        checkedYes = true;
        Ovani::GameManager& d = *battle.director;
        EXPECT_EQ(d.deckHp->DeckHp, d.deckHp->DeckHpMax);
        EXPECT_TRUE(d.specialShotParameter.IsChargeMax());
        EXPECT_EQ(Ovani::Utility::UserDataManager::Instance().ContinueCount(), continuesBefore + 1);
    };
    battle_test::PlayBattle(battle, driver, 30 * 60 * 5);
    const std::vector<GameStateID> trace = States(driver);
    SCOPED_TRACE(Names(trace));
    ASSERT_TRUE(driver.IsOver());
    EXPECT_FALSE(driver.IsWon());
    EXPECT_TRUE(checkedYes);
    EXPECT_TRUE(InOrder(trace, {S::Play, S::Turnover, S::Continue, S::ContinueYes, S::PlayerChange, S::ServiceShot, S::Play,
                                S::Turnover, S::Continue, S::Gameover}));
    EXPECT_EQ(CountOf(trace, S::Continue), 2u);
    EXPECT_EQ(trace.back(), S::Gameover);
    const auto& calls = battle.standIns->ui->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowContinueSolo()"), 2);
    // Game over asks for the retire and the way back without waiting for the reply.
    battle.Frames(10);
    EXPECT_EQ(retires, 1);
    EXPECT_EQ(outGame, 1);
}

}  // namespace
