/*
 * Joins one server card with its master records into the read-only object a battle uses. Create
 * runs in one pass: it looks up the card row, gathers effects from the card's own abilities and
 * then from its charms, and finishes with the special move and player skills. A missing required
 * record fills the error text and returns null, so the partly filled card is dropped. Optional
 * records that are absent just leave their lists empty or their counts at zero.
 */
#include "battle/flow/InGameUserCard.h"

#include "data/master/CharmRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/text/Format.h"

namespace Ovani::Battle {

using Master::MasterDataManager;

// Numbering starts at 1, so 0, 11 or a negative index falls to the default and reads as 0, the
// same as a parameter that is really 0.
int32_t InGameAbilityEffect::Param(int index) const {
    const Master::AbilityEffect& e = *abilityEffect_;
    switch (index) {
        case 1: return e.Param1;
        case 2: return e.Param2;
        case 3: return e.Param3;
        case 4: return e.Param4;
        case 5: return e.Param5;
        case 6: return e.Param6;
        case 7: return e.Param7;
        case 8: return e.Param8;
        case 9: return e.Param9;
        case 10: return e.Param10;
        default: return 0;
    }
}

// Both lists grow together, one entry each per effect, so the same index means the same effect in
// either. The value entry carries only Param1; the other parameters are reached through Param.
void InGameUserCard::AddAbilityEffects(const MasterDataManager& master, const Master::Rec<Master::Ability>& ability) {
    if (!ability) return;
    auto effects = master.GetAbilityEffect(ability->Id);
    if (!effects) return;
    for (const auto& effect : *effects) {
        if (!effect) continue;
        inGameAbilityEffects_.emplace_back(ability, effect);
        abilityEffectValues_.push_back(
            {effect->EffectType, effect->TriggerType, effect->TriggerParam, effect->Time, effect->Param1});
    }
}

// The pointer refers into the card's own map, so it must not outlive the card. A charm that is
// equipped but grants nothing yields an empty list, not null.
const Master::RecordList<Master::Ability>* InGameUserCard::GetCharmAbilities(uint32_t charmId) const {
    auto it = charmAbilities_.find(charmId);
    return it == charmAbilities_.end() ? nullptr : &it->second;
}

std::shared_ptr<InGameUserCard> InGameUserCard::Create(std::shared_ptr<const Api::Game::CardInfo> info,
                                                       const MasterDataManager& master, std::string& error) {
    if (!info) {
        error = "a card slot is empty";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<InGameUserCard> card(new InGameUserCard());
    card->cardInfo_ = info;
    card->cardMasterData_ = master.GetCard(info->CardId);
    if (!card->cardMasterData_) {
        error = Engine::Format("card {0} is not in the master data", info->CardId);
        return nullptr;
    }
    const Master::Card& row = *card->cardMasterData_;
    card->seriesName_ = master.GetSeriesName(row.SeriesId);
    if (auto own = master.GetCardAbilities(info->CardId)) card->abilities_ = *own;
    card->cardGrade_ = master.GetCardGrade(row.Rarity);
    // IsMaxSillLevel compares the skill level with this count plus one: four trades put the
    // maximum at level 5. Without a trade list the count stays 0 and level 1 already passes as the
    // maximum.
    if (auto trades = master.GetCardSkillLevelUpTrades(row.SkillLevelUpTradeGroupId)) {
        card->cardSkillLevelUpTradeCount_ = trades->size();
    }
    card->gradeBonus_.Initialize(master, info->CardId, info->Grade);

    for (const auto& ability : card->abilities_) card->AddAbilityEffects(master, ability);

    for (const Api::Game::CharmInfo& charm : info->Charms) {
        if (!master.GetCharm(charm.CharmId)) {
            error = Engine::Format("charm {0} of card {1} is not in the master data", charm.CharmId, info->CardId);
            return nullptr;
        }
        Master::RecordList<Master::Ability> granted;
        if (auto sets = master.GetCharmAbilitySets(charm.CharmId)) {
            for (const auto& set : *sets) {
                // Grades must match exactly: a grade 3 charm takes the grade 3 rows and gets
                // nothing from grades 1 and 2.
                if (!set || set->Grade != charm.Grade) continue;
                if (auto ability = master.GetAbility(set->AbilityId)) granted.push_back(ability);
            }
        }
        for (const auto& ability : granted) card->AddAbilityEffects(master, ability);
        // One list per charm id, holding what every copy grants, as the effects above count
        // every copy.
        auto& list = card->charmAbilities_[charm.CharmId];
        list.insert(list.end(), granted.begin(), granted.end());
    }

    card->specialMove_ = master.GetSpecialMove(info->CardId, info->SkillLevel);
    if (!card->specialMove_) {
        error = Engine::Format("card {0} has no special move at skill level {1}", info->CardId, info->SkillLevel);
        return nullptr;
    }
    master.GetSpecialMoveEffect(card->specialMove_->Id, card->specialMoveEffects_);
    // A move without effects has no critical rate of its own: it never strikes critically.
    if (!card->specialMoveEffects_.empty()) {
        // The master value is in thousandths, so 250 becomes 0.25. Only the first effect sets the
        // rate for the whole move.
        card->specialMoveCriticalRate_ = static_cast<float>(card->specialMoveEffects_.front()->CriticalRate) / 1000.0f;
    }

    if (auto skills = master.GetPlayerSkill(info->CardId, info->SkillLevel)) card->playerSkills_ = *skills;
    for (const auto& skill : card->playerSkills_) {
        if (!skill) continue;
        auto category = master.GetPlayerSkillCategory(skill->PlayerSkillCategoryId);
        if (!category) {
            error = Engine::Format("player skill {0} of card {1} has no category {2}", skill->Id, info->CardId,
                                   skill->PlayerSkillCategoryId);
            return nullptr;
        }
        card->playerSkillCategories_[skill->Id] = category;
        Master::RecordList<Master::PlayerSkillEffect> effects;
        master.GetPlayerSkillEffect(skill->Id, effects);
        // The effects of all skills end up in one flat list, in skill order.
        card->playerSkillEffects_.insert(card->playerSkillEffects_.end(), effects.begin(), effects.end());
    }
    card->hp_ = info->Hp;
    return card;
}

}  // namespace Ovani::Battle
