#pragma once
// The main job's room run (--room N): N headless clients in one process, each a world of its own
// with the fixture quest's battle on its stand-ins (the battle tests' set-up), in one room of the
// embedded real-time stand-in over loopback WebSocket. The first client makes the room for the
// fixture quest, the others join, the members play the room screen's lobby (RoomLobby.h), the
// host starts the game, each client enters its battle when the room announces the game (the
// room's own scene change into the battle's root scene), and the
// battle's own scenes load it there, as a session's do: the root scene sets the quest data up
// from the room's game info and offers it to the battle whole (the game's cards, and its card
// slots' owners as the battle's order of players), and loads the quest's waves through the
// content server's catalogue. Each client's scripted driver plays its own turns. At every
// barrier the room passes each client records a digest of the shared battle state
// (BattleDigestRecorder); the run prints each as it comes and ends by comparing them.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "PortReport.h"
#include "RoomLobby.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"

namespace OvaniClient {

struct RoomRunOptions {
    int clients = 4;              // 2 to 4: Alice, Bob, Carol and Dave of the real-time fixtures
    long long maxFrames = 6000;   // frames of 1/30 s on every client, from the battle's load on
    // A pause after each round of frames, for the sockets' answers on the wall clock.
    int roundPauseMicros = 200;
    // With every client in this process: once the battles load, a round pauses (up to
    // roundPauseMicros) only while work off the main thread is on its way to a loading battle, or
    // while every playing client waits at a barrier for the room's answer, which ends the pause as
    // soon as it arrives (a barrier every member has reached is no such wait: the client's next
    // frame passes it). A blind pause leaves the process idle most of its time. The faster
    // rounds make the relays arrive more frames late, which is what a room on a slow network
    // meets too: the battle keeps its shared state on the turn player's word, so the room still
    // agrees at every barrier. Off: the blind pause after every round.
    bool pauseOnlyToWait = true;
    // One client of a room in a process of its own: only seat `seat`'s client runs, against the
    // real-time server at `realtimeUrl`, in a room of `clients` members. Seat 0 makes the room and
    // starts the game once every member is in; the others join it in seat order. -1: every
    // client in this process, on the embedded stand-ins.
    int seat = -1;
    std::string realtimeUrl;
    // An extra CA (PEM) each seat's sockets trust beside the system's, for a wss server with a
    // private CA.
    std::string caFile;
    // With one seat: once the seat has arrived at the barrier of this name (the first time), it
    // says so (the lobby step "holding") and plays no more for a while, so that whoever runs the
    // processes can do its harm at a known point of the battle instead of at a moment of the wall
    // clock. Empty: it never holds.
    std::string holdAt;
    // The answers to the room's continue questions (the host's client is asked), in order; once
    // they are used up the next question is answered no, so a room whose deck HP runs out ends
    // in Gameover instead of waiting at the question for ever.
    std::deque<bool> continueAnswers;
    // The quest opens with the defeat's wave on every client: an enemy no serve brings down,
    // whose deck attack empties the deck, so the room meets its continue questions.
    bool defeat = false;
    // The quest the room is made for: the fixture quest or a gallery quest.
    uint32_t questId = 903;
    // Hears the lobby's steps of a seat's client ("room made", "joined", one line per lobby step
    // with what was heard, "game started"), so whoever runs the processes can start the next
    // member once the last one is in.
    std::function<void(const std::string&)> lobby;
    // Runs in each seat's world once its battle has loaded (a test's fault in that client's
    // content, for one).
    std::function<void(int seat, Engine::World&)> onBattleLoaded;
    // Runs in each seat's world just before its battle's scenes load it (a test's delay of that
    // client's loads, for one).
    std::function<void(int seat, Engine::World&)> onBattleLoading;
    // A test's order of events: a round in which this answers true for a seat (`leaving`: its
    // battle cannot go on, and its player has yet to answer the error dialog) passes that seat
    // by, as a client fallen behind plays no frame; what the room sends it waits in its socket.
    std::function<bool(int seat, bool leaving)> holdSeat;
    // With pauseOnlyToWait, hears each round's pause once the battles have loaded (a test's
    // count of the waits): the worlds of the clients still playing, and whether the round waits
    // for the sockets' traffic.
    std::function<void(const std::vector<Engine::World*>& playing, bool waits)> onRoundPause;
};

struct RoomClientOutcome {
    std::string user;
    std::string state;  // the battle's state at the end of the run
    int32_t score = 0;
    int shots = 0;      // the client's own serves
    std::vector<std::string> finishPlayerIds;  // the finish request's players (none sent: empty)
    int retireRequests = 0;
    std::vector<std::string> states;  // the battle's states in order, from the driver's start
    int dialogs = 0;  // the room's dialogs the client was shown, to the run's very end
    // The client lost its room, its player answered the dialog, and the battle went on solo
    // from its opening (the states above are the solo battle's).
    bool solo = false;
    int finishRequests = 0;  // finish requests the client sent, over the room's battle and the solo one
    int stamps = 0;          // room stamps the client's battle screen popped up
    LobbyHeard lobby;        // what the client heard of the room screen's traffic, up to the start
    // Why the client's battle could not go on (a wave's pools that did not come): its player read
    // the error dialog and the client left the battle and the room for the out-game, the others
    // going on without it. Empty: it stayed to its battle's end.
    std::string left;
};

struct RoomDigestLine {
    int client = 0;       // 0 .. N-1, in seat order
    std::string user;     // the client's user id
    int index = 0;        // the barrier's number on that client
    std::string barrier;
    std::string hex;      // the digest
    std::string state;    // the line it digests
    long long frame = 0;
};

struct RoomRunResult {
    bool started = false;   // every client joined and entered its battle
    bool finished = false;  // every client's battle reached its end (won or lost)
    bool agreed = false;    // every client passed the same barriers with the same digests
    long long frames = 0;
    size_t barriers = 0;   // barriers every client passed
    long long trafficWaits = 0;  // rounds that waited for the sockets' traffic (pauseOnlyToWait)
    std::string reason;    // why the run did not agree or did not start ("" when it did)
    std::vector<RoomClientOutcome> outcomes;
    // The ports the clients' worlds asked for while nothing provided them, summed over the clients.
    std::vector<Engine::World::MissingPort> missingPorts;
    // What served the room's application and battle ports in the clients' worlds (its dialogs,
    // scene change, attribution, battle order and screen, and the connection the scene changes
    // drive): one entry per port where every client was served alike.
    PortProviders roomPortProviders;
    // What the battle's worlds reached (states, save points, objects, room events, sounds).
    Engine::Coverage::Counts coverage;
};

// The digests of N clients agree when each passed the same barriers in the same order with the
// same digest; a client that passed fewer is compared as far as it came (the run's end may fall
// between two clients' passes), but a difference anywhere is reported with its barrier.
// `perClient[i]` are client i's digests in order. Returns "" when they agree.
std::string CompareRoomDigests(const std::vector<std::vector<RoomDigestLine>>& perClient, size_t* common = nullptr);

// Runs the room; `print` hears each digest line as it is recorded and the closing lines.
RoomRunResult RunRoom(const RoomRunOptions& options, const std::function<void(const RoomDigestLine&)>& print);

}  // namespace OvaniClient
