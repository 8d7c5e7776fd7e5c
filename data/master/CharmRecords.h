#pragma once
// Master records of charms: abilities, grades, grade and sell trades.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/master/MasterEnums.h"
#include "data/master/MasterItemSet.h"
#include "serialization/Packable.h"

namespace Ovani::Master {

// One charm (table "charms").
struct Charm : Framework::IPackable, Framework::IUnpackable<Charm> {
    OVANI_PACKABLE(Charm,
        (1, uint32_t, Id),
        (2, std::string, Name),
        (4, uint32_t, SellTradeId),
        (5, uint32_t, Rarity),
        (6, uint32_t, AddGradeTradeGroupId),
        (7, uint32_t, EffectIconId))
};

// An ability that a charm grants from a grade on (table "charm_ability_sets").
struct CharmAbilitySet : Framework::IPackable, Framework::IUnpackable<CharmAbilitySet> {
    OVANI_PACKABLE(CharmAbilitySet,
        (1, uint32_t, Id),
        (2, uint32_t, CharmId),
        (3, uint32_t, Grade),
        (4, uint32_t, AbilityId))
};

// The grade cap of a charm rarity (table "charm_grades").
struct CharmGrade : Framework::IPackable, Framework::IUnpackable<CharmGrade> {
    OVANI_PACKABLE(CharmGrade,
        (1, uint32_t, Id),
        (2, uint32_t, MaxGrade),
        (3, uint32_t, Rarity))
};

// One way to raise a charm's grade (table "charm_add_grade_trades").
struct CharmAddGradeTrade : Framework::IPackable, Framework::IUnpackable<CharmAddGradeTrade> {
    OVANI_PACKABLE(CharmAddGradeTrade,
        (1, uint32_t, Id),
        (2, uint32_t, GroupId),
        (3, uint32_t, CostItemSetId),
        (4, uint32_t, GainGrade))
};

// The item paid for one use of a charm grade trade (table "charm_add_grade_cost_item_sets").
OVANI_MASTER_ITEM_SET(CharmAddGradeCostItemSet)

// What selling a charm yields (table "charm_sell_trades").
struct CharmSellTrade : Framework::IPackable, Framework::IUnpackable<CharmSellTrade> {
    OVANI_PACKABLE(CharmSellTrade,
        (1, uint32_t, Id),
        (2, uint32_t, SellTradeItemSetId))
};

// One item received for selling a charm (table "charm_sell_trade_item_sets").
OVANI_MASTER_ITEM_SET(CharmSellTradeItemSet)

// The ability rows a charm has at a grade, from its rows sorted by grade: those of the highest
// row grade that is not above it (the sets of lower grades are replaced, not added). Nothing
// below the charm's first row grade.
inline std::vector<std::shared_ptr<const CharmAbilitySet>> CharmAbilitySetsAtGrade(
    const std::vector<std::shared_ptr<const CharmAbilitySet>>& sortedRows, uint32_t grade) {
    std::vector<std::shared_ptr<const CharmAbilitySet>> found;
    for (const auto& row : sortedRows) {
        if (row->Grade > grade) break;
        if (!found.empty() && found.front()->Grade != row->Grade) found.clear();
        found.push_back(row);
    }
    return found;
}

}  // namespace Ovani::Master
