#pragma once
// What an enemy's running turn skills hold of the enemies' turn. Each turn skill that runs on
// past its send has its own mark, set as it starts and cleared by its own end: the deck attack
// until its bullet is gone, a kind's attack state until it leaves it, an escape until it arrives.
// Work that several skills may hold at once on one enemy (a revive's or a heal's wait on its
// caster, a healed enemy's number) takes a counted hold instead. The enemy is processing while
// any mark or hold is held, so one skill ending never lets the turn go on while another of the
// same enemy still runs (a deck shot beside a saucer shot in one priority group).
#include <cstdint>

namespace Ovani::Battle {

enum class TurnSkillMark : uint8_t {
    DeckHpAttack,
    Escape,
    DarumaBodyRevive,
    ReviveGolemHand,
    SpecialMoveGaugeDown,
    PlacementSpiderLeg,
    WoodDropNuts,
    CrystalProtectRevival,
    MagusSummonHand,
    BakuSaucerShot,
    BakuSummonTeaCup,
    BakuDrinkTea,
    Count,
};

class TurnSkillMarks {
public:
    void Set(TurnSkillMark mark) { marks_ |= Bit(mark); }
    void Clear(TurnSkillMark mark) { marks_ &= ~Bit(mark); }
    bool Has(TurnSkillMark mark) const { return (marks_ & Bit(mark)) != 0; }
    // A counted hold: each Hold is given back by one Release; a Release without a hold is none.
    void Hold() { ++holds_; }
    void Release() {
        if (holds_ > 0) --holds_;
    }
    int32_t holds() const { return holds_; }
    bool Any() const { return marks_ != 0 || holds_ > 0; }
    // A fresh life: nothing of the last one holds the turn.
    void ClearAll() { marks_ = 0, holds_ = 0; }

private:
    static constexpr uint32_t Bit(TurnSkillMark mark) { return uint32_t{1} << static_cast<uint32_t>(mark); }
    static_assert(static_cast<uint32_t>(TurnSkillMark::Count) <= 32);
    uint32_t marks_ = 0;
    int32_t holds_ = 0;
};

}  // namespace Ovani::Battle
