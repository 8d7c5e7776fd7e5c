#pragma once
// The enemies' turn after the ball: the attacks whose countdown ran out are grouped by priority
// and run group after group, then the enemies' ordinary attacks, then the turn goes on. Every
// client runs the same sub-states, held together by a waiting barrier at each boundary; only the
// turn player sends the attacks and the end of the enemy turn. What one attack does belongs to
// the enemies and their skills.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/actuator/SkillIds.h"
#include "battle/ports/EnemyTurnPorts.h"
#include "engine/core/Guid.h"
#include "engine/core/RecycledFrames.h"
#include "engine/loop/Task.h"
#include "framework/TimeController.h"
#include "net/room/events/ActuateSkillParamRoom.h"
#include "net/room/tables/WaveTables.h"

namespace Engine {
class World;
}

namespace Ovani {

class AppNetworkManager;
namespace Master {
class MasterDataManager;
}

enum class EnemyAttackSubState : int32_t {
    AttackCheck = 0, Telop = 1, Reappear = 2, AttackWait = 3, TurnAttackEndWait = 4, Attack = 5, ExitWait = 6,
    ExitWait2 = 7, Exit = 8,
};
std::string_view OvaniBarrierTypeName(EnemyAttackSubState);
std::string_view OvaniBarrierMemberName(EnemyAttackSubState state);

// One due attack of one enemy.
struct TurnAttackEntity {
    Engine::Guid enemy;
    int32_t enemyGroupIndex = 0;
    int32_t enemyRootIndex = 0;
    Table::EnemyTurnAttackInfo turnAttackInfo;
    int32_t index = 0;  // the attack's place in the enemy's list of turn attacks
};

class GameEnemyAttack {
public:
    // What the enemy turn asks of the battle director.
    class Director {
    public:
        virtual ~Director() = default;
        virtual int32_t DeckHp() const = 0;
        // The enemy-attack camera move, the enemy-turn sound and banner (its awaiter).
        virtual void SwitchEnemyAttackCamera() = 0;
        virtual void PlayEnemyTurnSound() = 0;
        virtual Engine::Task<void> ShowEnemyTurnInfoAsync() = 0;
        virtual void UpdateCameraTarget() = 0;
        // Placement objects count their turn.
        virtual void UpdatePlacementObjectTurnEvent() = 0;
        // Marks the turnover and sends it (the deck HP is gone).
        virtual void CheckWaveRemainingTurn() = 0;
    };

    // The priority groups, highest key first; inside a group the attacks keep their order. In
    // recycled storage: a battle's first enemy turns make its groups.
    using Entities = Engine::RecycledFrames::Vector<TurnAttackEntity>;
    using Groups = std::map<uint64_t, Entities, std::greater<>, Engine::RecycledFrames::Allocator<std::pair<const uint64_t, Entities>>>;

    GameEnemyAttack(Engine::World& world, Director& director);
    // Its groups go back to this thread's spares, for the next battle's first enemy turn.
    ~GameEnemyAttack();
    GameEnemyAttack(const GameEnemyAttack&) = delete;
    GameEnemyAttack& operator=(const GameEnemyAttack&) = delete;

    // The state's steps (the director's InitEnemyAttack, UpdateEnemyAttack, ExitEnemyAttack wrap
    // them with their own work).
    void Init();
    void Update(float deltaTime);
    // Ends the sub-states' barriers.
    void Exit();

    EnemyAttackSubState subState() const { return subState_; }
    bool IsValidTurnAttack() const { return isValidTurnAttack_; }
    const Groups& groups() const { return groups_; }

    // Whether an attack has something to act on in its target groups; it decides only the
    // enemy-turn presentation and whether a revival starts.
    bool CheckValidTurnAttack(const Table::EnemyTurnAttackInfo& info, int32_t enemyGroupIndex) const;

    // The group key of an attack: its turn skill's priority, plus for an obstacle attack the
    // object id of the obstacle the skill places.
    uint64_t PriorityKey(const Table::EnemyTurnAttackInfo& info) const;
    // The enemy skill of an attack (0 when its turn skill is unknown).
    int32_t SkillOf(const Table::EnemyTurnAttackInfo& info) const;

private:
    void AttackCheck();
    void AttackWait();
    void TurnAttackEndWait();
    void AttackStep();
    void ExitWait();
    void ExitWait2();
    void StartTimer(float time) { enemyAttackTimer_ = Framework::Utility::TimeController(time, false, 0.0f); }
    bool TimerFinished() const { return enemyAttackTimer_ && enemyAttackTimer_->IsFinish(); }
    void EnterExitWait(float time);
    BattlePorts::ITurnAttackEnemy* Resolve(const Engine::Guid& guid) const;
    BattlePorts::IEnemyTurnAttacks* enemies() const;
    const Master::MasterDataManager* master() const;
    AppNetworkManager& room() const;

    Engine::World& world_;
    Director& director_;
    EnemyAttackSubState subState_ = EnemyAttackSubState::AttackCheck;
    std::optional<Framework::Utility::TimeController> enemyAttackTimer_;
    Groups groups_;
    Groups::iterator enemyTurnAttackEntityGroup_ = groups_.end();
    // The last turn's priority groups, emptied, for the next turn's: a group taken from here
    // keeps its list's room, and an entry taken from the spare entries its attack's lists, so
    // that an enemy turn like the last makes no new group or entry. This thread's, so that a
    // battle's first enemy turn finds the last battle's; every entry taken is written over.
    struct Spares {
        std::vector<Groups::node_type> groups;
        std::vector<TurnAttackEntity> entities;
        // The storage of target lists the entries' attacks had and the next ones' have not.
        std::vector<std::vector<int32_t>> lists;
        // The storage of the last turn action's lists and Guid text, for the next action's.
        ActuateSkillParamRoom actionRoom;
        // The joined Guid text of the last ball-count action, for the next one's.
        std::optional<std::string> ballCountGuids;
        ~Spares();
    };
    static Spares& ThisThreadSpares();
    Spares& spares_ = ThisThreadSpares();
    // The list of the enemies whose attacks fell due and the list of one enemy's due attacks,
    // kept from turn to turn.
    BattlePorts::IEnemyTurnAttacks::Enemies dueEnemies_;
    std::vector<BattlePorts::ITurnAttackEnemy::TurnAttackInfo> dueAttacks_;
    // Every group emptied into spareGroups_, their entries into spareEntities_.
    void SpareGroups();
    // The group of `key`, made from a spare one when it is new.
    Entities& GroupOf(uint64_t key);
    bool isValidTurnAttack_ = false;
    bool isRootTopShuffle_ = false;
    bool isRootBack_ = false;
    bool isSyncEndTurnAttackEndWait_ = false;
    bool isSyncEndTurnAttackExitWait_ = false;
    std::optional<Engine::Task<void>> turnAttack_UiAwaiter_;
    // How long the current wait has waited for the enemies' turn skills, and the last frame's time.
    float processingWaited_ = 0.0f;
    float deltaTime_ = 0.0f;
    // Whether the enemies still mark a turn skill as running; a mark left set past the time-out
    // is logged and no longer holds the turn.
    bool IsStillProcessingTurnSkill(const char* step);

public:
    // The pause between the last group and the ordinary attacks.
    float turnAttackIntervalTime = 1.2f;
    // The longest the enemy turn waits for a running turn skill (seconds of play).
    float processingTurnSkillTimeOut = 20.0f;
};

}  // namespace Ovani
