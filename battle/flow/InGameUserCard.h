#pragma once
// One of the four cards a battle plays with: the server's CardInfo for this game joined with the
// master records the battle reads (the card, its abilities and their effects, the special move
// and its effects, the player skills with their categories and effects, the grade tables and the
// abilities of the equipped charms). Attack, ball time and hit points are the server's values as
// they stand; the card computes only its two critical rates and its two "at the maximum" tests.
// Built once per battle, read-only afterwards.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ports/CardAbilityPorts.h"
#include "data/master/MasterTables.h"
#include "data/master/SkillRecords.h"
#include "data/master/CardRecords.h"
#include "data/user/collections/UserCardUtil.h"
#include "net/api/game/GameRequests.h"

namespace Ovani::Master {
class MasterDataManager;
}

namespace Ovani::Battle {

// One ability paired with one of its effect records, as the battle's ability manager evaluates it.
class InGameAbilityEffect {
public:
    InGameAbilityEffect(Master::Rec<Master::Ability> ability, Master::Rec<Master::AbilityEffect> effect)
        : ability_(std::move(ability)), abilityEffect_(std::move(effect)) {}
    uint32_t AbilityId() const { return ability_->Id; }
    uint32_t AbilityEffectId() const { return abilityEffect_->Id; }
    uint32_t AbilityEffectID() const { return abilityEffect_->EffectType; }
    uint32_t AbilityTargetID() const { return abilityEffect_->TargetType; }
    uint32_t AbilityTriggerID() const { return abilityEffect_->TriggerType; }
    uint32_t TriggerParam() const { return abilityEffect_->TriggerParam; }
    uint32_t Time() const { return abilityEffect_->Time; }
    // Param(1) .. Param(10).
    int32_t Param(int index) const;
    const Master::Rec<Master::Ability>& ability() const { return ability_; }
    const Master::Rec<Master::AbilityEffect>& abilityEffect() const { return abilityEffect_; }

private:
    Master::Rec<Master::Ability> ability_;
    Master::Rec<Master::AbilityEffect> abilityEffect_;
};

class InGameUserCard {
public:
    // The object kind of a card's skill panel item.
    static constexpr int32_t kItemSkillObjectID = 14;

    // Null, with `error` saying what is missing, when the master data cannot back the card: no
    // card row, a charm or a player-skill category that does not exist, or no special move at
    // the card's skill level. A battle never starts on a half-built card.
    static std::shared_ptr<InGameUserCard> Create(std::shared_ptr<const Api::Game::CardInfo> info,
                                                  const Master::MasterDataManager& master, std::string& error);

    int32_t ObjectID() const { return kItemSkillObjectID; }
    uint32_t CardID() const { return cardInfo_->CardId; }
    const std::string& UserID() const { return cardInfo_->UserId; }
    uint32_t SkillLevel() const { return cardInfo_->SkillLevel; }
    uint32_t Grade() const { return cardInfo_->Grade; }
    uint32_t Attack() const { return cardInfo_->Attack; }
    uint32_t BallTime() const { return cardInfo_->BallTime; }
    uint32_t Hp() const { return hp_; }
    const std::string& Name() const { return cardMasterData_->Name; }
    const std::string& Subname() const { return cardMasterData_->Subname; }
    uint32_t Rarity() const { return cardMasterData_->Rarity; }
    CardAttribute Attribute() const { return cardMasterData_->Attribute; }
    const std::string& SeriesName() const { return seriesName_; }
    float CriticalRate() const { return static_cast<float>(cardMasterData_->CriticalRate) / 1000.0f; }
    float SpecialMoveCriticalRate() const { return specialMoveCriticalRate_; }
    bool IsMaxSillLevel() const { return SkillLevel() >= cardSkillLevelUpTradeCount_ + 1; }
    bool IsMaxGrade() const { return cardGrade_ && Grade() >= cardGrade_->MaxGrade; }
    uint32_t CharmSlotCount() const { return gradeBonus_.CharmSlotCount; }
    uint32_t MaxCharmSlotCount() const { return gradeBonus_.MaxCharmSlotCount; }
    const std::vector<Api::Game::CharmInfo>& Charms() const { return cardInfo_->Charms; }
    const Master::RecordList<Master::Ability>& Abilities() const { return abilities_; }
    const std::vector<InGameAbilityEffect>& InGameAbilityEffects() const { return inGameAbilityEffects_; }
    // The same effects, in the same order, as the ability manager reads them.
    const std::vector<BattlePorts::AbilityEffectValues>& AbilityEffectValues() const { return abilityEffectValues_; }
    const Master::Rec<Master::SpecialMove>& SpecialMove() const { return specialMove_; }
    const Master::RecordList<Master::SpecialMoveEffect>& SpecialMoveEffectList() const { return specialMoveEffects_; }
    const Master::RecordList<Master::PlayerSkill>& PlayerSkill() const { return playerSkills_; }
    const std::map<uint32_t, Master::Rec<Master::PlayerSkillCategory>>& PlayerSkillCategories() const {
        return playerSkillCategories_;
    }
    const Master::RecordList<Master::PlayerSkillEffect>& PlayerSkillEffectList() const { return playerSkillEffects_; }
    const Api::Game::CardInfo& cardInfo() const { return *cardInfo_; }
    // The abilities of an equipped charm; null when the card carries no such charm.
    const Master::RecordList<Master::Ability>* GetCharmAbilities(uint32_t charmId) const;

private:
    InGameUserCard() = default;
    void AddAbilityEffects(const Master::MasterDataManager& master, const Master::Rec<Master::Ability>& ability);

    std::shared_ptr<const Api::Game::CardInfo> cardInfo_;
    Master::Rec<Master::Card> cardMasterData_;
    std::string seriesName_;
    Master::RecordList<Master::Ability> abilities_;
    std::vector<InGameAbilityEffect> inGameAbilityEffects_;
    std::vector<BattlePorts::AbilityEffectValues> abilityEffectValues_;
    Master::Rec<Master::SpecialMove> specialMove_;
    Master::RecordList<Master::SpecialMoveEffect> specialMoveEffects_;
    Master::RecordList<Master::PlayerSkill> playerSkills_;
    std::map<uint32_t, Master::Rec<Master::PlayerSkillCategory>> playerSkillCategories_;
    Master::RecordList<Master::PlayerSkillEffect> playerSkillEffects_;
    Master::Rec<Master::CardGrade> cardGrade_;
    size_t cardSkillLevelUpTradeCount_ = 0;
    Utility::ClientUserCardGradeBonus gradeBonus_;
    std::map<uint32_t, Master::RecordList<Master::Ability>> charmAbilities_;
    float specialMoveCriticalRate_ = 0.0f;
    uint32_t hp_ = 0;
};

}  // namespace Ovani::Battle
