/*
 * Declares the interval-driven stamper and the record that lets it resume in the middle of a
 * stamp. WithKindRecord joins the two: the controller fills the record from its timers and step,
 * and reads it back through kindRecord, which may be empty.
 */
#pragma once
// The stamper: stamps at an interval drawn at its appearance between Param5 and Param6
// thousandths of a second. A hit during a stamp returns it to the stamp, never to waiting.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/WithKindRecord.h"
#include "battle/enemy/kinds/EnemyStamperBase.h"

namespace Ovani::Battle {

struct StamperInterruptedData : EnemyInterruptedData {
    // Spelled like one of the Field names below; keep the two the same when renaming.
    static constexpr const char* kKindKey = "stampIntervalTime";
    // Holds x, y, z; the restore ignores it unless it has exactly three entries.
    std::vector<float> originalPosition{0, 0, 0};
    float originalHeight = 0.0f;
    float stampIntervalTime = 0.0f, stampIntervalTimer = 0.0f;
    // A StampState as a number, so reordering that enum changes what saved records mean.
    int32_t stampState = 0;
    bool isStampTimeController = false;
    // Meaningful only when isStampTimeController is set; otherwise both stay 0.
    float stampTime = 0.0f, stampTimer = 0.0f;
    OVANI_RECORD(StamperInterruptedData, Base<EnemyInterruptedData>(),
                 Field("originalPosition", &StamperInterruptedData::originalPosition),
                 Field("originalHeight", &StamperInterruptedData::originalHeight),
                 Field("stampIntervalTime", &StamperInterruptedData::stampIntervalTime),
                 Field("stampIntervalTimer", &StamperInterruptedData::stampIntervalTimer),
                 Field("stampState", &StamperInterruptedData::stampState),
                 Field("isStampTimeController", &StamperInterruptedData::isStampTimeController),
                 Field("stampTime", &StamperInterruptedData::stampTime), Field("stampTimer", &StamperInterruptedData::stampTimer));
};

class EnemyStamperController final : public WithKindRecord<EnemyStamperBase, StamperInterruptedData> {
public:
    static constexpr int32_t kObjectId = 116;
    static constexpr const char* kTemplateAddress = "enemy/stamper";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    // Seconds. The 5 s hold until the appearance draws a value or a record replaces it; each later
    // round reuses the same value.
    float StampInterval = 5.0f;
    EnemyTimer stampIntervalTimeController;

    void Wait() override;
    void Move() override;
    void FillKindRecord(StamperInterruptedData& record) override;
    void SetInterruptedData() override;
    void ChangeInterruptedObjectState() override;

protected:
    // Holds every step during a special shot performance, and the stay on the ground in two
    // further cases.
    bool HoldsStep() const override;
    void InitAppear() override;
    void UpdateWait(float deltaTime) override;
    void UpdateMove(float deltaTime) override;

private:
    void UpdateStampIntervalTimer(float deltaTime);
};

}  // namespace Ovani::Battle
