#pragma once
// The ball manager's three registers: the skills that ride on a ball into the next shot, the
// special shots in flight and the piercing counters. Each hands out add indices by which its
// entries are found and removed.
#include <cstdint>
#include <map>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Members.h"
#include "engine/core/RecycledFrames.h"

namespace Ovani {

// A skill riding on a ball, kept for the next shot.
struct BallSkillParam {
    int32_t BallObjectID = 0;
    int32_t BallIndex = 0;
    int32_t SkillID = 0;
    int32_t ChildCount = 0;
    uint32_t SkillTableID = 0;
    float LeftTime = 0.0f;
    int32_t AddIndex = 0;

    bool operator==(const BallSkillParam&) const = default;
    OVANI_RECORD(BallSkillParam, Field("BallObjectID", &BallSkillParam::BallObjectID),
                 Field("BallIndex", &BallSkillParam::BallIndex), Field("SkillID", &BallSkillParam::SkillID),
                 Field("ChildCount", &BallSkillParam::ChildCount), Field("SkillTableID", &BallSkillParam::SkillTableID),
                 Field("LeftTime", &BallSkillParam::LeftTime), Field("AddIndex", &BallSkillParam::AddIndex));
};

struct BallSpecialShot {
    int32_t ballSkillID = 0;
    uint32_t specialMoveEffectID = 0;
    float life = 0.0f;
    float maxLife = 0.0f;
    int32_t addIndex = 0;
};

struct BallTransfixCount {
    int32_t ballSkillID = 0;
    int32_t count = 0;
    int32_t addIndex = 0;
};

class BallRegisters {
public:
    // --- pending ball skills. Unlike the other two registers, this one starts its add indices at
    // 0 and removes an entry of add index 0 like any other: the skills that register here read
    // the next index before adding, so the first skill after a clear holds 0. Callers must not
    // take 0 to mean "not registered" here.
    int32_t skillAddIndex() const { return skillAddIndex_; }
    void AddSkill(const BallSkillParam& param, int32_t cardIndex);
    BallSkillParam* GetSkill(int32_t addIndex);
    void RemoveSkill(int32_t addIndex);
    void ClearSkill();
    // The pending skills a resumed battle had (each with the card it belongs to) in place of
    // these; the next add index follows the highest restored one.
    void RestoreSkills(const std::vector<std::pair<BallSkillParam, int32_t>>& skills);
    struct PendingSkill {
        BallSkillParam param;
        int32_t cardIndex = 0;
    };
    // In add order.
    const std::map<int32_t, PendingSkill>& BallSkillDictionary() const { return ballSkills_; }

    // --- special shots in flight (add indices from 1)
    int32_t AddSpecialShot(BallSpecialShot entry);
    BallSpecialShot* GetSpecialShot(int32_t addIndex);
    void RemoveSpecialShot(int32_t addIndex);
    int32_t GetSpecialShotNum() const { return static_cast<int32_t>(specialShots_.size()); }
    // Some special shot has spent part of its life.
    bool IsContinueSpecialAttack() const;

    // --- piercing counters (add indices from 1; 0 is never registered)
    int32_t AddTransfixCount(BallTransfixCount entry);
    BallTransfixCount* GetTransfixCount(int32_t addIndex);
    void RemoveTransfixCount(int32_t addIndex);
    int32_t GetTransfixCountNum() const { return static_cast<int32_t>(transfixCounts_.size()); }

private:
    std::map<int32_t, PendingSkill> ballSkills_;
    int32_t skillAddIndex_ = 0;
    // On recycled blocks: every battle's first special shot and first piercing shot register anew.
    Engine::RecycledFrames::Vector<BallSpecialShot> specialShots_;
    int32_t specialShotlAddIndex_ = 0;
    Engine::RecycledFrames::Vector<BallTransfixCount> transfixCounts_;
    int32_t ballTransfixCountAddIndex_ = 0;
};

}  // namespace Ovani

// A pending skill is known by its add index, which no two hold.
template <>
struct std::hash<Ovani::BallSkillParam> {
    size_t operator()(const Ovani::BallSkillParam& p) const noexcept { return std::hash<int32_t>()(p.AddIndex); }
};
