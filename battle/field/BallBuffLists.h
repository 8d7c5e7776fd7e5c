#pragma once
// The temporary buffs a ball carries: raised attack power and forced piercing, granted by player
// skills. A ball owns one BallBuffLists with at most one BallBuffParameter per granting skill; a
// parameter bundles its entries and an optional lifetime after which the whole parameter lapses.
// A lapsed parameter stops counting at once and is dropped at the end of that frame's update, so
// the handler told of its end already sees it gone from the list's answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "assets/objectpool/PoolTables.h"
#include "framework/TimeController.h"

namespace Ovani {

enum class BallBuffType : int32_t { Invalid = 0, AttackPower = 1, Transfix = 2 };

class BallBuffParameter {
public:
    struct BuffParam {
        BallBuffType Type = BallBuffType::Invalid;
        int32_t Rank = 0;
        int32_t IntParam = 0;
        // For AttackPower: the share of the ball's base attack power added (0.2 = +20 %).
        float FloatParam = 0.0f;
        bool BoolParam = false;
    };

    // Raised once, in the update that makes the timer finish, with this parameter.
    std::function<void(BallBuffParameter&)> OnFinishTimer;

    void AddBuffType(const BuffParam& param) { buffParamList_.push_back(param); }
    // A duration above 0 starts a fresh timer (replacing any); otherwise the buff never lapses.
    void StartTimer(float duration);
    // The entries alone: a lapsed parameter still answers for what it holds.
    bool HasBuffType(BallBuffType type) const;
    float GetTotalAttackRate() const;
    void Update(float deltaTime);

    std::span<const BuffParam> BuffParamList() const { return buffParamList_; }
    bool HasTimer() const { return timer_.has_value(); }
    bool IsTimerFinished() const { return timer_ && timer_->IsFinish(); }
    bool IsValid() const { return !timer_ || !timer_->IsFinish(); }

private:
    std::vector<BuffParam> buffParamList_;
    std::optional<Framework::Utility::TimeController> timer_;
};

class BallBuffLists {
public:
    // Stores the parameter under the skill, in place of one it granted before.
    void AddBuffParameter(PlayerSkillID skillID, std::shared_ptr<BallBuffParameter> parameter);
    // Over the valid parameters only.
    bool HasBuffType(BallBuffType type) const;
    float GetTotalAttackRate() const;
    // Advances every parameter, then drops those whose timer has finished.
    void Update(float deltaTime);
    void ClearBuffParameter() { ballBuffParameterDict_.clear(); }

    size_t Count() const { return ballBuffParameterDict_.size(); }
    const BallBuffParameter* Find(PlayerSkillID skillID) const;

private:
    // Kept in order of first grant, so every client walks them alike.
    std::vector<std::pair<PlayerSkillID, std::shared_ptr<BallBuffParameter>>> ballBuffParameterDict_;
};

// Nothing is kept here: the buffs live with each ball.
class BallBuffManager {};

}  // namespace Ovani
