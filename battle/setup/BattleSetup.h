#pragma once
// The battle of one client world, as the shipping client builds it: the battle's stand-ins for
// the subsystems not built yet, the asset service over the battle's packaged content, the object
// pools (with their start-up tables when the battle's scenes load it), the player manager with
// the quest's characters, the quest data and its wave source, and the director, made by hand for
// a battle loaded directly or from its template by the battle scene. The frame is 1/30 s with two
// physics steps of 1/60 s. The main job's solo battle, its room run and resume, the benchmarks and
// the battle tests all build their battles through this one set-up.
//
//   BattleSetup battle(world, packagedCatalogue);
//   UseQuest(battle, plan);                    // a whole battle: before Load
//   battle.Load(step);                         // or LoadScenes(step, scenes) through the scenes
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/loop/Task.h"
#include "net/api/game/GameRequests.h"

namespace Engine {
class World;
class SceneObject;
}  // namespace Engine
namespace Framework::Utility::ObjectPool {
class ObjectPoolManager;
}
namespace Ovani {
class GameManager;
class ObjectManager;
class BallManager;
class PlayerManager;
struct BallColorTable;
struct EnemyTurnSkillInfoIconResourceTable;
struct ObjectKind;
}  // namespace Ovani

namespace Ovani::Battle {

struct BattleStandIns;
class QuestWavesStandIn;

inline constexpr double kBattleFrame = 1.0 / 30.0;

// A set-up step that must hold; a failing one throws with its reason.
void RequireSetUp(bool holds, const char* what);

// Steps `world` until `done` holds, at most `maxFrames` frames; true when it held.
bool StepWorldUntil(Engine::World& world, const std::function<bool()>& done, int maxFrames = 300);

class BattleSetup {
public:
    // `packagedCatalogue`: the catalogue of the battle's packaged content (its templates and
    // tables). With `ownLoop` the world steps at 1/30 s; a room that steps the world itself
    // leaves it. A world of the battle's own gets a fresh device folder, removed with the set-up;
    // a client's world (`clientWorld`: the session's, which enters the battle's root scene
    // before this set-up runs) keeps its device folder, its save and its asset service, and the
    // battle's packaged content joins the client's, ahead of the content server's catalogue.
    BattleSetup(Engine::World& world, const std::filesystem::path& packagedCatalogue, bool ownLoop = true,
                bool clientWorld = false);
    virtual ~BattleSetup();
    BattleSetup(const BattleSetup&) = delete;
    BattleSetup& operator=(const BattleSetup&) = delete;

    // Runs `fn` with this world current.
    template <class F>
    decltype(auto) Do(F&& fn) {
        Engine::World::Scope scope(world_);
        return fn();
    }

    // Steps `step` until the asset service is ready, then loads the pools and the director;
    // `step` advances every world that must move together (one, or all in a room).
    void Load(const std::function<void()>& step);

    // The first half of Load: the pools with every kind and, for a whole battle, the players'
    // template and the player manager. With `startupTables` the pools also know their start-up
    // tables in the battle's packaged content, which a battle scene's own load reads.
    void LoadPools(const std::function<void()>& step, bool startupTables = false);

    // The last half of Load for a director that the battle scene's template made.
    void AdoptDirector(const std::function<void()>& step);

    // What a load through the battle's own scenes reaches outside the battle.
    struct SceneLoad {
        // The game info of the game the battle plays; none: the root scene asks the game API.
        std::shared_ptr<const Api::Game::UserGameInfo> gameInfo;
        // Reads the bytes standing in for the first wave's own, once the pools have loaded (none:
        // the quest's); throws with the reason when they cannot be had.
        std::function<std::vector<uint8_t>()> firstWave;
        // Hears each change of the load's progress.
        std::function<void()> onProgress;
    };
    // Loads the battle as its scenes do (in a client's world, the root scene the client entered
    // gets the battle's root): the root scene sets the quest data up from the game info, loads
    // the waves, the card resources, the background, the battle scene and the pools;
    // the battle scene the battle screen, the camera, the director and the enemy formation
    // manager from their templates. The waves the root scene loaded feed the quest's wave source.
    // Throws with the reason when a step fails.
    void LoadScenes(const std::function<void()>& step, SceneLoad load);

    Engine::World& world() { return world_; }

    // Adds kinds to the battle's own (a test's recording kinds), before Load: their templates are
    // registered at once and their pools load with the battle's. `kinds` outlives the set-up.
    void AddKinds(const std::vector<ObjectKind>& kinds);

    // Why the battle can no longer be played, from its scenes' load on: a step of the load, or a
    // later wave's pools that did not come (a battle loaded directly: those only). Empty while the
    // battle goes on; the caller leaves the battle with the reason (LeaveFailedBattle).
    const std::string& LoadFailure() const { return *loadFailure_; }

    // A whole battle, set before Load: the player manager making the quest's characters from the
    // player template when the opening asks, each standing on the pull floor behind the turn's
    // ball when its turn comes. The field is as the battle's content has it: a served ball comes
    // back off the walls and the enemies, and only a swing returns it.
    bool wholeBattle = false;
    Ovani::PlayerManager* playerManager = nullptr;

    std::unique_ptr<BattleStandIns> standIns;
    Framework::Utility::ObjectPool::ObjectPoolManager* pools = nullptr;
    Ovani::GameManager* director = nullptr;
    Ovani::ObjectManager* registry = nullptr;
    Ovani::BallManager* balls = nullptr;
    // The quest's wave source, once UseQuest has set it up.
    std::shared_ptr<QuestWavesStandIn> waves;

private:
    bool Until(const std::function<void()>& step, const std::function<bool()>& done);
    void FinishDirector(const std::function<void()>& step);
    void UsePlayerManager();
    void JoinPackagedContent(const std::filesystem::path& catalogue);
    // Keeps the first load failure the battle reports, for LoadFailure.
    void WatchLoadFailures();

    Engine::World& world_;
    bool clientWorld_ = false;
    std::filesystem::path root_;
    Engine::SceneObject* host_ = nullptr;
    Engine::Ref<Engine::SceneObject> director_;
    Engine::Ref<Engine::SceneObject> playerManager_;
    std::shared_ptr<std::string> loadFailure_ = std::make_shared<std::string>();
    Engine::Task<void> poolLoad_;
    std::vector<const std::vector<ObjectKind>*> addedKinds_;
    Engine::Task<void> ballSkillLoad_;
    Engine::Task<std::shared_ptr<Ovani::BallColorTable>> colorLoad_;
    Engine::Task<std::shared_ptr<Ovani::EnemyTurnSkillInfoIconResourceTable>> turnSkillIconLoad_;
};

// The quest a whole battle plays, as the quest data stand-in takes it.
struct QuestPlan {
    uint32_t questId = 0;
    std::vector<uint32_t> waveIds;
    // The attack of each card slot, in order.
    std::vector<int32_t> cardAttacks;
};

// A whole battle of `plan`: the quest data stand-in told the quest and its waves, the cards'
// attacks, and the quest's wave source provided to the world (its bytes still to be filled in,
// or taken from a scene load's waves). Returns the wave source (also `battle.waves`).
std::shared_ptr<QuestWavesStandIn> UseQuest(BattleSetup& battle, const QuestPlan& plan);

}  // namespace Ovani::Battle
