/*
 * Sets the caster's flag on Begin and clears it on End or destruction, whichever comes first.
 */
#include "battle/actuator/ProcessingTurnSkillMark.h"

namespace Ovani {

std::shared_ptr<ProcessingTurnSkillMark> ProcessingTurnSkillMark::Begin(Battle::EnemyBaseController* caster) {
    if (caster) caster->IsProcessingTurnSkill = true;
    return std::shared_ptr<ProcessingTurnSkillMark>(new ProcessingTurnSkillMark(caster));
}

void ProcessingTurnSkillMark::End() {
    if (auto* c = caster_.get()) c->IsProcessingTurnSkill = false;
    // Forgetting the caster makes a later End, the destructor's included, harmless to a mark set
    // since.
    caster_.reset();
}

}  // namespace Ovani
