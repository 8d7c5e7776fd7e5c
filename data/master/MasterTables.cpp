// The empty tables every table starts as, one per container type. The containers need no record
// complete: they hold the records by shared pointer.
#include "data/master/MasterTables.h"

#include <type_traits>

namespace Ovani::Master {

// Gives each table field of MasterTables a non-null, empty container to point at until a parse
// replaces it. The template's body is visible only here, so the header's default initializers
// merely call EmptyTable, and the linker finds the copies that the macro list below instantiates.
// That list takes its types from the fields themselves through ContainerOf, so a field that
// changes from list to dictionary is followed without an edit here. A field whose container type
// is new needs its own line, or code that default-constructs MasterTables fails to link.
template <class C>
std::shared_ptr<const C> EmptyTable() {
    // Built on the first call for this C, and the language guards that step against concurrent
    // callers. A MasterTables constructed during another file's static initialization therefore
    // still gets a finished container, which a namespace-scope variable would not ensure. One
    // instance can serve all holders because it is const.
    static const std::shared_ptr<const C> empty = std::make_shared<const C>();
    // The copy shares ownership while the static keeps its own reference, so replacing a field's
    // table never frees the empty one during normal running.
    return empty;
}

namespace {
// The const has to come off: element_type of ListTable<CardLevel> is const RecordList<CardLevel>,
// while the header calls EmptyTable<RecordList<CardLevel>>. With the const left on, a different
// function would be instantiated and that call would stay unresolved.
template <class Table>
using ContainerOf = std::remove_const_t<typename Table::element_type>;
}  // namespace

// One for the container of each field of MasterTables.
#define OVANI_EMPTY_TABLE(field)                                                            \
    template std::shared_ptr<const ContainerOf<decltype(MasterTables::field)>>             \
    EmptyTable<ContainerOf<decltype(MasterTables::field)>>();
// The field is named only inside decltype, so no MasterTables object is made. Each container type
// may be instantiated once, so a second field of the same type must not get a line.
OVANI_EMPTY_TABLE(card_levels)
OVANI_EMPTY_TABLE(card_max_levels)
OVANI_EMPTY_TABLE(card_grades)
OVANI_EMPTY_TABLE(card_grade_bonuses)
OVANI_EMPTY_TABLE(cards)
OVANI_EMPTY_TABLE(card_add_exp_bonuses)
OVANI_EMPTY_TABLE(card_add_exp_trades)
OVANI_EMPTY_TABLE(card_add_exp_cost_item_sets)
OVANI_EMPTY_TABLE(card_add_grade_trades)
OVANI_EMPTY_TABLE(card_add_grade_cost_item_sets)
OVANI_EMPTY_TABLE(card_skill_level_up_trades)
OVANI_EMPTY_TABLE(card_skill_level_up_cost_item_sets)
OVANI_EMPTY_TABLE(card_sell_trades)
OVANI_EMPTY_TABLE(card_sell_trade_item_sets)
OVANI_EMPTY_TABLE(grade_max_rewards)
OVANI_EMPTY_TABLE(kizuna_rewards)
OVANI_EMPTY_TABLE(kizuna_seasons)
OVANI_EMPTY_TABLE(series)
OVANI_EMPTY_TABLE(ability_effect_sets)
OVANI_EMPTY_TABLE(ability_effects)
OVANI_EMPTY_TABLE(ability_sets)
OVANI_EMPTY_TABLE(abilities)
OVANI_EMPTY_TABLE(ability_categories)
OVANI_EMPTY_TABLE(ability_filter_categories)
OVANI_EMPTY_TABLE(player_skill_filter_categories)
OVANI_EMPTY_TABLE(player_skill_effect_sets)
OVANI_EMPTY_TABLE(player_skill_effects)
OVANI_EMPTY_TABLE(player_skill_sets)
OVANI_EMPTY_TABLE(player_skills)
OVANI_EMPTY_TABLE(player_skill_categories)
OVANI_EMPTY_TABLE(special_move_effect_sets)
OVANI_EMPTY_TABLE(special_move_effects)
OVANI_EMPTY_TABLE(special_moves)
OVANI_EMPTY_TABLE(common_constants)
OVANI_EMPTY_TABLE(enemy_obstacles)
OVANI_EMPTY_TABLE(enemy_parameters)
OVANI_EMPTY_TABLE(enemy_turn_skills)
OVANI_EMPTY_TABLE(enemy_turn_skill_infos)
OVANI_EMPTY_TABLE(enemies)
OVANI_EMPTY_TABLE(enemy_types)
OVANI_EMPTY_TABLE(gimmick_details)
OVANI_EMPTY_TABLE(items)
OVANI_EMPTY_TABLE(login_bonuses)
OVANI_EMPTY_TABLE(login_bonus_items)
OVANI_EMPTY_TABLE(missions)
OVANI_EMPTY_TABLE(player_ranks)
OVANI_EMPTY_TABLE(quest_bonus_reward_lotteries)
OVANI_EMPTY_TABLE(quest_clear_pre_conditions)
OVANI_EMPTY_TABLE(quest_clear_time_rewards)
OVANI_EMPTY_TABLE(quest_first_clear_reward_item_sets)
OVANI_EMPTY_TABLE(quest_group_s_rank_complete_reward_item_set)
OVANI_EMPTY_TABLE(quest_reward_bases)
OVANI_EMPTY_TABLE(quest_wave_routes)
OVANI_EMPTY_TABLE(quest_waves)
OVANI_EMPTY_TABLE(quest_support_items)
OVANI_EMPTY_TABLE(quest_details)
OVANI_EMPTY_TABLE(special_box_item_groups)
OVANI_EMPTY_TABLE(special_box_items)
OVANI_EMPTY_TABLE(special_boxes)
OVANI_EMPTY_TABLE(story_chapters)
OVANI_EMPTY_TABLE(scenario_first_clear_reward_item_sets)
OVANI_EMPTY_TABLE(story_parts)
OVANI_EMPTY_TABLE(story_sections)
OVANI_EMPTY_TABLE(scenarios)
OVANI_EMPTY_TABLE(chapter_complete_reward_item_sets)
OVANI_EMPTY_TABLE(charms)
OVANI_EMPTY_TABLE(charm_ability_sets)
OVANI_EMPTY_TABLE(charm_add_grade_trades)
OVANI_EMPTY_TABLE(charm_add_grade_cost_item_sets)
OVANI_EMPTY_TABLE(charm_grades)
OVANI_EMPTY_TABLE(charm_sell_trades)
OVANI_EMPTY_TABLE(charm_sell_trade_item_sets)
OVANI_EMPTY_TABLE(support_items)
OVANI_EMPTY_TABLE(stamina_recovery_item)
OVANI_EMPTY_TABLE(quest_opening_settings)
OVANI_EMPTY_TABLE(quest_opening_party_patterns)
OVANI_EMPTY_TABLE(quest_opening_talk_patterns)
OVANI_EMPTY_TABLE(quest_consume_item_sets)
OVANI_EMPTY_TABLE(quest_main_reward_icon)
OVANI_EMPTY_TABLE(quest_group_main_reward_icon)
OVANI_EMPTY_TABLE(field_settings)
OVANI_EMPTY_TABLE(field_item_settings)
OVANI_EMPTY_TABLE(back_wall_damage_settings)
OVANI_EMPTY_TABLE(profile_titles)
#undef OVANI_EMPTY_TABLE

}  // namespace Ovani::Master
