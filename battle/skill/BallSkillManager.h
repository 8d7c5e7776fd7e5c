#pragma once
// BallSkillManager: hands every ball that registers with the ball manager to the executor of its
// ball skill, and answers the ball skill table's rows (the ball kinds of each skill by ball
// index) from the table the pools loaded.
//
//   world.Provide<BattlePorts::IBallSkills>(ballSkills);   // the ball manager calls Add
//   const BallSkillTableEntity* row = ballSkills->GetEntity(BallSkillID(3));
#include <memory>

#include "app/common/CommonObject.h"
#include "assets/objectpool/PoolTables.h"
#include "battle/ports/BallSkillPorts.h"
#include "battle/skill/BallSkillExecutors.h"
#include "engine/assets/AssetReference.h"
#include "engine/loop/Task.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class BallSkillManager final : public BattlePorts::IBallSkills, public IReloadableTables {
public:
    static constexpr const char* kBallSkillTableKey = "guid-ballskilltable";

    explicit BallSkillManager(Engine::World& world) : world_(world) {}
    ~BallSkillManager() override;

    // The table this manager loads.
    Engine::AssetReference refBallSkillTable{kBallSkillTableKey};
    // The loaded table, none before Load and after Release.
    std::shared_ptr<BallSkillTable> hBallSkillTable;

    // Waits, a frame at a time, for the asset service, then loads the table; a failure ends the
    // task with it and leaves nothing loaded.
    Engine::Task<void> Load() override;
    void Release() override;
    // The application's local-asset reload releases and loads this manager's table again.
    void ReloadWith(CommonObject& common);

    // A table is loaded (this manager's, or the one the pools loaded with their start-up tables).
    bool IsLoaded() const;
    // The loaded table's row for the id, or none (none, too, without a table).
    const BallSkillTableEntity* GetEntity(BallSkillID id) const;
    // Runs the ball's executor with the card that launched it. A ball skill with no executor (a
    // behaviour type the master data should not have) is logged and prepared as a normal ball,
    // so a bad row never stops the battle.
    void Add(BallBaseController* ball) override;
    const BallSkillExecSkillID& ballSkillExecSkillID() const { return registry_; }

private:
    BallSkillCard CardOf(const BallBaseController& ball) const;

    Engine::World& world_;
    BallSkillExecSkillID registry_;
    Engine::Ref<CommonObject> reloader_;
};

}  // namespace Ovani::Battle
