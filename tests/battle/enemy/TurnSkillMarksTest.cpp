// An enemy's turn-skill marks: each skill's mark is its own, holds are counted, and the enemy is
// processing while any of them is held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/enemy/TurnSkillMarks.h"

namespace {

using Ovani::Battle::TurnSkillMark;
using Ovani::Battle::TurnSkillMarks;

enum class Op { Set, Clear, Hold, Release, ClearAll };

struct Step {
    Op op;
    TurnSkillMark mark;
    bool processing;  // after the step
};

struct Case {
    std::string name;
    std::vector<Step> steps;
};

constexpr auto kDeck = TurnSkillMark::DeckHpAttack, kSaucer = TurnSkillMark::BakuSaucerShot, kAny = TurnSkillMark::Count;

TEST(TurnSkillMarks, TheEnemyIsProcessingWhileAnyMarkOrHoldIsHeld) {
    const std::vector<Case> cases = {
        {"one skill", {{Op::Set, kDeck, true}, {Op::Clear, kDeck, false}}},
        // The deck shot's wait ends while the saucers still fly, and the other way round.
        {"deck ends first", {{Op::Set, kDeck, true}, {Op::Set, kSaucer, true}, {Op::Clear, kDeck, true}, {Op::Clear, kSaucer, false}}},
        {"saucers end first", {{Op::Set, kSaucer, true}, {Op::Set, kDeck, true}, {Op::Clear, kSaucer, true}, {Op::Clear, kDeck, false}}},
        {"a mark set twice is one mark", {{Op::Set, kDeck, true}, {Op::Set, kDeck, true}, {Op::Clear, kDeck, false}}},
        {"clearing another skill's mark", {{Op::Set, kDeck, true}, {Op::Clear, kSaucer, true}}},
        // Two revives (or a revive and a heal) of one caster: the first to end leaves the second.
        {"counted holds", {{Op::Hold, kAny, true}, {Op::Hold, kAny, true}, {Op::Release, kAny, true}, {Op::Release, kAny, false}}},
        {"a release without a hold", {{Op::Release, kAny, false}, {Op::Hold, kAny, true}, {Op::Release, kAny, false}}},
        // A healed enemy's number shown: its own deck shot still holds the turn.
        {"a hold beside a mark", {{Op::Set, kDeck, true}, {Op::Hold, kAny, true}, {Op::Release, kAny, true}, {Op::Clear, kDeck, false}}},
        {"a mark beside a hold", {{Op::Hold, kAny, true}, {Op::Set, kSaucer, true}, {Op::Clear, kSaucer, true}, {Op::Release, kAny, false}}},
        {"a fresh life", {{Op::Set, kDeck, true}, {Op::Hold, kAny, true}, {Op::ClearAll, kAny, false}, {Op::Release, kAny, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnSkillMarks marks;
        EXPECT_FALSE(marks.Any());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            switch (s.op) {
                case Op::Set: marks.Set(s.mark); break;
                case Op::Clear: marks.Clear(s.mark); break;
                case Op::Hold: marks.Hold(); break;
                case Op::Release: marks.Release(); break;
                case Op::ClearAll: marks.ClearAll(); break;
            }
            EXPECT_EQ(marks.Any(), s.processing) << "step " << i;
        }
    }
}

TEST(TurnSkillMarks, EverySkillHasAMarkOfItsOwn) {
    const auto count = static_cast<int>(TurnSkillMark::Count);
    for (int a = 0; a < count; ++a) {
        TurnSkillMarks marks;
        for (int b = 0; b < count; ++b) marks.Set(static_cast<TurnSkillMark>(b));
        marks.Clear(static_cast<TurnSkillMark>(a));
        for (int b = 0; b < count; ++b) EXPECT_EQ(marks.Has(static_cast<TurnSkillMark>(b)), a != b) << a << " " << b;
    }
}

}  // namespace
