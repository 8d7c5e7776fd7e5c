/*
 * Works out the deck HP's losses and heals, the turn's combo with its attack rate, and the score,
 * and tells the host what to show. DecDeckHp lowers the HP at once and only delays the display,
 * while StackDecreaseDeckHp holds back the damage itself until its timer ends. Both timers advance
 * only in Update. MissJudgeDamage changes no HP here but hands the loss to the room. Attribute and
 * combo rates are per mille; warning levels and recovery are per cent.
 */
#include "battle/flow/GameDeckHp.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/field/AttributeUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/LogFormat.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {

// Large attack values times a per-mille rate overflow 32 bits; everything is worked out in 64
// bits and only the result is brought back into the int range.
int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A negative maximum counts as 0, because std::clamp needs its lower bound not to exceed the upper
// one.
int32_t ClampHp(int64_t hp, int32_t max) { return static_cast<int32_t>(std::clamp<int64_t>(hp, 0, std::max(max, 0))); }

}  // namespace

// Stops at the first step not yet reached, so the steps must ascend. With steps 10 (rate 1100) and
// 30 (rate 1300), a count of 25 gives 1100 and level 1; a count of 9 gives 1000 and level 0.
void GameComboAttackRateController::Set(uint32_t comboCount) {
    currentAttackRate_ = 1000;
    currentComboLevel_ = 0;
    for (size_t i = 0; i < attackRateParams.size(); ++i) {
        if (comboCount < attackRateParams[i].Count) break;
        currentAttackRate_ = attackRateParams[i].Rate;
        currentComboLevel_ = static_cast<uint32_t>(i + 1);
    }
}

void RegisterComboAttackRateTable(Engine::DataAssetFactories& factories) {
    factories.Register("ComboAttackRateTable", [](std::string_view name, std::string_view text) {
        const nlohmann::json doc = nlohmann::json::parse(text);
        auto table = std::make_shared<ComboAttackRateTable>(std::string(name));
        const auto list = doc.find("list");
        if (list == doc.end() || !list->is_array()) throw std::runtime_error("the combo table has no list");
        for (const auto& item : *list) {
            GameComboAttackRateController::AttackRateParam step;
            step.Count = item.at("Count").get<uint32_t>();
            // A missing Rate means 1000, no change, whereas a missing Count throws in at() above.
            step.Rate = item.value("Rate", 1000u);
            if (!table->attackRateParams.empty() && step.Count <= table->attackRateParams.back().Count) {
                throw std::runtime_error(fmt::format("the combo table's counts do not rise at {0}", step.Count));
            }
            if (step.Rate == 0) throw std::runtime_error(fmt::format("the combo table's step {0} has no rate", step.Count));
            table->attackRateParams.push_back(step);
        }
        return table;
    });
}

namespace {
// Frame times summed in floats fall a hair short of a whole number of frames; a timer within
// this of its end has ended.
constexpr float kTimerEpsilon = 1e-5f;
}  // namespace

// An empty optional is a timer that is not running. The functions called at the end reset their
// own timer, so each fires once per start. If both end in one frame, the delayed number is shown
// before the stacked damage is taken.
void GameDeckHp::Update(float deltaTime) {
    if (dispTimer_) {
        *dispTimer_ -= deltaTime;
        if (*dispTimer_ <= kTimerEpsilon) ShowAddedDamage();
    }
    if (stackTimer_) {
        *stackTimer_ -= deltaTime;
        if (*stackTimer_ <= kTimerEpsilon) ApplyStackedDamage();
    }
}

void GameDeckHp::InitDeckHp(int32_t deckHp) {
    DeckHp = DeckHpMax = deckHp;
    // A maximum of 5000 at 20 per cent warns from 1000 HP down.
    warningDeckHp = ClampToInt(static_cast<int64_t>(DeckHpMax) * warningDeckHpRate / 100);
    host_.InitHpGauge(DeckHpMax, alertDeckHpRate, warningDeckHpRate);
}

void GameDeckHp::AddInitDeckHp(int32_t addRate) {
    // The warning level stays where the first maximum put it.
    DeckHp = ClampToInt(DeckHp + static_cast<int64_t>(addRate) * DeckHpMax / 100);
    // The raised HP becomes the new maximum, so the gauge is full afterwards: 1000 of 1000 with a
    // rate of 20 gives 1200 of 1200.
    DeckHpMax = DeckHp;
    host_.InitHpGauge(DeckHpMax, alertDeckHpRate, warningDeckHpRate);
    host_.ShowHp(DeckHp);
}

void GameDeckHp::RestoreDeckHp(int32_t deckHp, int32_t deckHpMax) {
    // The maximum comes first because the restored HP is clamped to it.
    DeckHpMax = std::max(deckHpMax, 0);
    DeckHp = ClampHp(deckHp, DeckHpMax);
    warningDeckHp = ClampToInt(static_cast<int64_t>(DeckHpMax) * warningDeckHpRate / 100);
    host_.InitHpGauge(DeckHpMax, alertDeckHpRate, warningDeckHpRate);
    host_.ShowHp(DeckHp);
}

// Works from the present maximum, not from warningDeckHp, so the two can differ after
// AddInitDeckHp: 1000 raised to 1200 gives 240 here and 200 there.
bool GameDeckHp::IsWarningDeckHp() const {
    return static_cast<float>(DeckHp) / static_cast<float>(DeckHpMax) <= static_cast<float>(warningDeckHpRate) / 100.0f;
}

// Scales heals as well as losses. With the default rates 100 becomes 120 on resistance and 80 on
// weakness.
uint32_t GameDeckHp::GetDeckHpAttributeRate(AttributeID attributeId) const {
    switch (AttributeUtil::GetDamageType(attributeId, host_.CurrentCardAttribute())) {
        case AttributeUtil::DamageType::Resisttance: return resistanceDamageDeckHpRate;
        case AttributeUtil::DamageType::Weakness: return weaknessDamageDeckHpRate;
        default: return 1000;
    }
}

// At a rate of 800 a value of 15 costs 12, and a value of 1 costs 1 rather than 0. The tutorial
// floor is applied before the warning check, so the warning sees the final HP.
int32_t GameDeckHp::DecDeckHp(int32_t decValue, AttributeID attributeID, int32_t damageParam) {
    const int64_t product = static_cast<int64_t>(decValue) * GetDeckHpAttributeRate(attributeID);
    // Every hit costs at least 1.
    const int32_t loss = product < 1000 ? 1 : ClampToInt(product / 1000);
    DeckHp = ClampHp(static_cast<int64_t>(DeckHp) - loss, DeckHpMax);
    if (host_.isTutorialPlay() && DeckHp == 0) DeckHp = 1;
    if (DeckHp <= warningDeckHp) host_.StartWarning();
    totalAddedDamage_ = ClampToInt(static_cast<int64_t>(totalAddedDamage_) + loss);
    // The first hit starts the wait and sets the damage parameter; later hits only add to the
    // total. Hits costing 50, 30 and 20 within the delay show as one 100.
    if (!dispTimer_) {
        dispTimer_ = totalAddedDamageDispDelay;
        dispDamageParam_ = damageParam;
    }
    Engine::LogFormatted("** DecDeckHp: {0} {1}", loss, DeckHp);
    return DeckHp;
}

void GameDeckHp::ShowAddedDamage() {
    host_.ShowHp(DeckHp);
    host_.CreatePenaltyNum(totalAddedDamage_);
    // The state is asked when the number appears, not when the hit landed. A negative parameter
    // means no reaction.
    if (host_.IsEnemyAttackState() && dispDamageParam_ >= 0) host_.PlayDamageReaction(dispDamageParam_);
    host_.StartPenaltyLine();
    dispTimer_.reset();
    totalAddedDamage_ = 0;
}

// Drops a number still waiting to be shown. The HP it stood for has already been taken and stays
// taken.
void GameDeckHp::InitDecDeckHpUIDispParam() {
    dispTimer_.reset();
    totalAddedDamage_ = 0;
}

// No minimum of 1 here: a damage of 1 at a rate of 800 adds 0. The first call starts the timer and
// later ones do not extend it.
void GameDeckHp::StackDecreaseDeckHp(int32_t playerDamage, AttributeID sourceAttributeID) {
    const int64_t damage = static_cast<int64_t>(playerDamage) * GetDeckHpAttributeRate(sourceAttributeID) / 1000;
    stackPlayerDamage_ = ClampToInt(stackPlayerDamage_ + damage);
    if (!stackTimer_) stackTimer_ = stackPlayerDamageDuration;
}

void GameDeckHp::ApplyStackedDamage() {
    // No tutorial floor here: stacked damage may empty the deck.
    DeckHp = ClampHp(static_cast<int64_t>(DeckHp) - stackPlayerDamage_, DeckHpMax);
    host_.ShowHp(DeckHp);
    if (DeckHp <= warningDeckHp) host_.StartWarning();
    host_.CreatePenaltyNum(stackPlayerDamage_);
    host_.StartPenaltyLine();
    Engine::LogFormatted("** StackDecreaseDeckHp: {0} {1}", stackPlayerDamage_, DeckHp);
    stackPlayerDamage_ = 0;
    stackTimer_.reset();
}

int32_t GameDeckHp::AddDeckHp(int32_t addValue, AttributeID attributeId) {
    const int64_t heal = static_cast<int64_t>(addValue) * GetDeckHpAttributeRate(attributeId) / 1000;
    DeckHp = ClampHp(DeckHp + heal, DeckHpMax);
    host_.ShowHp(DeckHp);
    // Shows the whole heal even where the maximum cuts it short: 300 on 900 of 1000 ends at 1000
    // and shows 300.
    host_.CreateHealNum(ClampToInt(heal));
    if (DeckHp > warningDeckHp) host_.StopWarning();
    Engine::LogFormatted("** AddDeckHp: {0} {1}", addValue, DeckHp);
    return DeckHp;
}

// The percentage is of the maximum, not of the missing HP: 50 per cent of 3000 asks for 1500, and
// AddDeckHp then does the clamping.
int32_t GameDeckHp::RecoverDeckHp(int32_t percent) {
    return AddDeckHp(ClampToInt(static_cast<int64_t>(percent) * DeckHpMax / 100), AttributeID::None);
}

void GameDeckHp::MissJudgeDamage() {
    auto& room = AppNetworkManager::Of(world_);
    // Only the client whose turn it is goes on, so one miss is not sent by every client in the
    // room.
    if (host_.isSafetyBarrier() || !room.IsMyTurn()) return;
    if (host_.isTutorialPlay() && host_.TutorialProgress() <= 3) return;
    host_.PlayMissSound();
    room.DecrementDeckHp(host_.BackWallDamage(), static_cast<int32_t>(AttributeID::None), -1, false);
}

void GameDeckHp::AddComboCount(uint32_t count, uint32_t damage) {
    comboCount_ += count;
    // The turn's damage total stops at the top of its range rather than wrapping to a small one.
    totalHitDamage_ = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{totalHitDamage_} + damage, UINT32_MAX));
    comboCountMax_ = std::max(comboCountMax_, comboCount_);
    if (comboAttackRateController) comboAttackRateController->Set(comboCount_);
    bool createPanel = false;
    // Tested with >= because a count can jump past the mark, as from 48 to 51 with a mark of 50.
    // The flag keeps it to one panel until ResetComboCount.
    if (comboCount_ >= skillPanelCreateComboCount && !isAppearComboSkillPanel_) {
        isAppearComboSkillPanel_ = true;
        createPanel = true;
    }
    host_.SetComboCount(comboCount_, createPanel);
}

// The greatest combo and the damage total are kept; ClearWaveComboRecord clears those.
void GameDeckHp::ResetComboCount() {
    comboCount_ = 0;
    isAppearComboSkillPanel_ = false;
    if (comboAttackRateController) comboAttackRateController->Set(0);
    host_.ClearCombo();
}

// Added in 64 bits and held at the int limits, so a very high score stops there instead of
// wrapping.
void GameDeckHp::AddScore(int32_t addValue) { score = ClampToInt(static_cast<int64_t>(score) + addValue); }

}  // namespace Ovani
