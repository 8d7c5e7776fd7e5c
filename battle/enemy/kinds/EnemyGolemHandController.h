#pragma once
// A golem hand: a child of the golem boss that its boss places on the orbit. A hand that loses
// all its life does not die: it sinks (its dead clip, then zero scale) and waits in its slot,
// still moving along the orbit, until the boss's revival skill summons it again.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/field/InterruptedRecordsJson.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle {

class EnemyGolemBossController;

// A hand's resume record: its slot and what its Event state was doing.
struct GolemHandInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "handIndex";
    int32_t handIndex = 0;
    int32_t eventState = 0;
    OVANI_RECORD(GolemHandInterruptedData, Base<EnemyInterruptedData>(), Field("handIndex", &GolemHandInterruptedData::handIndex),
                 Field("eventState", &GolemHandInterruptedData::eventState));
};

// Its place follows the boss's real-time orbit, which each client runs on its own clock.
class EnemyGolemHandController final : public WithKindRecord<EnemyBaseController, GolemHandInterruptedData> {
public:
    static constexpr int32_t kRightObjectId = 219;
    static constexpr int32_t kLeftObjectId = 220;
    static constexpr const char* kRightTemplateAddress = "enemy/golemrighthand";
    static constexpr const char* kLeftTemplateAddress = "enemy/golemlefthand";
    static Engine::SceneObject* BuildRightTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildLeftTemplate(Engine::Scene& scene);

    enum class EventState : int32_t { None = 0, SummonWait = 1, SummonAction = 2 };

    EnemyGolemHandController();

    // Each client has it elsewhere on the orbit at a barrier: the digests compare no place of it.
    Engine::Vector3 BarrierPosition() const override { return Engine::Vector3(); }

    EventState eventState = EventState::None;
    int32_t childIndex = 0;
    int32_t HandIndex() const { return childIndex; }
    void SetIndex(int32_t index) { childIndex = index; }
    bool IsLeft() const { return objectID == static_cast<ObjectID>(kLeftObjectId); }
    // Sunk: waiting at zero scale for its revival.
    bool IsSunk() const { return IsState(ObjectState::Event) && eventState == EventState::SummonWait && isSunk_; }

    // The clips of its side.
    int32_t Anim_appear() const { return IsLeft() ? anim_appear_left : anim_appear_right; }
    int32_t Anim_damage() const { return IsLeft() ? anim_damage_left : anim_damage_right; }
    int32_t Anim_dead() const { return IsLeft() ? anim_dead_left : anim_dead_right; }
    int32_t Anim_wait() const { return IsLeft() ? anim_wait_left : anim_wait_right; }
    int32_t GetWaitAnimeNameHash(int32_t) const override { return Anim_wait(); }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return Anim_damage(); }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return Anim_dead(); }

    // False while it has life left; else it is summoned again and true.
    bool Revive();
    void Event(EventState state);
    using EnemyBaseController::Event;
    void RemoveHand() { Disappear(false); }

    // A hand at no life sinks instead of dying.
    void Dead(int32_t damage, const Engine::Vector3& force) override;
    // Its appearance runs on each client's clock from its creation event (the turn player's
    // first): the barriers compare it once it stands.
    bool IsComparedAtBarriers() const override { return !IsState(ObjectState::Appear); }
    std::string DigestState() const override;

    void FillKindRecord(GolemHandInterruptedData& record) override;
    void SetInterruptedData() override;
    void ChangeInterruptedObjectState() override;

    static const int32_t anim_appear_right, anim_damage_right, anim_dead_right, anim_wait_right;
    static const int32_t anim_appear_left, anim_damage_left, anim_dead_left, anim_wait_left;

protected:
    void InitAppear() override;
    void InitWait() override;
    void InitDamage() override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override {}

private:
    EnemyGolemBossController* Boss() const;
    void SetHandFlags();
    void SetScale(float s);
    bool isSunk_ = false;
};

}  // namespace Ovani::Battle
