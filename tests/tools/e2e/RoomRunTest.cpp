// The main job's room run: `ovani-client --room N` as its users run it (a subprocess whose
// lines are read as a script would), and the comparison of the clients' digests it ends with.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BattleCreationOrder.h"
#include "RoomRun.h"
#include "SessionSupport.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyFerrisWheel.h"
#include "battle/skill/SkillManager.h"
#include "engine/assets/AssetPackage.h"
#include "data/master/MasterDataManager.h"
#include "data/master/MasterSources.h"
#include "data/storage/FileBackend.h"
#include "data/storage/FileUtil.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "net/room/AppNetworkManager.h"

namespace {

struct ClientRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout, then stderr
};

ClientRun RunClient(const std::string& args) {
    ClientRun r;
    std::string command = OVANI_CLIENT_BINARY;
    command += " --headless ";
    command += args;
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    char buf[4096];
    std::string out;
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) r.lines.push_back(line);
    return r;
}

// A template gone from this client's pools once its battle has loaded.
void DropTemplate(const char* key) {
    namespace Pool = Framework::Utility::ObjectPool;
    auto* pools = Pool::ObjectPoolManager::Instance();
    const Engine::AssetReference ref(key);
    for (Pool::PoolType type : {Pool::PoolType::Permanent, Pool::PoolType::Temporary}) {
        // Each load of it holds a count: released until the asset goes.
        for (int i = 0; i < 16 && pools->IsSceneObjectLoaded(ref); ++i) pools->UnloadSceneObject(ref, type, false);
    }
}

// The same battle on two clients whose start loads end in different orders (the second's held
// back past the ones they usually end before): both make its objects in the same order, and
// they agree at every barrier to its end.
TEST(RoomRun, ClientsWhoseBattleStartLoadsEndInDifferentOrdersMakeTheSameBattle) {
    OvaniClient::RoomRunOptions options;
    options.clients = 2;
    options.maxFrames = 54000;
    options.questId = 9000;
    options.onBattleLoading = [](int seat, Engine::World& world) {
        if (seat != 1) return;
        for (const auto& [key, frames] : e2e_test::HeldBackStartLoads()) {
            world.Get<Engine::AssetPackage>().SetFault(key, Engine::AssetFault::Delay, frames);
        }
    };
    std::vector<std::vector<std::string>> orders(2);
    options.onBattleLoaded = [&orders](int seat, Engine::World&) { orders[static_cast<size_t>(seat)] = e2e_test::BattleCreationOrder(); };
    const OvaniClient::RoomRunResult r = OvaniClient::RunRoom(options, {});
    ASSERT_TRUE(r.started) << r.reason;
    ASSERT_FALSE(orders[0].empty());
    EXPECT_TRUE(orders[1] == orders[0]) << "the held-back client made its battle's objects in another order, "
                                        << e2e_test::FirstDifference(orders[1], orders[0]);
    EXPECT_TRUE(r.finished) << r.reason;
    EXPECT_TRUE(r.agreed) << r.reason;
    EXPECT_GT(r.barriers, 100u);
}

// A room made for a gallery quest plays that quest's waves with equal digests to the result. In
// the balls' gallery (9003) each turn's player makes every serve the gauge pays for a special
// shot, as solo, so the AliceBall, the MultiBall and the SuperBall play in the room too: their
// performance is entered, and its event sent and handled.
TEST(RoomRun, TwoClientsPlayAGalleryQuestWithEqualDigests) {
    struct Case {
        std::string quest;
        std::vector<std::string> reached;  // states and room events the run must reach
    };
    for (const Case& c : {Case{"9000", {}}, Case{"9003", {"SpecialShotPerformance"}}}) {
        SCOPED_TRACE(c.quest);
        // The bound leaves room for the waves the gallery's families add, and, as the gallery's
        // own runs do, for the frames the clients spend waiting at the barriers: those come on
        // the wall clock, so the faster the rounds, the more of them a wait takes.
        const ClientRun r = RunClient("--room 2 --frames 54000 --quest " + c.quest);
        std::string all;
        for (const auto& l : r.lines) all += l + "\n";
        ASSERT_EQ(r.exitCode, 0) << all;
        ASSERT_FALSE(r.lines.empty());
        EXPECT_NE(r.lines.front().find("quest " + c.quest + " of the kind gallery"), std::string::npos) << r.lines.front();
        EXPECT_NE(r.lines.back().find("the 2 clients' digests agree"), std::string::npos) << r.lines.back();
        int finished = 0;
        for (const auto& line : r.lines) finished += line.find("ends in Finish") != std::string::npos;
        EXPECT_EQ(finished, 2) << all;
        // The coverage block names a state or an event only where the run did not reach it.
        for (const char* figure : {"battle states entered", "room event codes sent", "room event codes handled"}) {
            const auto has = [&](const std::string& l) { return l.find(figure) != std::string::npos; };
            const auto line = std::find_if(r.lines.begin(), r.lines.end(), has);
            ASSERT_NE(line, r.lines.end()) << figure << "\n" << all;
            for (const std::string& name : c.reached) EXPECT_EQ(line->find(name), std::string::npos) << *line;
        }
    }
}

// The main job's wave of field gimmicks in a room of two: at each enemy turn the wheel's rider
// still standing takes its own formation off the field (the multiple elimination) and brings it
// back (the revive; the rider brought back counts its own turn attacks afresh, so it does both
// again at the wave's second enemy turn). Each client runs the rider's leave on its own clock from the turn
// player's event; the rider leaves its gondola for its appear place and waits there on both
// alike, so the clients agree at every barrier.
TEST(RoomRun, AWheelsRiderTakenOffTheFieldAndBroughtBackAgreesOnBothClients) {
    constexpr int32_t kEliminationMulti = 17, kRevive = 1, kRider = 5;
    using Wheel = Ovani::Battle::EnemyFerrisWheelController;
    struct Seen {
        bool hooked = false;
        int eliminations = 0, revivals = 0;
        bool takenOff = false;  // the rider left at the elimination
    };
    std::array<Seen, 2> seen;
    const auto wheelOf = [](Engine::World& world) -> Wheel* {
        auto* enemies = Ovani::Battle::EnemyManager::Of(world);
        if (!enemies) return nullptr;
        for (Ovani::Battle::EnemyBaseController* e : enemies->Lists()) {
            if (auto* w = dynamic_cast<Wheel*>(e)) return w;
        }
        return nullptr;
    };
    OvaniClient::RoomRunOptions options;
    options.clients = 2;
    options.maxFrames = 54000;
    options.onBattleLoaded = [&](int seat, Engine::World& world) {
        auto* skills = Ovani::SkillManager::Of(world);
        if (!skills) return;
        Seen& mine = seen[static_cast<size_t>(seat)];
        mine.hooked = true;
        skills->OnActuated += [&mine, &world, wheelOf](const Ovani::SkillManager::Actuated& a) {
            if (!a.isEnemy || (a.skillID != kEliminationMulti && a.skillID != kRevive)) return;
            Wheel* wheel = wheelOf(world);
            if (!wheel || !wheel->ferrisWheelAnimation) return;
            const auto& gondolas = wheel->ferrisWheelAnimation->foundationList;
            for (const auto& g : gondolas) {
                const Ovani::Battle::EnemyBaseController* rider = g.foundaitonOnEnemy.get();
                if (!rider || rider->enemyGroupIndex() != kRider) continue;
                if (a.skillID == kEliminationMulti) {
                    ++mine.eliminations;
                    mine.takenOff = rider->IsState(Ovani::ObjectState::DisAppear);
                } else {
                    ++mine.revivals;
                }
            }
        };
    };
    const OvaniClient::RoomRunResult r = OvaniClient::RunRoom(options, {});
    ASSERT_TRUE(r.started) << r.reason;
    EXPECT_TRUE(r.agreed) << r.reason;
    EXPECT_TRUE(r.finished) << r.reason;
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        ASSERT_TRUE(seen[i].hooked);
        EXPECT_EQ(seen[i].eliminations, 2);
        EXPECT_TRUE(seen[i].takenOff);
        EXPECT_EQ(seen[i].revivals, 2);
    }
}

TEST(RoomRun, FourClientsPlayTheFixtureQuestToItsResultWithEqualDigests) {
    const ClientRun r = RunClient("--room 4");
    std::string all;
    for (const auto& l : r.lines) all += l + "\n";
    ASSERT_EQ(r.exitCode, 0) << all;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_NE(r.lines.back().find("the battle ended on every client"), std::string::npos) << r.lines.back();
    EXPECT_NE(r.lines.back().find("the 4 clients' digests agree"), std::string::npos) << r.lines.back();
    // "  client <i> <user> frame <f>  barrier <k> <name> <digest>": every barrier passed by every
    // client, with one digest.
    std::map<int, std::set<int>> clients;
    std::map<int, std::set<std::string>> digests;
    std::map<int, std::string> names;
    for (const auto& line : r.lines) {
        std::istringstream in(line);
        std::string word, user, frameWord, barrierWord, name, hex;
        int client = -1, index = -1;
        long long frame = 0;
        if (!(in >> word) || word != "client") continue;
        in >> client >> user >> frameWord >> frame >> barrierWord >> index >> name >> hex;
        clients[index].insert(client);
        digests[index].insert(hex);
        names[index] = name;
    }
    ASSERT_GE(names.size(), 3u) << all;
    EXPECT_EQ(names[0], "Ovani.GameStateID.Wait");
    EXPECT_EQ(names[1], "Ovani.GameStateID.Start");
    for (const auto& [index, seen] : clients) {
        SCOPED_TRACE(names[index]);
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << all;
        EXPECT_EQ(digests[index].size(), 1u) << all;
    }
    // The first wave's enemy turns: at the first its deck attacks still count down, so it has
    // nothing to cast and goes straight to its end; at the second they fall due and the enemies,
    // standing on every client, attack before it ends.
    std::vector<std::vector<std::string>> enemyTurns(1);
    for (const auto& [index, name] : names) {
        if (name.find("EnemyAttackSubState.") == std::string::npos) continue;
        enemyTurns.back().push_back(name.substr(name.find("EnemyAttackSubState.")));
        if (name.ends_with(".ExitWait")) {
            if (enemyTurns.size() == 2) break;
            enemyTurns.emplace_back();
        }
    }
    ASSERT_EQ(enemyTurns.size(), 2u) << all;
    EXPECT_EQ(enemyTurns[0], (std::vector<std::string>{"EnemyAttackSubState.ExitWait"})) << all;
    ASSERT_FALSE(enemyTurns[1].empty()) << all;
    EXPECT_EQ(enemyTurns[1].front(), "EnemyAttackSubState.AttackWait") << all;
    EXPECT_TRUE(std::find(enemyTurns[1].begin(), enemyTurns[1].end(), "EnemyAttackSubState.Attack") != enemyTurns[1].end())
        << all;
    // Every client won, and its finish request lists the four players.
    int finished = 0;
    for (const auto& line : r.lines) {
        if (line.find("ends in Finish") == std::string::npos) continue;
        ++finished;
        EXPECT_NE(line.find("finish request for uA,uB,uC,uD"), std::string::npos) << line;
    }
    EXPECT_EQ(finished, 4) << all;
}

// A client whose battle cannot go on with the others (its own content only is at fault) leaves:
// its player reads the battle's error dialog and the client leaves the battle and the room for
// the out-game, sending no finish; the others lose a member that is neither host nor (as it
// leaves) the turn player, so the host takes its slots and they play the battle to its result,
// every digest agreeing as far as each client came.
//   - Its second wave's enemy template does not come: the wave's load fails.
//   - The bumpo's template is gone from its pools once its battle has loaded (its first wave's
//     load had it): its first wave's appearance cannot build the bumpo the others build.
// The failing client is the second: the first wave ends on the third slot's turn (its union
// vorch waits for the wave's third turn), and the others hear of the departure either at a
// barrier of that turn or at one of the next (the first slot's), depending on how late the
// room's news reaches them; the second slot's turn cannot come before the departing client's
// wave would have begun. A failing third client would be seen leaving as the turn player, or
// not, by the pace of the relays.
TEST(RoomRun, AClientWhoseBattleCannotGoOnLeavesThroughTheErrorDialogAndTheOthersPlayOn) {
    struct Case {
        const char* what;
        std::function<void()> harm;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a later wave's pools fail",
         [&] {
             // The room's battle takes every enemy kind at its start: the bubble goes again, and
             // its template fails from now on.
             DropTemplate("guid-enemy-bubble");
             Engine::AssetPackage::Current().SetFault("guid-enemy-bubble", Engine::AssetFault::Fail);
         },
         "the battle cannot go on: the pools of wave"},
        {"an enemy of the first wave cannot be built", [&] { DropTemplate("guid-enemy-bumpo"); },
         "the battle cannot go on: ObjectID 101 (Enemy) has no template on this client"},
    };
    constexpr int kFailing = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OvaniClient::RoomRunOptions options;
        options.clients = 3;
        options.maxFrames = 36000;
        options.onBattleLoaded = [&c](int seat, Engine::World&) {
            if (seat == kFailing) c.harm();
        };
        const OvaniClient::RoomRunResult r = OvaniClient::RunRoom(options, {});
        ASSERT_TRUE(r.started) << r.reason;
        ASSERT_EQ(r.outcomes.size(), 3u);
        const OvaniClient::RoomClientOutcome& carol = r.outcomes[kFailing];
        EXPECT_EQ(carol.left.substr(0, c.reason.size()), c.reason) << carol.left;
        EXPECT_GE(carol.dialogs, 1) << "the error dialog";
        EXPECT_EQ(carol.finishRequests, 0);
        for (size_t i : {0u, 2u}) {
            const OvaniClient::RoomClientOutcome& o = r.outcomes[i];
            SCOPED_TRACE(o.user);
            EXPECT_TRUE(o.left.empty()) << o.left;
            EXPECT_FALSE(o.solo);
            EXPECT_EQ(o.state, "Finish");
            EXPECT_EQ(o.dialogs, 0);
        }
        EXPECT_GE(r.outcomes[0].finishRequests, 1);
        EXPECT_TRUE(r.finished);
        EXPECT_TRUE(r.agreed) << r.reason;
    }
}

// The member who leaves may be the last one a barrier waits for, and the others hear of the
// departure each at a moment of its own: here one of them has the other's arrival before the
// departure, and one gets it only with the departure (it fell behind as the third left). Each
// passes the barrier once and writes its digest there, and the two agree barrier by barrier.
TEST(RoomRun, AMemberWhoLeavesAtABarrierLeavesTheOthersAgreeingThereWhicheverHeardItFirst) {
    constexpr int kFailing = 2;
    const std::string barrier = "Ovani.GameStateID.ItemAppear";
    std::array<Engine::World*, 3> worlds{};
    auto room = [&](int seat) -> const Ovani::AppNetworkManager& { return Ovani::AppNetworkManager::Of(*worlds[seat]); };
    auto arrivals = [&](int seat) {
        const auto& open = room(seat).waitingStates();
        const auto it = open.find(barrier);
        return it == open.end() ? std::vector<std::string>{} : it->second;
    };
    OvaniClient::RoomRunOptions options;
    options.clients = 3;
    options.maxFrames = 36000;
    options.onBattleLoaded = [&](int seat, Engine::World& world) {
        worlds[seat] = &world;
        if (seat != kFailing) return;
        // Its first wave's appearance cannot build the bumpo: it arrives at the appearance and
        // never at the items' that follows.
        DropTemplate("guid-enemy-bumpo");
    };
    // The survivor that falls behind: the first seen at the barrier with only its own arrival.
    int behind = -1;
    int roundsBehind = 0;
    bool scripted = false;
    options.holdSeat = [&](int seat, bool leaving) {
        if (scripted || !worlds[0] || !worlds[1]) return false;
        if (seat == kFailing) {
            // The leaver answers its dialog once the survivor ahead has both arrivals.
            return leaving && (behind < 0 || arrivals(1 - behind).size() < 2);
        }
        if (behind < 0 && arrivals(seat) == std::vector<std::string>{room(seat).selfPlayer().UserId}) behind = seat;
        if (seat != behind) return false;
        // Behind until the other has heard the departure, and some rounds more, for the news to
        // be in its own socket too.
        if (room(1 - behind).Players().size() > 2) return true;
        if (++roundsBehind < 60) return true;
        scripted = true;
        return false;
    };
    const OvaniClient::RoomRunResult r = OvaniClient::RunRoom(options, {});
    ASSERT_TRUE(r.started) << r.reason;
    ASSERT_TRUE(scripted) << "the order was not met";
    ASSERT_EQ(r.outcomes.size(), 3u);
    EXPECT_FALSE(r.outcomes[kFailing].left.empty());
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.agreed) << r.reason;
}

// A round of the room's clients in one process waits for the sockets only while every playing
// client waits at barriers for what is still on its way: a round in which a playing client stands
// at a barrier every member has reached does not wait (the clients' frames move it on), and one in
// which every playing client is at barriers none of which is complete does. The rounds' waits are
// counted through the run's hook, not timed.
TEST(RoomRun, ARoundWaitsForTheSocketsOnlyWhileNoPlayingClientStandsAtACompleteBarrier) {
    struct Seen {
        long long rounds = 0, waits = 0;
        long long atComplete = 0, waitsAtComplete = 0;
        long long allForArrivals = 0, allForArrivalsNotWaited = 0;
    } seen;
    OvaniClient::RoomRunOptions options;
    options.clients = 2;
    // The frames the clients spend at the barriers waiting for the relays come on the wall
    // clock, and a loaded machine's relays take many rounds: the bound is the room the other
    // runs give, not the default's, which a loaded machine's waits used up before the result.
    options.maxFrames = 36000;
    options.onRoundPause = [&](const std::vector<Engine::World*>& playing, bool waits) {
        ++seen.rounds;
        seen.waits += waits;
        bool atComplete = false;
        bool allForArrivals = !playing.empty();
        for (Engine::World* world : playing) {
            const Ovani::AppNetworkManager& room = Ovani::AppNetworkManager::Of(*world);
            auto among = [](const std::vector<std::string>& ids, const std::string& id) {
                return std::find(ids.begin(), ids.end(), id) != ids.end();
            };
            bool arrived = false;
            bool complete = false;
            for (const auto& barrier : room.waitingStates()) {
                const std::vector<std::string>& ids = barrier.second;
                if (!among(ids, room.selfPlayer().UserId)) continue;
                arrived = true;
                const auto& members = room.Players();
                if (std::all_of(members.begin(), members.end(), [&](const auto& p) { return among(ids, p.UserId); })) {
                    complete = true;
                }
            }
            atComplete = atComplete || complete;
            allForArrivals = allForArrivals && arrived && !complete;
        }
        seen.atComplete += atComplete;
        seen.waitsAtComplete += atComplete && waits;
        seen.allForArrivals += allForArrivals;
        seen.allForArrivalsNotWaited += allForArrivals && !waits;
    };
    const OvaniClient::RoomRunResult r = OvaniClient::RunRoom(options, {});
    ASSERT_TRUE(r.finished) << r.reason;
    EXPECT_TRUE(r.agreed) << r.reason;
    EXPECT_GT(seen.atComplete, 0) << "no round ended at a barrier every member had reached";
    EXPECT_EQ(seen.waitsAtComplete, 0) << "of " << seen.atComplete << " rounds at a complete barrier";
    EXPECT_EQ(seen.allForArrivalsNotWaited, 0) << "of " << seen.allForArrivals << " rounds waiting for arrivals";
    EXPECT_EQ(r.trafficWaits, seen.waits);
}

// Before the host starts the game the run plays the room screen's part through the room's own
// operations: the host makes the room private and opens it again and confirms the deck order as
// it stands, every member confirms its player and sends a stamp. Every member hears both room
// updates in order, the deck order, every member's two player updates and every member's stamp
// with its own sender and id (seats take the stamps 0 and 1 by turns), each step's line saying so.
TEST(RoomRun, EveryMemberHearsTheLobbysRoomUpdatesDeckOrderAndEveryStampBeforeTheStart) {
    OvaniClient::RoomRunOptions options;
    options.clients = 3;
    options.maxFrames = 30;  // the lobby is before the battle: a moment of it is enough
    std::vector<std::string> steps;
    options.lobby = [&steps](const std::string& step) { steps.push_back(step); };
    const OvaniClient::RoomRunResult r = OvaniClient::RunRoom(options, {});
    ASSERT_TRUE(r.started) << r.reason;
    ASSERT_EQ(r.outcomes.size(), 3u);
    const std::vector<std::string> stamps = {"uA:0", "uB:1", "uC:0"};
    for (const auto& o : r.outcomes) {
        SCOPED_TRACE(o.user);
        EXPECT_EQ(o.lobby.roomPrivate, (std::vector<bool>{true, false}));
        // The deck order's update and each member's player and state updates (the host's start
        // and the game's first state updates may come before the battle is entered too).
        EXPECT_GE(o.lobby.memberUpdates, 1 + 2 * 3);
        std::vector<std::string> heard = o.lobby.stamps;
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, stamps);
    }
    auto said = [&steps](const std::string& start) {
        return std::count_if(steps.begin(), steps.end(), [&](const std::string& s) { return s.rfind(start, 0) == 0; });
    };
    std::string all;
    for (const auto& s : steps) all += s + "\n";
    EXPECT_EQ(said("room private,open heard by uA,uB,uC"), 1) << all;
    EXPECT_EQ(said("deck order "), 1) << all;
    EXPECT_EQ(said("players of uA,uB,uC heard by uA,uB,uC"), 1) << all;
    EXPECT_EQ(said("stamps sent; uA heard "), 1) << all;
    // The lobby comes between the last join and the game's start.
    const auto at = [&steps](const std::string& start) {
        return std::find_if(steps.begin(), steps.end(), [&](const std::string& s) { return s.rfind(start, 0) == 0; }) - steps.begin();
    };
    EXPECT_LT(at("joined"), at("room private"));
    EXPECT_LT(at("stamps sent"), at("game started"));
}

TEST(RoomRun, ABadRoomOptionIsRefusedWithItsReason) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--room 1", "--room needs 2, 3 or 4 clients"},
        {"--room 5", "--room needs 2, 3 or 4 clients"},
        {"--room two", "--room needs 2, 3 or 4 clients"},
        {"--room 2 --seconds 3", "--room runs on the embedded stand-ins and fixed frames only"},
        {"--room 2 --api-url https://example.com", "--room runs on the embedded stand-ins and fixed frames only"},
        {"--room-client 4 --realtime-url ws://127.0.0.1:1", "--room-client needs a seat from 0 to 3"},
        {"--room 2 --room-client 2 --realtime-url ws://127.0.0.1:1", "--room-client 2 is no seat of a room of 2"},
        {"--room-client 1", "--room-client needs --realtime-url"},
        {"--room-client 1 --realtime-url http://127.0.0.1:1", "is not a WebSocket URL"},
        {"--room-client 1 --realtime-url ws://example.com:1", "plain ws goes only to this machine"},
        {"--realtime-url ws://127.0.0.1:1", "--realtime-url goes with --room-client"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(args);
        const ClientRun r = RunClient(args);
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_NE(r.lines[0].find(says), std::string::npos) << r.lines[0];
    }
}

TEST(RoomRun, DigestsAgreeOnlyWhenEveryClientPassedTheSameBarriersAlike) {
    using OvaniClient::RoomDigestLine;
    auto line = [](int client, const char* user, int index, const char* barrier, const char* hex) {
        return RoomDigestLine{client, user, index, barrier, hex, std::string("state of ") + hex, 0};
    };
    const std::vector<RoomDigestLine> alice = {line(0, "uA", 0, "Wait", "aa"), line(0, "uA", 1, "Start", "bb")};
    struct Case {
        const char* name;
        std::vector<RoomDigestLine> bob;
        size_t common;
        std::string says;  // "" when they agree
    };
    const std::vector<Case> cases = {
        {"alike", {line(1, "uB", 0, "Wait", "aa"), line(1, "uB", 1, "Start", "bb")}, 2, ""},
        // The run may end between two clients' passes of the last barrier.
        {"one barrier behind", {line(1, "uB", 0, "Wait", "aa")}, 1, ""},
        {"another state", {line(1, "uB", 0, "Wait", "aa"), line(1, "uB", 1, "Start", "bc")}, 2,
         "barrier 1 (Start): uA holds state of bb; uB holds state of bc"},
        {"another barrier", {line(1, "uB", 0, "Start", "aa")}, 1, "barrier 0: uA passed Wait, uB passed Start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t common = 99;
        EXPECT_EQ(OvaniClient::CompareRoomDigests({alice, c.bob}, &common), c.says);
        EXPECT_EQ(common, c.common);
    }
}

// The real files, but each sync takes a while, and whether one is under way can be asked from
// any thread.
class RoomRunSlowSyncFiles final : public Ovani::Utility::IFileBackend {
public:
    std::atomic<bool> syncing{false};
    std::atomic<int> syncs{0};
    bool CreateDirectories(const std::filesystem::path& d, mode_t m, std::string& e) override { return Real().CreateDirectories(d, m, e); }
    int OpenForWrite(const std::filesystem::path& f, mode_t m, std::string& e) override { return Real().OpenForWrite(f, m, e); }
    bool Write(int fd, std::span<const uint8_t> b, std::string& e) override { return Real().Write(fd, b, e); }
    bool Sync(int fd, std::string& e) override {
        syncing = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const bool ok = Real().Sync(fd, e);
        ++syncs;
        syncing = false;
        return ok;
    }
    bool Close(int fd, std::string& e) override { return Real().Close(fd, e); }
    bool Rename(const std::filesystem::path& a, const std::filesystem::path& b, std::string& e) override { return Real().Rename(a, b, e); }
    bool SyncDirectory(const std::filesystem::path& d, std::string& e) override { return Real().SyncDirectory(d, e); }
    bool Remove(const std::filesystem::path& f) override { return Real().Remove(f); }
    std::optional<Ovani::Utility::Bytes> ReadAll(const std::filesystem::path& f) override { return Real().ReadAll(f); }

private:
    static Ovani::Utility::IFileBackend& Real() { return Ovani::Utility::PosixFileBackend::Shared(); }
};

// Counts a world that ends while its files are being synced.
struct RoomRunWorldEndProbe {
    RoomRunSlowSyncFiles* files = nullptr;
    std::atomic<int>* endedWhileSyncing = nullptr;
    ~RoomRunWorldEndProbe() {
        if (files && endedWhileSyncing && files->syncing) ++*endedWhileSyncing;
    }
};

// A client's saves seal and write on a worker with its world's services, so a room that ends
// just after a save must keep each world until the write has come back: the worlds here end
// with their last save's slow sync still under way unless the run waits for it.
TEST(RoomRun, AClientsWorldGoesOnlyOnceItsSaveUnderWayIsWritten) {
    static RoomRunSlowSyncFiles files[2];  // outlive the worlds
    std::atomic<int> endedWhileSyncing{0};
    OvaniClient::RoomRunOptions options;
    options.clients = 2;
    options.maxFrames = 54000;
    options.onBattleLoaded = [&](int seat, Engine::World& world) {
        // Static: held without an owner.
        Ovani::Utility::FileUtil::SetBackend(std::shared_ptr<Ovani::Utility::IFileBackend>(std::shared_ptr<void>(), &files[seat]));
        world.Get<RoomRunWorldEndProbe>() = RoomRunWorldEndProbe{&files[seat], &endedWhileSyncing};
    };
    const OvaniClient::RoomRunResult r = OvaniClient::RunRoom(options, {});
    ASSERT_TRUE(r.started) << r.reason;
    EXPECT_TRUE(r.agreed) << r.reason;
    EXPECT_GT(files[0].syncs + files[1].syncs, 0) << "the battle saved nothing through the slow files";
    EXPECT_EQ(endedWhileSyncing, 0);
}

// Each seat's device folder (its save, its master cache) is gone once the run has returned: the
// folders are removed beside the other seats' teardown, and the run waits for every removal.
TEST(RoomRun, NoSeatsDeviceFolderOutlivesTheRun) {
    std::vector<std::filesystem::path> folders(2);
    OvaniClient::RoomRunOptions options;
    options.clients = 2;
    options.maxFrames = 54000;
    options.onBattleLoaded = [&](int seat, Engine::World& world) {
        folders[size_t(seat)] = world.Get<Engine::ApplicationState>().root();
    };
    const OvaniClient::RoomRunResult r = OvaniClient::RunRoom(options, {});
    ASSERT_TRUE(r.started) << r.reason;
    for (const auto& folder : folders) {
        ASSERT_FALSE(folder.empty());
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    }
}

// Each seat's master tables are a start-up's download: the list the game API stand-in answered,
// every listed table fetched from the master stand-in it names and kept in the seat's own cache
// under its listed hash, the quest's rows among them. Rows read from the fixture folders would
// leave no list and no cache.
TEST(RoomRun, EachSeatDownloadsItsMasterTablesFromTheMasterServer) {
    struct SeatMasters {
        size_t listed = 0;
        size_t cached = 0;
        std::string endpoint;
        bool questRows = false;
    };
    SeatMasters seen[2];
    OvaniClient::RoomRunOptions options;
    options.clients = 2;
    options.maxFrames = 54000;
    options.onBattleLoaded = [&seen](int seat, Engine::World& world) {
        Engine::World::Scope scope(world);
        const auto* master = Ovani::Master::MasterDataManager::Instance();
        if (!master || !master->masterList()) return;
        SeatMasters& s = seen[seat];
        s.listed = master->masterList()->Masters.size();
        s.endpoint = master->masterList()->MasterEndpoint;
        Ovani::Master::MasterFileCache cache(Engine::Application::persistentDataPath());
        for (const auto& table : master->masterList()->Masters) {
            const auto file = cache.Load(table.Name);
            if (file && file->size() >= table.Hash.size() &&
                std::string(file->end() - static_cast<std::ptrdiff_t>(table.Hash.size()), file->end()) == table.Hash) {
                ++s.cached;
            }
        }
        s.questRows = master->GetQuestWave(9311) != nullptr;
    };
    const OvaniClient::RoomRunResult r = OvaniClient::RunRoom(options, {});
    ASSERT_TRUE(r.started) << r.reason;
    EXPECT_TRUE(r.agreed) << r.reason;
    for (const SeatMasters& s : seen) {
        EXPECT_GT(s.listed, 0u) << "no master list reached the seat";
        EXPECT_EQ(s.cached, s.listed) << "a listed table is not in the seat's cache";
        EXPECT_EQ(s.endpoint.rfind("http://127.0.0.1:", 0), 0u) << s.endpoint;
        EXPECT_TRUE(s.questRows);
    }
}

}  // namespace
