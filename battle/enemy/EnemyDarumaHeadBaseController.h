#pragma once
// EnemyDarumaHeadBaseController: the head of a stacked enemy, standing on a column of bodies that
// are its children. Only the lowest body is hittable; when it dies the column and the head drop
// one place, and with no body left the head lands and is hittable itself. A restack lifts the
// head and the bodies and new bodies come underneath, up to the number the stack was built with.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "engine/core/RecycledFrames.h"

namespace Ovani::Battle {

// How a body of the stack was made, to make it again on a restack.
struct DarumaBodyCreateParam {
    int32_t objectId = 0;
    EnemyChildCreateParam childParameter;
    OVANI_RECORD(DarumaBodyCreateParam, Field("objectId", &DarumaBodyCreateParam::objectId),
                 Field("childParameter", &DarumaBodyCreateParam::childParameter));
};

struct DarumaHeadBaseInterruptedData : CountDownExecActiveSkillEnemyInterruptedData {
    static constexpr const char* kKindKey = "childParamData";
    float groundHeight = 0.0f;
    std::vector<DarumaBodyCreateParam> childParamData;
    OVANI_RECORD(DarumaHeadBaseInterruptedData, Base<CountDownExecActiveSkillEnemyInterruptedData>(),
                 Field("groundHeight", &DarumaHeadBaseInterruptedData::groundHeight),
                 Field("childParamData", &DarumaHeadBaseInterruptedData::childParamData));
};

class EnemyDarumaHeadBaseController : public WithKindRecord<EnemyExecCountDownActiveSkillBaseController, DarumaHeadBaseInterruptedData> {
public:
    // At most as many bodies as a creation record carries.
    static constexpr size_t kMaxBodies = 64;

    int32_t reappearCount = 0;
    int32_t reappearCompletedCount = 0;
    float InvincibleTime = 0.2f;
    // In recycled storage: a stack records its bodies in a played frame, and is made each wave.
    Engine::RecycledFrames::Vector<DarumaBodyCreateParam> childParamData;
    Engine::Vector3 entryChildNextPosition;

    // The bodies in child order (top first once sorted), enemies only.
    Engine::RecycledFrames::Vector<EnemyBaseController*> Bodies() const;
    // The same bodies into `out` (cleared first).
    void Bodies(Engine::RecycledFrames::Vector<EnemyBaseController*>& out) const;
    // Starts a restack of up to `count` bodies (never beyond the stack's size).
    void SetReappear(int32_t count);
    void RemoveBody(EnemyBaseController& enemy);
    // The stack's reaction to a body's death: everything above it drops one place.
    void HitReaction(EnemyBaseController* enemy);
    void UpdateLifeGaugeVisible();
    static bool CompareChildObject(const ObjectBaseController* x, const ObjectBaseController* y);
    void SortBodies();
    virtual void PlayWaitMotion() {}
    // The bodies the stack stands on now, as the rows a restack makes them again from (once).
    void RecordStack();
    // A restack's lift: every body rises by the restack's steps on every client (the room's
    // reappear event, raised by the turn player's client), and the new bodies come under the
    // last one. The bodies lifted, in order;
    // a child that is not an enemy is skipped with a warning.
    std::vector<EnemyBaseController*> LiftBodiesForRestack();

    void Reappear() override;
    bool CheckExitReappear() const override;
    void OnTurnAttack(int32_t index, bool isDeckHPAttack, bool isStrongAttack, bool isTurnAttackChenge) override;
    void UpdateObject(float deltaTime) override;
    void FillKindRecord(DarumaHeadBaseInterruptedData& record) override;
    bool KeepsKindRecord(DarumaHeadBaseInterruptedData& record) override;
    void SetInterruptedData() override;
    void NotifyFinishedEnemyPositionManagerAdd() override;
    std::string DigestState() const override;

protected:
    // Handed out again by the pool: no stack record or restack of its last life.
    void Initialize() override;
    void UpdateWait(float deltaTime) override;
    void ExitAppear() override;
    void InitReappear() override;
    void ExitReappear() override;

private:
    // The per-frame passes' body list, moved out while in use (a pass reached again meanwhile
    // makes its own) and back after, so that a frame reuses its storage.
    Engine::RecycledFrames::Vector<EnemyBaseController*> bodiesScratch_;
};

}  // namespace Ovani::Battle
