#pragma once
// A counted hold on an enemy's turn-skill marks (TurnSkillMarks) while some work of a turn skill
// is pending: the enemies' turn waits until every hold is given back. The hold is a shared handle:
// each timer of the work that still has something to do keeps a copy, and the hold is given back
// when the last copy goes, on every way out (done, nothing to do, an early return, a timer dropped
// with its enemy). `End` gives it back at once, and only once. Being counted, it never ends a
// mark or hold of another skill of the same enemy.
#include <memory>

#include "battle/field/PooledRef.h"
#include "battle/enemy/EnemyBaseController.h"

namespace Ovani {

class ProcessingTurnSkillMark {
public:
    // Holds `caster` (none: a mark that holds nothing, so a skill without caster runs alike).
    static std::shared_ptr<ProcessingTurnSkillMark> Begin(Battle::EnemyBaseController* caster);
    ~ProcessingTurnSkillMark() { End(); }
    ProcessingTurnSkillMark(const ProcessingTurnSkillMark&) = delete;
    ProcessingTurnSkillMark& operator=(const ProcessingTurnSkillMark&) = delete;

    void End();
    Battle::EnemyBaseController* caster() const { return caster_.get(); }

private:
    explicit ProcessingTurnSkillMark(Battle::EnemyBaseController* caster) : caster_(caster) {}
    // The caster as it was when the hold began: a caster killed while a step is still due may be
    // given back to its pool and come out as the next enemy made, whose own holds are its own.
    PooledRef<Battle::EnemyBaseController> caster_;
};

}  // namespace Ovani
