#include "battle/enemy/ProcessingTurnSkillMark.h"

namespace Ovani {

std::shared_ptr<ProcessingTurnSkillMark> ProcessingTurnSkillMark::Begin(Battle::EnemyBaseController* caster) {
    if (caster) caster->turnSkillMarks.Hold();
    return std::shared_ptr<ProcessingTurnSkillMark>(new ProcessingTurnSkillMark(caster));
}

void ProcessingTurnSkillMark::End() {
    if (auto* c = caster_.get()) c->turnSkillMarks.Release();
    caster_.reset();
}

}  // namespace Ovani
