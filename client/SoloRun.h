#pragma once
// The main job's solo battle: once the session has reached the out-game and entered the battle's
// root scene, one client plays the fixture quest (three waves, the last with its boss) alone in
// the session's own world, with the scripted driver, on the battle's one set-up
// (battle/setup/BattleSetup.h). It reports each change of the battle's state with its frame
// and, at each wave's end, the damage dealt in the wave and the deck HP. The battle is the game
// the out-game started (ClientSession::StartQuest): its game info (which sets its quest data
// up), its continue, its finish and its retire go to the session's game API through its
// pipeline, and its master rows and wave assets are the session's downloads. The battle loads
// through its own root and battle scenes, the session's loading screen following their progress.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BattleDriver.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"

namespace OvaniClient {

struct SoloRunOptions {
    long long maxFrames = 30 * 60 * 10;  // frames of 1/30 s from the loaded battle on
    // The cache folder its suspend files go under; empty: the session's device cache, where
    // its title looks for them.
    std::string suspendCacheFolder;
    // The session's world, which is the battle's (the battle is the game the out-game started,
    // which the session's save names; its requests go to the session's game API), and one frame
    // of it, which is one frame of the battle (empty: the world's loop steps alone).
    Engine::World* session = nullptr;
    std::function<void()> stepSession;
    // Waves 2 and 3 open on the panel of the card with the rotating blade; each serve the gauge
    // pays for is a special shot from the wave's second turn on. A gallery quest's player also
    // aims its other serves at the panels still on the field (`aimAtRemainingPanels`, set by the
    // main job), and spends the special and union gauges as soon as they are full.
    BattleScript script = [] {
        BattleScript s{{0.0f, 10.0f, -10.0f}, {}, 2, true, {}, true, {0, 19, 19}, true};
        s.specialShotFromWaveTurn = 1;
        return s;
    }();
    // The first wave's asset in place of the quest's own (0: the quest's), as a test's defeat needs.
    uint32_t firstWaveAsset = 0;
    // Stops the battle after this many frames as a kill would (no finish, no retire: its suspend
    // files stay as the last snapshot left them; the session's saves already begun land, answers
    // still on their way never do); -1: never.
    long long interruptAt = -1;
    // Lets the session's player answer its dialogs (on) or not (off): while a won battle's finish
    // waits for its answer, the player answers what the request's error handling asks (a retry).
    std::function<void(bool)> answerDialogs;
};

struct SoloWaveEnd {
    int wave = 0;            // 1-based
    long long frame = 0;
    uint32_t damage = 0;     // the hits' damage dealt to the wave's enemies
    int32_t deckHp = 0, deckHpMax = 0;  // as the wave ends, before any recovery
    int32_t remainingTurn = 0;           // the wave's remaining turns as it ends
    int64_t turnsTaken = 0;              // the turns enemy skills took away in the wave
};

struct SoloRunResult {
    bool started = false;   // the battle loaded
    bool finished = false;  // it reached its end (won or lost) within the frames
    bool won = false;
    // The battle was won but its finish request ended unanswered: no result, the game is kept
    // (with its finish) for the next start.
    bool finishUnanswered = false;
    bool interrupted = false;  // stopped at `interruptAt`
    // It started, but a later load (a wave's pools) failed: it stopped there, with `reason`.
    bool loadFailed = false;
    // The battle came back from suspend files (its Resume state), and whether it then had to
    // begin at its opening (no file fitted this game).
    bool resumed = false;
    bool openedAfterResume = false;
    long long frames = 0;
    std::string state;      // the battle's state at the end
    int32_t score = 0;
    int32_t deckHp = 0, deckHpMax = 0;
    int waves = 0;          // waves ended
    int finishRequests = 0;
    int retireRequests = 0;
    std::string gameId;     // the game the game start named (empty without the session's API)
    std::string reason;     // why it did not start or finish ("" when it finished)
    // The ports the battle's world asked for while nothing provided them.
    std::vector<Engine::World::MissingPort> missingPorts;
    // What the battle's worlds reached (states, save points, objects, room events, sounds).
    Engine::Coverage::Counts coverage;
};

// An enemy of the battle as it is set up (created) and as its life is gone (killed).
struct SoloEnemy {
    long long frame = 0;
    bool killed = false;
    int32_t objectId = 0, group = 0, root = 0, life = 0;
};

// A skill as it ran on the battle's client: a card's (its card index, the player skill and the
// bullets it asked for) or an enemy's (the enemy skill).
struct SoloSkill {
    long long frame = 0;
    bool isEnemy = false;
    int32_t cardIndex = 0;
    int32_t skillId = 0;
    uint64_t bullets = 0;
};

// A game API request of the battle, once answered.
struct SoloRequest {
    long long frame = 0;
    std::string path;
    bool succeeded = false;
};

// The battle's load as the session's loading screen shows it: the four progress values (each
// 0..1) and the screen's weighted sum of them, at each change.
struct SoloLoadProgress {
    long long frame = 0;  // battle frames since the load began
    float root = 0.0f, scene = 0.0f, director = 0.0f, pools = 0.0f;
    float overall = 0.0f;
};

struct SoloRunEvents {
    std::function<void(const SoloLoadProgress&)> onLoadProgress;
    // Heard as each state is about to be entered, with the battle's world current.
    std::function<void(const BattleStateChange&)> onState;
    std::function<void(const SoloWaveEnd&)> onWave;
    std::function<void(const SoloRequest&)> onRequest;
    std::function<void(const SoloEnemy&)> onEnemy;
    std::function<void(const SoloSkill&)> onSkill;
};

SoloRunResult RunSolo(const SoloRunOptions& options, const SoloRunEvents& events);

// The quest the solo battle plays by default: the fixture quest of three waves.
uint32_t SoloQuestId();
// The quests a battle can play: the fixture quest, then the kind gallery's.
std::vector<uint32_t> PlayableQuests();
// The first wave of the main job's defeat: an enemy no serve brings down, whose attack empties
// the deck.
uint32_t SoloDefeatWaveAsset();

}  // namespace OvaniClient
