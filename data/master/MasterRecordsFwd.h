#pragma once
// The names of every master record, by family, without their members. The tables and the
// manager hold and hand out records by shared pointer, which needs no more; a file that reads a
// record's fields includes that one family's header (CardRecords.h for Card, ...).

namespace Ovani::Master {

// CardRecords.h
struct Card;
struct Series;
struct CardLevel;
struct CardMaxLevel;
struct CardGrade;
struct CardGradeBonus;
struct CardAddExpBonus;
struct CardAddExpTrade;
struct CardAddExpCostItemSet;
struct CardAddGradeCostItemSet;
struct CardSkillLevelUpCostItemSet;
struct CardSellTradeItemSet;
struct CardAddGradeTrade;
struct CardSkillLevelUpTrade;
struct CardSellTrade;
struct KizunaSeason;
struct KizunaReward;
struct GradeMaxReward;
struct TrialRentalCard;

// SkillRecords.h
struct Ability;
struct AbilityCategory;
struct AbilityFilterCategory;
struct AbilitySet;
struct AbilityEffect;
struct AbilityEffectSet;
struct PlayerSkill;
struct PlayerSkillCategory;
struct PlayerSkillFilterCategory;
struct PlayerSkillSet;
struct PlayerSkillEffect;
struct PlayerSkillEffectSet;
struct SpecialMove;
struct SpecialMoveEffect;
struct SpecialMoveEffectSet;

// CharmRecords.h
struct Charm;
struct CharmAbilitySet;
struct CharmGrade;
struct CharmAddGradeTrade;
struct CharmAddGradeCostItemSet;
struct CharmSellTrade;
struct CharmSellTradeItemSet;

// EnemyRecords.h
struct Enemy;
struct EnemyParameter;
struct EnemyObstacle;
struct EnemyTurnSkill;
struct EnemyTurnSkillInfo;
struct EnemyType;

// HomeRecords.h
struct CommonConstant;
struct PlayerRank;
struct ProfileTitle;
struct Mission;
struct LoginBonus;
struct LoginBonusItem;
struct StaminaRecoveryItem;

// QuestRecords.h
struct QuestDetail;
struct QuestWave;
struct QuestWaveRoute;
struct QuestOpeningSetting;
struct QuestOpeningPartyPattern;
struct QuestOpeningTalkPattern;
struct FieldSetting;
struct FieldItemSetting;
struct BackWallDamageSetting;
struct GimmickDetail;
struct SupportItem;
struct QuestSupportItem;
struct QuestClearPreCondition;

// RewardRecords.h
struct QuestRewardBase;
struct QuestRewardLottery;
struct QuestClearTimeReward;
struct QuestMainRewardIcon;
struct QuestGroupMainRewardIcon;
struct QuestFirstClearRewardItemSet;
struct QuestGroupSRankCompleteRewardItemSet;
struct QuestConsumeItemSet;
struct QuestRewardItemSet;
struct QuestBonusRewardLottery;

// ShopRecords.h
struct Item;
struct SpecialBox;
struct SpecialBoxItemGroup;
struct SpecialBoxItem;

// StoryRecords.h
struct StoryPart;
struct StoryChapter;
struct StorySection;
struct Scenario;
struct ScenarioFirstClearRewardItemSet;
struct ChapterCompleteRewardItemSet;

}  // namespace Ovani::Master
