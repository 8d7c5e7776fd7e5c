#pragma once
// Timed executions keyed by player skill, each run on a ball: added once per skill, started with
// the object to work on and advanced with the frame time until it reports finished. The clone
// ball's execution appears, lasts its life time and disappears.
#include <map>
#include <memory>

#include "assets/objectpool/PoolTables.h"
#include "battle/field/PooledRef.h"
#include "engine/scene/Component.h"
#include "framework/TimeController.h"

namespace Ovani {

class BallNormalController;

class BallExecSkillBase {
public:
    virtual ~BallExecSkillBase() = default;
    bool isFinish = false;
    PlayerSkillID skillID{};
    Framework::Utility::TimeController lifeTimer;
    // The ball it was started on, for its life time: none once that ball has left the field.
    PooledRef<BallNormalController> ballController;
    virtual void Exec(Engine::Component* /*content*/) {}
    virtual void Update(float /*deltaTime*/) {}
};

class BallExecSkill {
public:
    // Ignored when the skill has one already.
    void Add(PlayerSkillID id, std::unique_ptr<BallExecSkillBase> execution);
    // Only when the skill has one.
    void Remove(PlayerSkillID id);
    // Names the execution with its skill, then starts it on `content` (nothing without one).
    void Exec(PlayerSkillID id, Engine::Component* content);
    void Update(PlayerSkillID id, float deltaTime);
    void UpdateAll(float deltaTime);
    BallExecSkillBase* GetFunc(PlayerSkillID id) const;

private:
    std::map<PlayerSkillID, std::unique_ptr<BallExecSkillBase>> stateTable;
};

class BallExecSkillCloneBall : public BallExecSkillBase {
public:
    enum class State { Appear = 0, During = 1, DisAppear = 2, Finish = 3 };
    State state = State::Finish;
    // Takes a normal ball (or a kind of it); anything else starts nothing.
    void Exec(Engine::Component* content) override;
    // Appear gives way to During at once; During runs the life timer out; DisAppear finishes.
    void Update(float deltaTime) override;
};

}  // namespace Ovani
