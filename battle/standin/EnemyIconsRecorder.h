#pragma once
// The battle screen's enemy icons until the battle screen is built: each icon keeps where it was
// last put, whether it shows and its gauge; the icons handed out and not given back are listed.
#include <algorithm>
#include <memory>
#include <vector>

#include "battle/ports/EnemyIconPorts.h"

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
};

class EnemyIconsRecorder : public Ports::IEnemyIcons {
public:
    std::vector<std::unique_ptr<EnemyIconRecord>> attentionIcons, activeSkillIcons;
    // Icons shown over the battle so far (the main job's report counts them).
    int attentionIconsMade = 0;
    Ports::IEnemyIcon* AddEnemyAttentionIcon(const Engine::Vector3& worldPosition) override {
        auto& icon = attentionIcons.emplace_back(std::make_unique<EnemyIconRecord>());
        icon->position = worldPosition;
        ++attentionIconsMade;
        return icon.get();
    }
    void RemoveEnemyAttentionIcon(Ports::IEnemyIcon* icon) override { Take(attentionIcons, icon); }
    void RemoveEnemyActiveSkillIcon(Ports::IEnemyIcon* icon) override { Take(activeSkillIcons, icon); }

private:
    static void Take(std::vector<std::unique_ptr<EnemyIconRecord>>& list, Ports::IEnemyIcon* icon) {
        std::erase_if(list, [icon](const auto& held) { return held.get() == icon; });
    }
};

}  // namespace Ovani::Battle
