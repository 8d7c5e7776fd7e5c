#pragma once
// Card growth: the level reached by an experience total, the grade bonus, and the stats at a
// level. The stat formulas are evaluated in single precision, step by step, so that every client
// shows the same numbers.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/master/MasterTables.h"

namespace Ovani::Master {
class MasterDataManager;
}

namespace Ovani::Utility {

struct ClientUserCardLevel {
    uint32_t level = 0;
    uint32_t maxLevel = 0;
    uint64_t nextLevelExp = 0;           // the experience span of the current level
    uint64_t nextLevelRemainingExp = 0;  // still needed for the next level, 0 at the maximum
    uint64_t overExp = 0;                // beyond the maximum level's threshold
    uint64_t maxLevelRemainingExp = 0;   // still needed for the maximum level
    bool IsMaxLevel() const { return level == maxLevel; }
};

// What a card's grade gives: the quest bonus rate in per cent and the open charm slots, now and
// at the highest grade.
struct ClientUserCardGradeBonus {
    uint32_t Bonus = 0;
    uint32_t CharmSlotCount = 0;
    uint32_t MaxBonus = 0;
    uint32_t MaxCharmSlotCount = 0;
    void Initialize(const Master::MasterDataManager& master, uint32_t cardId, uint32_t grade);
    // The same over rows already looked up.
    void Initialize(const Master::RecordList<Master::CardGradeBonus>* rows, uint32_t maxGrade, uint32_t grade);
};

class UserCardUtil {
public:
    // The rarity's levels ascending; the maximum level from its CardMaxLevel row (the last row's
    // level when that is missing).
    static void CalculateLevel(const Master::MasterDataManager& master, uint32_t rarity, uint64_t exp, ClientUserCardLevel& level);
    static void CalculateLevel(const Master::RecordList<Master::CardLevel>& levels, uint32_t maxLevel, uint64_t exp,
                               ClientUserCardLevel& level);

    static uint32_t CalculateAttack(uint32_t level, uint32_t rarity, uint32_t personality, uint32_t baseAttack);
    static uint32_t CalculateBallTime(uint32_t level, uint32_t rarity, uint32_t personality, uint32_t baseBallTime);
    static uint32_t CalculateHp(uint32_t level, uint32_t rarity, uint32_t personality, uint32_t baseHp);
    // Ball time in seconds as the card screens print it: one decimal, cut not rounded.
    static float BallTimeSec(uint32_t ballTime);

    // A search text in the form keywords are compared in: spaces removed, full-width letters and
    // digits made half-width, Latin letters lower-case, hiragana made katakana.
    static std::string ConvertSearchKeyword(std::string_view text);
};

}  // namespace Ovani::Utility
