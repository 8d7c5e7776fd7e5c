#pragma once
// The mark an enemy's turn skill sets on its caster while it runs: the enemy turn waits until
// every caster's mark is clear. The mark is a shared handle: each timer of the skill that still
// has work keeps a copy, and the mark clears when the last copy goes, on every way out (done,
// nothing to do, an early return, a timer dropped with its enemy). `End` clears it at once.
#include <memory>

#include "battle/enemy/EnemyBaseController.h"
#include "engine/core/Object.h"

namespace Ovani {

class ProcessingTurnSkillMark {
public:
    // Marks `caster` (none: a mark that marks nothing, so a skill without caster runs alike).
    static std::shared_ptr<ProcessingTurnSkillMark> Begin(Battle::EnemyBaseController* caster);
    ~ProcessingTurnSkillMark() { End(); }
    ProcessingTurnSkillMark(const ProcessingTurnSkillMark&) = delete;
    ProcessingTurnSkillMark& operator=(const ProcessingTurnSkillMark&) = delete;

    void End();
    Battle::EnemyBaseController* caster() const { return caster_.get(); }

private:
    explicit ProcessingTurnSkillMark(Battle::EnemyBaseController* caster) : caster_(caster) {}
    Engine::Ref<Battle::EnemyBaseController> caster_;
};

}  // namespace Ovani
