/*
 * Pairs each hold on a caster with one release: Begin takes the hold before building the mark, and
 * End, which the destructor also runs, gives it back.
 */
#include "battle/enemy/ProcessingTurnSkillMark.h"

#include <new>

#include "engine/core/RecycledFrames.h"

namespace Ovani {

std::shared_ptr<ProcessingTurnSkillMark> ProcessingTurnSkillMark::Begin(Battle::EnemyBaseController* caster) {
    if (caster) caster->turnSkillMarks.Hold();
    // Every turn skill takes one: the mark and its count take reused blocks.
    void* block = Engine::RecycledFrames::Allocate(sizeof(ProcessingTurnSkillMark));
    auto* mark = ::new (block) ProcessingTurnSkillMark(caster);
    return std::shared_ptr<ProcessingTurnSkillMark>(
        mark,
        [](ProcessingTurnSkillMark* m) {
            m->~ProcessingTurnSkillMark();
            // The size must match the one given to Allocate in Begin.
            Engine::RecycledFrames::Release(m, sizeof(ProcessingTurnSkillMark));
        },
        Engine::RecycledFrames::Allocator<ProcessingTurnSkillMark>{});
}

void ProcessingTurnSkillMark::End() {
    if (auto* c = caster_.get()) c->turnSkillMarks.Release();
    // Emptied so that the destructor's End, after an explicit one, finds no caster to release.
    caster_.reset();
}

}  // namespace Ovani
