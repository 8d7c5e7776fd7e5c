#pragma once
// The deck HP the players share, the hit combo of the current turn and the battle score. Every
// change of the deck HP arrives as a room event raised by the turn player and is applied here on
// every client in the order received, so every client holds the same value. The damage number
// and the gauge follow a moment later, so that hits landing together show as one number.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "net/room/RoomEventRecords.h"

namespace Engine {
class World;
}

namespace Ovani {

// The combo's attack rate: the rate of the highest step the combo count has reached.
class GameComboAttackRateController {
public:
    struct AttackRateParam {
        uint32_t Count = 0;
        uint32_t Rate = 1000;  // per mille
    };

    GameComboAttackRateController() = default;
    explicit GameComboAttackRateController(std::vector<AttackRateParam> params) : attackRateParams(std::move(params)) {}

    void Set(uint32_t comboCount);
    uint32_t currentAttackRate() const { return currentAttackRate_; }
    uint32_t currentComboLevel() const { return currentComboLevel_; }

    // Ascending by Count; set with the battle's template.
    std::vector<AttackRateParam> attackRateParams;

private:
    uint32_t currentAttackRate_ = 1000;
    uint32_t currentComboLevel_ = 0;
};

// The combo's steps as the battle's content gives them (a data asset of class
// "ComboAttackRateTable": {"list": [{"Count": c, "Rate": r}, ...]}).
class ComboAttackRateTable : public Engine::DataAsset {
public:
    using Engine::DataAsset::DataAsset;
    std::vector<GameComboAttackRateController::AttackRateParam> attackRateParams;
};
// A table whose counts do not rise step by step, or with a rate of 0, fails to load: a combo
// that lowered the damage, or a step that could never be reached, is a broken table.
void RegisterComboAttackRateTable(Engine::DataAssetFactories& factories);

class GameDeckHp {
public:
    // What the deck HP asks of the director and shows on the battle screen.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool isTutorialPlay() const = 0;
        // The attribute of the battle card whose turn it is.
        virtual AttributeID CurrentCardAttribute() const = 0;
        virtual bool IsEnemyAttackState() const = 0;
        // --- the battle screen
        virtual void InitHpGauge(int32_t max, int32_t alertRate, int32_t warningRate) = 0;
        virtual void ShowHp(int32_t hp) = 0;
        virtual void StartWarning() = 0;
        virtual void StopWarning() = 0;
        // Numbers at the own player character, and the background's penalty line.
        virtual void CreatePenaltyNum(int32_t damage) = 0;
        virtual void CreateHealNum(int32_t heal) = 0;
        virtual void StartPenaltyLine() = 0;
        // The enemy-attack hit: the ambience and the own player's damage voice for damageParam.
        virtual void PlayDamageReaction(int32_t damageParam) = 0;
        virtual void SetComboCount(uint32_t comboCount, bool createSkillPanel) = 0;
        virtual void ClearCombo() = 0;
        // --- the back-wall miss
        virtual bool isSafetyBarrier() const = 0;
        virtual int32_t TutorialProgress() const = 0;
        virtual int32_t BackWallDamage() const = 0;
        virtual void PlayMissSound() = 0;
    };

    GameDeckHp(Engine::World& world, Host& host) : world_(world), host_(host) {}

    // Advances the delayed display and the stacked damage by the frame time.
    void Update(float deltaTime);

    void InitDeckHp(int32_t deckHp);
    void AddInitDeckHp(int32_t addRate);
    // Restored from a suspend record.
    void RestoreDeckHp(int32_t deckHp, int32_t deckHpMax);
    void UpdateDeckHpUI() { host_.ShowHp(DeckHp); }
    bool IsWarningDeckHp() const;
    bool IsCheckTurnOver() const { return DeckHp < 1; }
    uint32_t GetDeckHpAttributeRate(AttributeID attributeId) const;

    int32_t DecDeckHp(int32_t decValue, AttributeID attributeID, int32_t damageParam);
    void StackDecreaseDeckHp(int32_t playerDamage, AttributeID sourceAttributeID);
    int32_t AddDeckHp(int32_t addValue, AttributeID attributeId);
    // The room event's heal: a percentage of the maximum.
    int32_t RecoverDeckHp(int32_t percent);
    void MissJudgeDamage();
    void InitDecDeckHpUIDispParam();

    void AddComboCount(uint32_t count, uint32_t damage);
    void ResetComboCount();
    uint32_t GetComboAttackRate() const { return comboAttackRateController ? comboAttackRateController->currentAttackRate() : 1000; }
    uint32_t GetComboLevel() const { return comboAttackRateController ? comboAttackRateController->currentComboLevel() : 0; }
    uint32_t ComboCount() const { return comboCount_; }
    uint32_t ComboCountMax() const { return comboCountMax_; }
    uint32_t TotalHitDamage() const { return totalHitDamage_; }
    uint32_t SkillPanelCreateComboCount() const { return skillPanelCreateComboCount; }
    // The wave result shows the greatest combo and the damage dealt, then clears them.
    void ClearWaveComboRecord() { comboCountMax_ = 0; totalHitDamage_ = 0; }
    // Restored from a suspend record (the count only for a turn resumed after its second shot).
    void RestoreComboRecord(uint32_t comboCountMax, uint32_t totalHitDamage) {
        comboCountMax_ = comboCountMax;
        totalHitDamage_ = totalHitDamage;
    }
    void RestoreComboCount(uint32_t comboCount) {
        comboCount_ = comboCount;
        if (comboAttackRateController) comboAttackRateController->Set(comboCount_);
    }

    void SetScore(int32_t value) { score = value; }
    void AddScore(int32_t addValue);
    int32_t Score() const { return score; }

    int32_t DeckHp = 0;
    int32_t DeckHpMax = 0;
    int32_t warningDeckHp = 0;
    int32_t alertDeckHpRate = 50;
    int32_t warningDeckHpRate = 20;
    int32_t deckHpRecoverRate = 50;
    uint32_t weaknessDamageDeckHpRate = 800;
    uint32_t resistanceDamageDeckHpRate = 1200;
    float totalAddedDamageDispDelay = 0.1f;
    float stackPlayerDamageDuration = 0.2f;
    uint32_t skillPanelCreateComboCount = 50;
    std::optional<GameComboAttackRateController> comboAttackRateController;
    int32_t score = 0;

    int32_t totalAddedDamage() const { return totalAddedDamage_; }
    bool isStartTotalAddedDamageDisp() const { return dispTimer_.has_value(); }
    int32_t stackPlayerDamage() const { return stackPlayerDamage_; }
    bool isAppearComboSkillPanel() const { return isAppearComboSkillPanel_; }

private:
    void ShowAddedDamage();
    void ApplyStackedDamage();

    Engine::World& world_;
    Host& host_;
    int32_t totalAddedDamage_ = 0;
    int32_t dispDamageParam_ = 0;
    std::optional<float> dispTimer_;  // time left before the delayed display shows
    int32_t stackPlayerDamage_ = 0;
    std::optional<float> stackTimer_;
    uint32_t comboCount_ = 0;
    uint32_t comboCountMax_ = 0;
    uint32_t totalHitDamage_ = 0;
    bool isAppearComboSkillPanel_ = false;
};

}  // namespace Ovani
