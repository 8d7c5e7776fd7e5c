#pragma once
// BulletManager: the battle's registry of live bullets, the object registry's manager of the
// bullet type.
//
// - Creation: a skill id (player skill, enemy-extra object or enemy skill) and an index name a
//   bullet kind through the pools' tables; the turn player's client creates it through the
//   object registry, whose creation event makes every client of the room build the same bullet
//   under the same Guid. A peer's record is read within the creation-record limits.
// - The live bullets are kept in order of addition and stepped in the registry's three passes
//   over a copy, so bullets may create or remove bullets while they run; during an enemy's
//   active-skill pause only enemy bullets move.
// - Removal requested during a pass takes effect at the end of the per-frame pass.
// - It answers the battle's questions: how many bullets live, whether a deck-HP attack is still
//   on its way, whether any bullet's performance still holds the skill phase open.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/objectpool/PoolTables.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "engine/core/Event.h"
#include "engine/core/Guid.h"
#include "framework/input/TouchParameter.h"
#include "engine/math/Vector.h"
#include "net/ports/SkillPorts.h"

namespace Engine {
class World;
}

namespace Ovani {

class BulletBaseController;

class BulletManager final : public ObjectTypeManager,
                            public Network::Ports::IBulletManager,
                            public BattlePorts::IEnemyBullets {
public:
    explicit BulletManager(Engine::World& world);
    ~BulletManager() override;
    BulletManager(const BulletManager&) = delete;
    BulletManager& operator=(const BulletManager&) = delete;

    // The world's bullet manager, or null.
    static BulletManager* Of(Engine::World& world);

    // --- state
    // Taps are collected only while set (the targeting kinds set and clear it).
    bool IsTouchEnabled = false;
    // The kind of the last bullet made from a skill panel or a ball skill; 0 after any other.
    ObjectID CurrentBulletObjectID{};

    const std::vector<Engine::Ref<BulletBaseController>>& Lists() const { return lists_; }
    int32_t BulletCount() const { return static_cast<int32_t>(lists_.size()); }
    const std::vector<Engine::Vector3>& TouchPositionList() const { return touchPositionList_; }

    // --- creation
    // On the turn player's client only: the bullet at `index` of the skill's bullets; a null
    // record becomes an empty one marked as such. A shooter type of None becomes PlayerSkill, the
    // sub id the skill.
    void CreateBullet(PlayerSkillID skillID, int32_t index, const Engine::Vector3& position,
                      const Engine::Vector3& rotation, const BulletCreateParam* param);
    // IEnemyBullets: the same for an enemy-extra object and for an enemy skill; the shooter is
    // always theirs.
    void CreateBullet(ObjectID enemyExtraObjectID, int32_t index, const Engine::Vector3& position,
                      const Engine::Vector3& rotation, const BulletCreateParam& param) override;
    void CreateBulletBySkill(int32_t enemySkillID, int32_t index, const Engine::Vector3& position,
                             const Engine::Vector3& rotation, const BulletCreateParam& param) override;
    void CreateBullet(EnemySkillID enemySkillID, int32_t index, const Engine::Vector3& position,
                      const Engine::Vector3& rotation, const BulletCreateParam* param);
    // A bullet of that kind, for the whole room, on any client, the record as it is.
    void Create(ObjectID objectID, const Engine::Vector3& position, const Engine::Vector3& rotaion,
                const BulletCreateParam& param);
    void Entry(ObjectID objectID, const Engine::Vector3& position, const Engine::Vector3& rotation,
               const BulletCreateParam& param);

    // --- the list
    // The registry's: a bullet built and set up on this client joins the list and starts.
    void Add(ObjectBaseController& object) override;
    // Removal at the end of the current or next per-frame pass; once however often asked.
    void Remove(BulletBaseController& bullet);
    // The registry destroyed it: out of the list at once.
    void RemoveList(ObjectBaseController& object) override;
    // On the turn player: the room's destroy event for the bullet; elsewhere nothing.
    void Destroy(BulletBaseController& bullet);
    // IBulletManager: every bullet (true), or the targeting children of the return shot (false).
    void RemoveAll(bool isAllBullet) override;
    void RemoveTargetAll();
    void DisappearAll();

    // --- questions
    bool IsExist(ObjectID objectID) const;
    bool IsExistAttackDeckHp() const override;
    bool IsAnyOneFadeFlag() const override;
    bool IsAnyFadingBulletHoldingSkillTime() const override;
    BulletBaseController* FindBullet(const Engine::Guid& guid) const;

    // --- taps
    void SetTouchInfomation(const TouchInfomationParameter& touchInfomation) override;
    // A tap of the turn player off the screen's UI while taps are collected: its point on the
    // field (the plane at height 0 under the battle camera) goes to the room, whose event brings it
    // back to every client's list.
    void OnTouchEvent(Framework::Touch::TouchParameter& touch);

    // --- the player-skill pause
    bool IsPlayerSkillPause() const override { return isPlayerSkillPause_; }
    void SetPlayerSkillPause(bool pause) override { isPlayerSkillPause_ = pause; }

    // --- the registry's passes
    void UpdateObject(float deltaTime) override;
    void FixedUpdateObject(float deltaTime) override;
    void LateUpdateObject(float deltaTime) override;

    // --- set-up from the creation event
    bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;

private:
    template <class Step>
    void StepAll(Step step);
    bool IsMyTurn() const;
    void Start(BulletBaseController& bullet);

    // Listens to the touch input from its first pass until it goes.
    void ListenToTouches();
    Engine::Delegate<void(Framework::Touch::TouchParameter&)> touchHandler_;
    bool listening_ = false, lookedForTouches_ = false;

    Engine::World& world_;
    std::vector<Engine::Ref<BulletBaseController>> lists_;
    std::vector<Engine::Ref<BulletBaseController>> tempLists_;
    std::vector<Engine::Ref<BulletBaseController>> removeLists_;
    std::vector<Engine::Ref<BulletBaseController>> tempRemoveLists_;
    std::vector<Engine::Vector3> touchPositionList_;
    bool isPlayerSkillPause_ = false;
};

}  // namespace Ovani
