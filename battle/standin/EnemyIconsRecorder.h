#pragma once
// The battle screen's enemy icons until the battle screen is built: each icon keeps where it was
// last put, whether it shows and its gauge; the icons handed out and not given back are listed.
#include <cstddef>
#include <memory>
#include <vector>

#include "battle/ports/EnemyIconPorts.h"
#include "battle/standin/SpareRecords.h"

namespace Ovani::Battle {

class EnemyIconRecord final : public Ports::IEnemyIcon {
public:
    Engine::Vector3 position;
    bool visible = false;
    float gaugeMax = 0.0f, gaugeNow = 0.0f;
    void SetVisible(bool isVisible) override { visible = isVisible; }
    void UpdatePosition(const Engine::Vector3& worldPosition) override { position = worldPosition; }
    void UpdateSkillGauge(float max, float now) override {
        gaugeMax = max;
        gaugeNow = now;
    }
    void Reset() { *this = EnemyIconRecord(); }
};

class EnemyIconsRecorder : public Ports::IEnemyIcons {
public:
    EnemyIconsRecorder() { attentionIcons.reserve(kSpareRecordRoom); }
    std::vector<std::unique_ptr<EnemyIconRecord>> attentionIcons, activeSkillIcons;
    // Icons shown over the battle so far (the main job's report counts them).
    int attentionIconsMade = 0;
    Ports::IEnemyIcon* AddEnemyAttentionIcon(const Engine::Vector3& worldPosition) override {
        EnemyIconRecord& icon = spare_.Add(attentionIcons);
        icon.position = worldPosition;
        ++attentionIconsMade;
        return &icon;
    }
    void RemoveEnemyAttentionIcon(Ports::IEnemyIcon* icon) override { spare_.Take(attentionIcons, icon); }
    void RemoveEnemyActiveSkillIcon(Ports::IEnemyIcon* icon) override { spare_.Take(activeSkillIcons, icon); }

private:
    SpareRecords<EnemyIconRecord> spare_{kSpareRecordRoom};
};

}  // namespace Ovani::Battle
