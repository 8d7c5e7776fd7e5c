#pragma once
// The battle screen's enemy gauges and countdown numbers until the battle screen is built: each
// life gauge keeps its position, life and visibility; each countdown group keeps its numbers with
// their active flag and value, which the enemies' countdown step reads back. The battle UI
// recorder carries both.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/ports/LifeGaugePorts.h"
#include "battle/ports/TurnAttackNumberPorts.h"
#include "battle/standin/SpareRecords.h"

namespace Ovani::Battle {

class TurnAttackNumberGroupRecord final : public BattlePorts::ITurnAttackNumberGroup {
public:
    struct Number {
        uint32_t infoId = 0;
        int32_t value = 0;
        bool active = true;
        int fadeOuts = 0;
    };
    // Room for an enemy's few countdowns, made with the record.
    TurnAttackNumberGroupRecord() { items.reserve(4); }
    std::vector<Number> items;
    Engine::Vector3 position;
    bool visible = true;

    void AddItem(uint32_t infoId, int32_t number) override { items.push_back({infoId, number, true, 0}); }
    void UpdatePosition(const Engine::Vector3& worldPosition) override { position = worldPosition; }
    size_t Count() const override { return items.size(); }
    bool IsActive(size_t index) const override { return index < items.size() && items[index].active; }
    void Active(size_t index) override {
        if (index < items.size()) items[index].active = true;
    }
    void InActive(size_t index) override {
        if (index < items.size()) items[index].active = false;
    }
    void UpdateText(size_t index, int32_t number) override {
        if (index < items.size()) items[index].value = number;
    }
    void PlayFadeOut(size_t index) override {
        if (index < items.size()) ++items[index].fadeOuts;
    }
    void SetVisible(bool isVisible) override { visible = isVisible; }
    // As made, the numbers' room kept.
    void Reset() {
        items.clear();
        position = {};
        visible = true;
    }
};

class TurnAttackNumbersRecorder : public BattlePorts::ITurnAttackNumbers {
public:
    TurnAttackNumbersRecorder() { numberGroups.reserve(kSpareRecordRoom); }
    // The groups handed out and not yet given back, in the order made.
    std::vector<std::unique_ptr<TurnAttackNumberGroupRecord>> numberGroups;
    BattlePorts::ITurnAttackNumberGroup* EntryTurnAttackGroup(const Engine::Vector3& worldPosition) override;
    void RemoveTurnAttack(BattlePorts::ITurnAttackNumberGroup* group) override;

private:
    SpareRecords<TurnAttackNumberGroupRecord> spare_{kSpareRecordRoom};
};

// A rate marker as drawn on a gauge: where it sits (percent), whether it shows, and whether its
// last change was animated.
struct GaugeMarkerRecord {
    int32_t rate = 0;
    bool visible = true, animated = false;
};

// Markers by the numbers handed out for them: a number not handed out changes nothing.
struct GaugeMarkerRecords {
    std::vector<GaugeMarkerRecord> items;
    int32_t Add(int32_t rate) {
        items.push_back({rate, true, false});
        return static_cast<int32_t>(items.size()) - 1;
    }
    void SetVisible(int32_t marker, bool isVisible, bool isAnimation) {
        if (marker < 0 || static_cast<size_t>(marker) >= items.size()) return;
        items[static_cast<size_t>(marker)].visible = isVisible;
        items[static_cast<size_t>(marker)].animated = isAnimation;
    }
};

class LifeGaugeRecord final : public Ports::ILifeGaugeItem {
public:
    Engine::Vector3 position;
    int32_t life = 0, maxLife = 0;
    bool visible = true, deathIcon = false;
    GaugeMarkerRecords markers;
    void SetPosition(const Engine::Vector3& worldPosition) override { position = worldPosition; }
    void SetVisibleDeathIcon(bool isVisible) override { deathIcon = isVisible; }
    int32_t CreateGaugeMarker(int32_t rate) override { return markers.Add(rate); }
    void SetGaugeMarkerVisible(int32_t marker, bool isVisible, bool isAnimation) override {
        markers.SetVisible(marker, isVisible, isAnimation);
    }
    void SetLife(int32_t value) override {
        life = value;
        visible = true;
    }
    void SetVisible(bool isVisible) override { visible = isVisible; }
    bool IsVisible() const { return visible; }
    void Reset() { *this = LifeGaugeRecord(); }
};

class LifeGaugesRecorder : public Ports::ILifeGauges {
public:
    LifeGaugesRecorder() { lifeGauges.reserve(kSpareRecordRoom); }
    std::vector<std::unique_ptr<LifeGaugeRecord>> lifeGauges;
    int32_t bossGaugeDamage = 0, bossGaugeHeal = 0;
    Ports::ILifeGaugeItem* AddLifeGauge(const Engine::Vector3& worldPosition, int32_t life, int32_t maxLife,
                                        EnemyHpGaugeSize size) override;
    void RemoveLifeGauge(Ports::ILifeGaugeItem* item) override;
    void AddDamageLifeTargetLifeGauge(int32_t damage) override { bossGaugeDamage += damage; }
    void AddHealLifeTargetLifeGauge(int32_t heal) override { bossGaugeHeal += heal; }

private:
    SpareRecords<LifeGaugeRecord> spare_{kSpareRecordRoom};
};

}  // namespace Ovani::Battle
