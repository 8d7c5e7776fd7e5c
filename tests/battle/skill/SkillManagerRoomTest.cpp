// The skill manager in a room of two worlds: an enemy skill sent by the turn player runs on
// every client from the room's event, the sender included, with the same record and seed; a
// peer's record naming no turn skill or no actuator runs nothing and is logged; a player skill
// runs only on the turn player's client, every effect of a card in order.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/actuator/SkillIds.h"
#include "battle/skill/SkillManager.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using Ovani::ActuateSkillParam;

// What an actuator was given, on one world.
struct Seen {
    int32_t tag = 0;
    uint32_t skillTableID = 0;
    int32_t randSeed = 0;
    std::optional<std::string> guid;
    int32_t cardIndex = 0;
};

struct Recording final : Ovani::ActuateSkillBase {
    Recording(std::vector<Seen>& log, int32_t tag) : log_(log), tag_(tag) {}
    void Exec(Engine::World&, const ActuateSkillParam& p) override {
        log_.push_back({tag_, p.skillTableID, p.randSeed, p.guidString, p.cardIndex});
    }
    std::vector<Seen>& log_;
    int32_t tag_;
};

// Turn skill 9901 is the ride limit's (an id no shipping actuator takes, so the test's own
// stands alone), 9902 names the none skill, which has no actuator anywhere.
struct TurnSkills final : Ovani::Network::Ports::IEnemyTurnSkillTable {
    std::optional<int32_t> GetEnemyTurnSkillEnemySkillId(uint32_t id) const override {
        if (id == 9901) return Ovani::EnemySkillIDs::RideLimitFerrisWheel;
        if (id == 9902) return Ovani::EnemySkillIDs::None;
        return std::nullopt;
    }
};

class SkillRoom : public ::testing::Test {
protected:
    SkillRoom() {
        room.Start();
        // Both at the first shot: Alice holds the turn.
        EXPECT_TRUE(room.Until(
            [&] {
                return alice().director->CurrentState() == Ovani::GameStateID::ServiceShot &&
                       bob().director->CurrentState() == Ovani::GameStateID::ServiceShotWait;
            },
            600));
        for (size_t i = 0; i < 2; ++i) {
            BattleSetup& s = room.battle(i);
            s.world().Provide<Ovani::Network::Ports::IEnemyTurnSkillTable>(std::make_shared<TurnSkills>());
            auto& exec = s.standIns->skills->actuateSkillExec();
            exec.AddEnemySkill(Ovani::EnemySkillID(Ovani::EnemySkillIDs::RideLimitFerrisWheel),
                               std::make_unique<Recording>(seen[i], 25));
            // Player skill ids that no shipping actuator takes.
            exec.AddPlayerSkill(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::Dummy_000), std::make_unique<Recording>(seen[i], 38));
            exec.AddPlayerSkill(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::Dummy_001), std::make_unique<Recording>(seen[i], 39));
        }
    }
    void Send(uint32_t skillTableID) {
        alice().Do([&] {
            ActuateSkillParam p;
            p.isEnemy = true;
            p.skillTableID = skillTableID;
            p.guidString = "e0000001-0000-4000-8000-000000000000";
            Ovani::AppNetworkManager::Of(alice().world()).EnemyTurnAction(p);
        });
    }
    BattleSetup& alice() { return room.battle(0); }
    BattleSetup& bob() { return room.battle(1); }

    BattleRoom room;
    std::vector<Seen> seen[2];
};

TEST_F(SkillRoom, AnEnemySkillRunsOnEveryClientFromTheRoomsEventWithOneSeed) {
    Send(9901);
    ASSERT_TRUE(room.Until([&] { return seen[0].size() == 1 && seen[1].size() == 1; }, 30));
    for (const auto& s : seen) {
        EXPECT_EQ(s[0].tag, 25);
        EXPECT_EQ(s[0].skillTableID, 9901u);
        EXPECT_EQ(s[0].guid, std::optional<std::string>("e0000001-0000-4000-8000-000000000000"));
    }
    EXPECT_EQ(seen[0][0].randSeed, seen[1][0].randSeed);
    // Only the turn player sends.
    bob().Do([&] {
        ActuateSkillParam p;
        p.skillTableID = 9901;
        Ovani::AppNetworkManager::Of(bob().world()).EnemyTurnAction(p);
    });
    room.Frames(10);
    EXPECT_EQ(seen[0].size(), 1u);
    EXPECT_EQ(seen[1].size(), 1u);
}

// A record from the room is outside input: a turn skill that does not exist, or one whose enemy
// skill has no actuator, runs nothing, is logged on each client, and the next record still runs.
TEST_F(SkillRoom, ARecordWithoutTurnSkillOrActuatorIsLoggedAndTheNextStillRuns) {
    Engine::LogCapture log;
    Send(4242);
    Send(9902);
    Send(9901);
    ASSERT_TRUE(room.Until([&] { return seen[0].size() == 1 && seen[1].size() == 1; }, 30));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "4242"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no actuator for enemy skill 0"));
    EXPECT_EQ(seen[0][0].skillTableID, 9901u);
}

// A card's panel runs every player skill effect of the card, in the card's order, with the same
// place and picking ball; an effect without an actuator is logged and the ones after it still
// run. On a client without the turn nothing runs, whether by card or by id.
TEST_F(SkillRoom, APlayerSkillRunsOnlyOnTheTurnPlayersClientEveryEffectOfTheCard) {
    Engine::LogCapture log;
    for (size_t i = 0; i < 2; ++i) {
        room.battle(i).standIns->quest->cards[1].skillEffects = {
            {701, Ovani::PlayerSkillIDs::Dummy_001}, {702, Ovani::PlayerSkillIDs::None}, {703, Ovani::PlayerSkillIDs::Dummy_000}};
    }
    for (size_t i = 0; i < 2; ++i) {
        BattleSetup& s = room.battle(i);
        s.Do([&] {
            Ovani::BattlePorts::PlayerCardSkillActuation card;
            card.cardIndex = 1;
            card.isSkillItem = true;
            card.position = {1, 0, 2};
            card.guidString = "b0000001-0000-4000-8000-000000000000";
            s.world().Find<Ovani::BattlePorts::IPlayerSkillActuator>()->ActuateSkillByCard(card);
            Ovani::BattlePorts::PlayerSkillActuation one;
            one.skillID = Ovani::PlayerSkillIDs::Dummy_000;
            one.playerSkillEffectID = 704;
            one.cardIndex = 3;
            s.world().Find<Ovani::BattlePorts::IPlayerSkillActuator>()->ActuateSkill(one);
        });
    }
    ASSERT_EQ(seen[0].size(), 3u);
    EXPECT_EQ(seen[0][0].tag, 39);
    EXPECT_EQ(seen[0][0].skillTableID, 701u);
    EXPECT_EQ(seen[0][1].tag, 38);
    EXPECT_EQ(seen[0][1].skillTableID, 703u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(seen[0][k].cardIndex, 1);
        EXPECT_EQ(seen[0][k].guid, std::optional<std::string>("b0000001-0000-4000-8000-000000000000"));
    }
    EXPECT_EQ(seen[0][2].skillTableID, 704u);
    EXPECT_EQ(seen[0][2].guid, std::nullopt);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no actuator for player skill 0"));
    EXPECT_TRUE(seen[1].empty());
}

}  // namespace
}  // namespace battle_test
