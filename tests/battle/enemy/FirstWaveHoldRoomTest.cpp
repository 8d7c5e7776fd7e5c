// A room of two whose second client comes to its first wave late: its opening dialogue runs on
// its own clock while the turn player has already made the first wave's enemies. Those creations,
// and what came behind them, wait on that client until its first wave is in place, so that it
// makes the same enemies and the clients agree at every barrier (it used to refuse them, "no
// formation slot", and play on without them).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/GameStatePlayerChange.h"
#include "battle/ports/OpeningPorts.h"
#include "engine/core/Debug.h"
#include "engine/core/Guid.h"
#include "engine/core/World.h"
#include "net/room/BarrierNames.h"
#include "net/room/FirstWaveHold.h"

namespace {

// The client's own opening as it stands, with a dialogue before the first wave that lasts
// `frames` of that client's frames.
class FirstWaveHoldLongTalk final : public Ovani::BattlePorts::IOpeningQuestData, public Ovani::BattlePorts::IOpeningScreen {
public:
    FirstWaveHoldLongTalk(Ovani::BattlePorts::IOpeningQuestData& quest, Ovani::BattlePorts::IOpeningScreen& screen, int frames)
        : quest_(quest), screen_(screen), framesLeft_(frames) {}
    int32_t InitialDeckHp() const override { return quest_.InitialDeckHp(); }
    int32_t BackWallDamage() const override { return quest_.BackWallDamage(); }
    std::vector<Ovani::BattlePorts::HeldSupportItem> HeldSupportItems() const override { return quest_.HeldSupportItems(); }
    bool HasOpeningTalk() const override { return true; }
    void CreateInGameCard(int32_t cardIndex) override { screen_.CreateInGameCard(cardIndex); }
    void StartReadyToStartTransition() override { screen_.StartReadyToStartTransition(); }
    void SetVisibleStampListButton(bool visible) override { screen_.SetVisibleStampListButton(visible); }
    void OpenSupportItemWindow(const std::vector<Ovani::BattlePorts::SupportItemEffectID>& items) override { screen_.OpenSupportItemWindow(items); }
    bool IsPlayingSupportItemWindow() override { return screen_.IsPlayingSupportItemWindow(); }
    void StartOpeningTalk() override { talking_ = true; }
    bool IsOpeningTalkFinished() override { return talking_ && --framesLeft_ <= 0; }
    bool talking() const { return talking_ && framesLeft_ > 0; }

private:
    Ovani::BattlePorts::IOpeningQuestData& quest_;
    Ovani::BattlePorts::IOpeningScreen& screen_;
    int framesLeft_;
    bool talking_ = false;
};

// Client world `world` talks for `frames` of its frames before its first wave.
void GiveALongTalk(Engine::World& world, int frames, std::shared_ptr<FirstWaveHoldLongTalk>* given = nullptr) {
    auto* quest = world.Find<Ovani::BattlePorts::IOpeningQuestData>();
    auto* screen = world.Find<Ovani::BattlePorts::IOpeningScreen>();
    ASSERT_TRUE(quest && screen);
    // The stand-ins stay alive through the battle's other ports.
    auto talk = std::make_shared<FirstWaveHoldLongTalk>(*quest, *screen, frames);
    world.Provide<Ovani::BattlePorts::IOpeningQuestData>(talk);
    world.Provide<Ovani::BattlePorts::IOpeningScreen>(talk);
    if (given) *given = talk;
}

struct SlowStartPace {
    const char* name;
    int talkFrames;
    int64_t relayDelayMs;
};

class SlowStartRoom : public testing::TestWithParam<SlowStartPace> {};

TEST_P(SlowStartRoom, TheTurnPlayersFirstWaveWaitsForTheOtherClientsFormation) {
    const SlowStartPace pace = GetParam();
    SCOPED_TRACE(pace.name);
    bool heldOnTheOther = false, heldOnTheTurnPlayer = false;
    auto beforePlay = [&](battle_test::BattleRoom& room) {
        room.rooms().SetRelayDelayMs(pace.relayDelayMs);
        GiveALongTalk(room.client(1).world, pace.talkFrames);
    };
    auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        if (!room.client(1).world.Get<Ovani::FirstWaveHold>().held.empty()) heldOnTheOther = true;
        if (!room.client(0).world.Get<Ovani::FirstWaveHold>().held.empty()) heldOnTheTurnPlayer = true;
    };
    const battle_test::GalleryRun run =
        battle_test::PlayGalleryRoom(2, 9013, {}, 54000, battle_test::GalleryScript(), perFrame, beforePlay);
    // The other client did hear the first wave before its own was in place, and only it waited.
    EXPECT_TRUE(heldOnTheOther);
    EXPECT_FALSE(heldOnTheTurnPlayer);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    EXPECT_EQ(battle_test::FirstParting(run), "");
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowStartRoom,
                         testing::Values(SlowStartPace{"a talk of 90 frames, prompt relays", 90, 0},
                                         SlowStartPace{"a talk of 600 frames, relays of 100 ms", 600, 100}),
                         [](const testing::TestParamInfo<SlowStartPace>& info) { return "pace" + std::to_string(info.index); });

// A client whose first wave never comes in time does not hold the room's events for good: after
// the bound its held creations run as they stand (refused, for a slot it cannot find) and the
// queue goes on.
TEST(SlowStartRoomBound, HeldCreationsRunOnceTheWaitIsOver) {
    long long heldFrom = -1, heldUntil = -1;
    bool givenUp = false;
    auto beforePlay = [&](battle_test::BattleRoom& room) { GiveALongTalk(room.client(1).world, 1000000); };
    auto perFrame = [&](battle_test::BattleRoom& room, long long frame) {
        const Ovani::FirstWaveHold& hold = room.client(1).world.Get<Ovani::FirstWaveHold>();
        if (heldFrom < 0 && !hold.held.empty()) heldFrom = frame;
        if (heldFrom >= 0 && heldUntil < 0 && hold.held.empty()) heldUntil = frame;
        givenUp = givenUp || hold.givenUp;
    };
    battle_test::PlayGalleryRoom(2, 9013, {}, 4200, battle_test::GalleryScript(), perFrame, beforePlay);
    ASSERT_GE(heldFrom, 0) << "the creations were never held";
    ASSERT_GE(heldUntil, 0) << "the creations were held for good";
    EXPECT_NEAR(static_cast<double>(heldUntil - heldFrom), Ovani::FirstWaveHold::kMaxFrames, 2.0);
    EXPECT_TRUE(givenUp);
}

// A creation that the first wave can never take does not hold the room's events: heard before
// this client's first wave is in place, it is refused at once, and what comes behind it runs. Only
// a creation the first wave could take waits (the room above). Each bad record is sent by the turn
// player, heard by the other before it talks and before the turn player makes its first
// wave (the other's battle standing, its first wave's record loaded); the turn player then sits
// out long enough that nothing else comes.
TEST(SlowStartRoomBound, ACreationTheFirstWaveCanNeverTakeIsRefusedAtOnce) {
    struct Bad {
        const char* name;
        std::string record;
    };
    const Bad bads[] = {
        {"a slot outside the formation",
         R"({"EnemyGroupIndex":%G%,"EnemyRootDataIndex":%R%,"EnemySlotIndex":99,"EnemyParameterTableID":%ID%})"},
        {"a group the wave lacks",
         R"({"EnemyGroupIndex":977,"EnemyRootDataIndex":0,"EnemySlotIndex":0,"EnemyParameterTableID":%ID%})"},
        {"another enemy in the slot", R"({"EnemyGroupIndex":%G%,"EnemyRootDataIndex":%R%,"EnemySlotIndex":0,"EnemyParameterTableID":%OTHER%})"},
        {"an enemy without rows", R"({"EnemyGroupIndex":%G%,"EnemyRootDataIndex":%R%,"EnemySlotIndex":0,"EnemyParameterTableID":4000000000})"},
        {"a record that does not read", R"({"EnemyGroupIndex":"one"})"},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.name);
        std::shared_ptr<FirstWaveHoldLongTalk> talk;
        long long sentAt = -1, sitOutFrom = -1;
        bool heldWhileAlone = false, logged = false;
        std::string sent;
        auto beforePlay = [&](battle_test::BattleRoom& room) {
            GiveALongTalk(room.client(1).world, 1000000, &talk);
            // The turn player sits out the frames after the bad record, so nothing follows it.
            room.held = [&](size_t i, long long frame) {
                if (i != 0 || sentAt < 0) return false;
                if (sitOutFrom < 0) sitOutFrom = frame;
                return frame < sitOutFrom + 120;
            };
        };
        Engine::LogCapture log;
        auto perFrame = [&](battle_test::BattleRoom& room, long long frame) {
            auto* turnPlayersEnemies = Ovani::Battle::EnemyManager::Of(room.client(0).world);
            auto* enemies = Ovani::Battle::EnemyManager::Of(room.client(1).world);
            const Ovani::FirstWaveHold& hold = room.client(1).world.Get<Ovani::FirstWaveHold>();
            const Ovani::Table::WaveItem* first = hold.firstWaveRecord ? hold.firstWaveRecord() : nullptr;
            if (sentAt < 0 && turnPlayersEnemies && turnPlayersEnemies->wave() == nullptr && enemies && first) {
                // A real slot of the first wave, from the other's own record of it.
                ASSERT_TRUE(first->EnemyPositionTable);
                const Ovani::Table::EnemyPositionTableEntity* group = nullptr;
                int32_t root = 0;
                for (const auto& g : first->EnemyPositionTable->List()) {
                    for (size_t r = 0; !group && g.PositionRoots && r < g.PositionRoots->size(); ++r) {
                        const auto& at = (*g.PositionRoots)[r];
                        if (at.ObjectIDInfo && at.EnemyObjectParams && !at.EnemyObjectParams->empty()) {
                            group = &g;
                            root = static_cast<int32_t>(r);
                        }
                    }
                }
                ASSERT_NE(group, nullptr);
                const uint32_t id = (*group->PositionRoots)[static_cast<size_t>(root)].ObjectIDInfo->EnemyParameterTableID;
                sent = bad.record;
                const auto put = [&](const std::string& key, const std::string& value) {
                    for (size_t at; (at = sent.find(key)) != std::string::npos;) sent.replace(at, key.size(), value);
                };
                put("%ID%", std::to_string(id));
                put("%OTHER%", std::to_string(id + 1));
                put("%G%", std::to_string(group->id));
                put("%R%", std::to_string(root));
                {
                    Engine::World::Scope scope(room.client(1).world);
                    ASSERT_FALSE(enemies->FirstWaveCouldTake(sent, first)) << sent;
                }
                // To every client: the turn player refuses its own at once, as a sender does.
                log.Clear();
                room.client(0).Do([&] {
                    Ovani::AppNetworkManager& net = *room.client(0).room;
                    net.CreateObject(Engine::Guid::Parse("5b0c4a1e-7d3f-4c2a-9e61-0f8a2b7c3d41"), 1,
                                     static_cast<int32_t>(Ovani::ObjectTypeID::Enemy), {}, {}, sent);
                    net.FlushCombinedEvents();
                });
                sentAt = frame;
                return;
            }
            if (sentAt >= 0 && frame < sentAt + 120) {
                if (!room.client(1).world.Get<Ovani::FirstWaveHold>().held.empty()) heldWhileAlone = true;
                size_t refused = 0;
                for (const Engine::LogEntry& e : log.Entries()) {
                    if (e.type == Engine::LogType::Error && e.message.find("生成パラメータが不正です") != std::string::npos) ++refused;
                }
                logged = logged || refused >= 2;
            }
        };
        battle_test::PlayGalleryRoom(2, 9013, {}, 900, battle_test::GalleryScript(), perFrame, beforePlay);
        ASSERT_GE(sentAt, 0) << "the turn player made its first wave before the other's battle stood";
        EXPECT_FALSE(heldWhileAlone) << sent;
        EXPECT_TRUE(logged) << "the other refused the record while the turn player sat out";
        // Held, the record kept the turn player's arrivals from the other, which never came to
        // its talk.
        EXPECT_TRUE(talk && talk->talking()) << "the other never came to its talk";
    }
}

// Before a later wave no creation needs to wait: another member's arrival at a barrier stops this
// client's queue for the frame, so its battle passes the barrier that ends the break cut, and sets
// the next wave's formation up as it leaves it, before any event sent behind that arrival runs.
// The worst case is kept here: the turn player is kept back at the end of the break cut before the
// second wave until the other client has come to the barrier (so that the turn player's arrival
// is the last), and the other then sits out the frames in which the turn player passes the barrier
// and makes the wave's enemies, so that it reads the arrival and the creations in one go. It still
// makes every enemy (nothing refused, nothing held), and both play on alike.
TEST(LateBeforeTheSecondWave, TheOtherClientsFormationIsUpBeforeTheTurnPlayersCreationsRun) {
    enum class Phase { Before, TurnPlayerKept, OtherSitsOut, After } phase = Phase::Before;
    size_t turn = 0, other = 1;
    int sitOutLeft = 0;
    bool heldAtALaterWave = false;
    bool turnPlayerWentOn = false;
    const std::string barrier(Ovani::WaitingStateName(Ovani::GameStatePlayerChange::kEndBreakCutBarrier));
    auto arrived = [&](battle_test::BattleRoom& room, size_t i) {
        const auto& states = room.client(i).room->waitingStates();
        const auto it = states.find(barrier);
        return it != states.end() && std::find(it->second.begin(), it->second.end(), room.client(i).id()) != it->second.end();
    };
    auto beforePlay = [&](battle_test::BattleRoom& room) {
        room.held = [&](size_t i, long long) {
            return (phase == Phase::TurnPlayerKept && i == turn) || (phase == Phase::OtherSitsOut && i == other);
        };
    };
    auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        for (size_t i = 0; i < room.size(); ++i) {
            const bool held = !room.client(i).world.Get<Ovani::FirstWaveHold>().held.empty();
            if (held && room.battle(i).director->gameWaveController->WaveIndex >= 1) heldAtALaterWave = true;
        }
        switch (phase) {
            case Phase::Before:
                // The turn player at the end of the break cut before the second wave, not yet at
                // its barrier: kept back from here on.
                for (size_t i = 0; i < room.size(); ++i) {
                    Ovani::GameManager& director = *room.battle(i).director;
                    if (director.CurrentState() != Ovani::GameStateID::PlayerChange || director.gameWaveController->WaveIndex < 1 ||
                        !room.client(i).room->IsMyTurn() || arrived(room, i))
                        continue;
                    const auto& change = dynamic_cast<const Ovani::GameStatePlayerChange&>(
                        director.gameStateController->GetGameState(Ovani::GameStateID::PlayerChange));
                    if (change.subState() != Ovani::GameStatePlayerChange::SubState::EndBreakCut) continue;
                    turn = i;
                    other = 1 - i;
                    phase = Phase::TurnPlayerKept;
                }
                return;
            case Phase::TurnPlayerKept:
                if (arrived(room, other)) {
                    phase = Phase::OtherSitsOut;
                    sitOutLeft = 30;
                }
                return;
            case Phase::OtherSitsOut:
                if (--sitOutLeft > 0) return;
                // The turn player passed the barrier and went on to the wave while the other sat out.
                turnPlayerWentOn = room.battle(turn).director->CurrentState() != Ovani::GameStateID::PlayerChange;
                phase = Phase::After;
                return;
            case Phase::After: return;
        }
    };
    const battle_test::GalleryRun run =
        battle_test::PlayGalleryRoom(2, 9013, {}, 54000, battle_test::GalleryScript(), perFrame, beforePlay);
    ASSERT_EQ(phase, Phase::After) << "the room never came to the second wave's break cut";
    EXPECT_TRUE(turnPlayerWentOn) << "the turn player did not make the wave while the other sat out";
    EXPECT_FALSE(heldAtALaterWave);
    // A refused creation would leave the other without that enemy: the digests would part.
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 3}));
    EXPECT_EQ(battle_test::FirstParting(run), "");
}

}  // namespace
