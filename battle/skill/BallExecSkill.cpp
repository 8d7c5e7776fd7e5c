/*
 * Keeps one execution per skill id and passes starts and frame updates on to it; an id without one
 * is ignored. The clone ball's execution is a small state machine: Exec sets it to Appear, and
 * Update carries it to Finish, where it rests until the next Exec.
 */
#include "battle/skill/BallExecSkill.h"

#include "battle/field/BallNormalController.h"

namespace Ovani {

void BallExecSkill::Add(PlayerSkillID id, std::unique_ptr<BallExecSkillBase> execution) {
    if (!execution) return;
    // For an id already present the first execution stays, and the new one is destroyed on return.
    stateTable.try_emplace(id, std::move(execution));
}

void BallExecSkill::Remove(PlayerSkillID id) { stateTable.erase(id); }

void BallExecSkill::Exec(PlayerSkillID id, Engine::Component* content) {
    BallExecSkillBase* execution = GetFunc(id);
    if (!execution) return;
    execution->skillID = id;
    execution->Exec(content);
}

void BallExecSkill::Update(PlayerSkillID id, float deltaTime) {
    if (BallExecSkillBase* execution = GetFunc(id)) execution->Update(deltaTime);
}

void BallExecSkill::UpdateAll(float deltaTime) {
    // An execution must not remove its own entry from its Update: that would invalidate the
    // iterator this loop stands on.
    for (auto& [id, execution] : stateTable) execution->Update(deltaTime);
}

BallExecSkillBase* BallExecSkill::GetFunc(PlayerSkillID id) const {
    const auto it = stateTable.find(id);
    return it == stateTable.end() ? nullptr : it->second.get();
}

void BallExecSkillCloneBall::Exec(Engine::Component* content) {
    auto* ball = dynamic_cast<BallNormalController*>(content);
    if (!ball) return;
    ballController = ball;
    isFinish = false;
    lifeTimer.Reset();
    state = State::Appear;
}

// Makes at most one state change per call, so even a life time that is over at once takes three
// calls to set isFinish.
void BallExecSkillCloneBall::Update(float deltaTime) {
    switch (state) {
        case State::Appear: state = State::During; break;
        case State::During:
            lifeTimer.Update(deltaTime);
            if (lifeTimer.IsFinish()) state = State::DisAppear;
            break;
        case State::DisAppear:
            state = State::Finish;
            isFinish = true;
            break;
        case State::Finish: break;
    }
}

}  // namespace Ovani
