#pragma once
// ObstacleObjectBaseController: the base of the obstacles an enemy places around itself (slow
// floors, warp holes, vortex and magnet fields, wind zones, walls, webs ...).
//
// - Every client builds the obstacle from the same child-creation event and links it to the
//   enemy that placed it: it takes its master row's values (whether it follows the enemy, its
//   life in turns) and, when it follows, its scene object becomes a child of the enemy's, so it
//   moves with the enemy on every client alike.
// - An enemy holds one obstacle of each object id: a like one placed again is taken off at once
//   and brings a hidden one back, growing it in over `replaceDuration` seconds of battle time.
// - Hiding (a stash) marks the enemy's obstacle hidden; coming back clears the mark. The mark is
//   the enemy's (IObstacleOwner), so a resumed enemy whose obstacle was hidden has it hidden
//   again when it is placed anew.
// - Its life in turns counts down at the start of each enemies' turn; at none it leaves for good,
//   letting go of its enemy and of every ball inside it.
//
// Kinds add their own appearing and disappearing; this base appears and disappears at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectSetUp.h"
#include "net/ports/StagePorts.h"

namespace Ovani::BattlePorts {
class IObstacleOwner;
}

namespace Ovani {

class ObstacleObjectBaseController : public ObjectBaseController, public virtual Network::Ports::IObstacle {
public:
    using ObjectBaseController::RandaDamage;

    // Seconds a hidden obstacle takes to grow back in when a like one is placed again.
    float replaceDuration = 0.25f;
    // The master row it was built from (0: a placement object of the wave's table, not an
    // enemy's), the wave entry that placed it and the row's values.
    uint32_t obstacleId = 0;
    ObstacleInfoParam obstacleInfo;
    ObstacleParameter parameter;
    // Its life in turns left (below 1: it never runs out).
    int32_t lifeTurn = 0;
    // Brought back from the stash by the turn player's client; made again by a resume.
    bool IsRestore = false;
    bool IsResume = false;

    // The row's values: whether it follows its enemy and its life in turns.
    void SetObstacleParameter(uint32_t enemyObstacleId, const ObstacleParameter& values);
    // The shared parent link; one that follows its enemy is carried by the enemy's transform.
    void SetParentObject(ObjectBaseController* parent) override;
    // Right after it was linked: an obstacle without a parent, or whose enemy holds one of its
    // object id already, is taken off at once (a hidden one held is revived). Whether it stays.
    bool CheckExistsSameObstacle();
    // Grows a hidden obstacle back in over `replaceDuration` (its life in turns is kept), then
    // it is hittable again and waits.
    void ReplaceObstacle();
    bool IsReplacing() const { return replaceTimer_ != nullptr; }
    // Its size while it grows in or out (0..1); kinds with a size of their own override it.
    virtual void SetObstacleScale(float sizeRate);
    // Whether a resumed obstacle that was hidden may hide again now (kinds that stand up only in
    // the enemies' turn wait for it).
    virtual bool CheckResumeExitState() { return true; }
    // Appears, unless it was hidden when the battle was saved: then it goes back to the stash.
    void Appear();
    // An enemy's obstacle just linked takes its first update's appearance now: it stands, hittable,
    // in this frame instead of the next.
    void StandAtOnce();
    void Wait() { stateMachine.SetState(ObjectState::Wait); }
    // One enemies' turn: at its last turn it leaves for good.
    void DecreaseLifeTurn();
    // Lets go of its enemy and of the balls inside it, and leaves the field.
    void DestroyObstacle();
    // The enemy that placed it, when its parent is one.
    BattlePorts::IObstacleOwner* Owner() const;

    // --- the character calls an obstacle answers: it takes no damage; the room's state changes
    // bring it back (Appear) or take it off (DisAppear).
    void set_groundHeight(float height) override { groundHeight = height; }
    void set_isHit(bool value) override { isHit = value; }
    void set_attackedAttributeID(AttributeID attribute) override { attackedAttributeID = attribute; }
    void set_IsCritical(bool) override {}
    void set_isAddBulltetCount(bool) override {}
    void set_randaNum(int32_t) override {}
    void set_randaInterval(float) override {}
    void set_randalaunchSpeed(float) override {}
    void set_EnemyDamageParameters(const std::vector<std::optional<EnemyDamageParameter>>&) override {}
    void Reappear() override {}
    void SetMoveIndex(int32_t) override {}
    void StateChange(ObjectState state) override { StateChange(state, 0, Engine::Vector3(), false); }
    void StateChange(ObjectState state, int32_t damage, const Engine::Vector3& addForce, bool afterRemove) override;
    void Damage(int32_t, const Engine::Vector3&, bool, bool) override {}
    void RandaDamage(int32_t, const Engine::Vector3&, bool) override {}
    // With `afterRemove` it leaves for good; without, it hides and marks its enemy's obstacle
    // hidden (nothing at all when the mark is set already).
    void Disappear(bool afterRemove) override;

    void Initialize() override;
    void UpdateObject(float deltaTime) override;

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;

private:
    void EnableCollider(bool enabled);
    // Off its parent: its transform back under the placement root, out of the parent's children.
    void DetachFromParent();
    std::shared_ptr<Engine::Enumerator> replaceTimer_;
    // An enemy's obstacle appears at its first update after it was linked.
    bool isFirstUpdate_ = true;
    bool isTakenOff_ = false;
};

}  // namespace Ovani
