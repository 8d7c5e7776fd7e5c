#pragma once
// The golem boss: its hands circle it on the ground plane, the orbit angle turning at a constant
// rate and the radius swelling and shrinking between two bounds (a triangle wave). The orbit runs
// on each client's own frames of play; whenever it stops for a hold and whenever it turns again
// (once at its start too) the turn player broadcasts its phases (room event 1076), and every
// client, the sender included, takes them: held, it stands there; turning, it restarts its clock
// from them, so that all run the same orbit from there.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/WithKindRecord.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "net/ports/EnemyPorts.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle {

class EnemyGolemHandController;

// The orbit's arithmetic, apart from the boss so that it can be checked on its own.
namespace GolemOrbit {
// The phase (0..1) `elapsed` seconds after `start` on a cycle of `period` seconds. A period of 0
// or below (or not a number) has no cycle: the phase stays where it started.
float Phase(float start, double elapsed, float period);
// The triangle wave of the radius: min at phase 0 and 1, max at 0.5.
float Radius(float radRate, float radiusMin, float radiusMax);
// The angle in degrees (0..360) of slot `k` of `handCount` at orbit phase `rotRate`.
float SlotAngle(float rotRate, int32_t k, int32_t handCount);
// The yaw in degrees (0..360) of a hand at angle `angle`; a left hand faces 180° further.
float HandYaw(float angle, bool isLeft);
}  // namespace GolemOrbit

// The hands' places as last worked out, by slot, and the orbit they were worked out on: a place
// follows from the orbit's phase, the hand count, the radius, where the boss stands and the
// hand's side alone, so while the orbit holds still and its boss stands each slot's place is the
// one kept, without its angle, sine, cosine and yaw again.
class GolemHandPlaces {
public:
    struct Place {
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        bool isLeft = false;
        uint64_t orbit = 0;  // the orbit it was worked out on (0: none)
    };
    // Whether the orbit is, bit for bit, the one the places were last worked out on; if not, the
    // kept ones are let go.
    bool Again(float rotRate, int32_t handCount, float radius, const Engine::Vector3& at);
    // The slot's kept place on this orbit for a hand of that side, or null.
    const Place* Kept(int32_t slot, bool isLeft) const;
    const Place& Keep(int32_t slot, bool isLeft, const Engine::Vector3& position, const Engine::Quaternion& rotation);

private:
    uint32_t rotRate_ = 0, radius_ = 0, x_ = 0, z_ = 0;
    int32_t handCount_ = 0;
    uint64_t orbit_ = 0;
    Engine::RecycledFrames::Vector<Place> places_;  // recycled: a boss is made each battle
};

// The golem's resume record: the orbit's phases (0..1) where the battle was saved, so that the
// hands go on from where they stood rather than from the orbit's start.
struct GolemBossInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "golemRadRate";
    float golemRadRate = 0.0f;
    float golemRotRate = 0.0f;
    OVANI_RECORD(GolemBossInterruptedData, Base<EnemyInterruptedData>(), Field("golemRadRate", &GolemBossInterruptedData::golemRadRate),
                 Field("golemRotRate", &GolemBossInterruptedData::golemRotRate));
};

class EnemyGolemBossController final : public WithKindRecord<EnemyBaseController, GolemBossInterruptedData>, public virtual Network::Ports::IEnemyGolemBoss {
public:
    static constexpr int32_t kObjectId = 218;
    static constexpr const char* kTemplateAddress = "enemy/golemboss";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    EnemyGolemBossController();

    // ----- the orbit (set from the parameter row by SetParameter)
    float radiusAroundTime = 0.0f;
    float rotateRadiusMin = 0.0f, rotateRadiusMax = 0.0f;
    float rotationAroundTime = 0.0f;
    int32_t handCount = 0;
    bool isPrevUpdate = false;
    // Seconds of the battle's own frames the orbit has turned since its phases were last set
    // (by a 1076, or on turning again after a hold): every client steps the same frames, so the
    // same phases put the hands in the same places, however the clients' clocks stand.
    double orbitElapsed = 0.0;
    float radRate = 0.0f, rotRate = 0.0f;
    float prevRadRate = 0.0f, prevRotRate = 0.0f;
    // How many 1076 it took and what the last brought.
    int32_t rotateParametersReceived = 0;
    float lastReceivedRadRate = 0.0f, lastReceivedRotRate = 0.0f;

    void SetParameter();
    void AddHandCount() { ++handCount; }
    // The count as the hands it holds (each hand once, however it came on or was restored).
    void RecountHands();
    // Room event 1076, on every client: the orbit restarts from these phases now.
    void RaiseRotateParameter(float prevRadRate, float prevRotRate) override;
    // The revival turn skill: every hand below 1 life is summoned again; with none, the turn
    // skill ends at once.
    void ReviveAllGolemHand();
    // One late update's orbit: the phases `deltaTime` of battle time on (frozen while paused) and
    // the hands placed.
    void RotationChildHand(float deltaTime);

    int32_t GetWaitAnimeNameHash(int32_t) const override { return anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return anim_dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return anim_dead_finish; }

    void AddChild(ObjectBaseController* child) override;
    void NotifyFinishedCreateObject() override;
    void LateUpdateObject(float deltaTime) override;
    void FillKindRecord(GolemBossInterruptedData& record) override;
    void SetInterruptedData() override;
    std::string DigestState() const override;

    const int32_t anim_appear, anim_damage, anim_dead, anim_dead_finish, anim_move, anim_skill, anim_wait, anim_attack,
        anim_attack02;

protected:
    void Initialize() override;
    void Start() override;
    void InitAppear() override;
    void InitMove() override;
    void InitWait() override;
    void InitDamage() override;
    void InitTurnAttack() override;
    void InitDead() override;

private:
    bool isParameterSet_ = false;
    GolemHandPlaces handPlaces_;
    void SendRotateParameter();
};

}  // namespace Ovani::Battle
