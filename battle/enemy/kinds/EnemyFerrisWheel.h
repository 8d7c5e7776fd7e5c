#pragma once
// The ferris wheel: a field gimmick whose gondolas carry the enemies of the next formation
// groups. It turns at an interval to bring the next living rider to the front, at once when the
// front rider dies, and dies with its last rider. The animation component owns the gondolas: it
// lays out the seats, turns the wheel (the turning bone about its local Z) and swings the
// gondolas; each rider stands at its gondola bone.
//
// The interval's turn is the turn player's: the frames of a wait differ from client to client
// (the others start and end each play, and take its hit stops, as the turn player's events reach
// them; every client waits at the barriers as long as the others keep it), so only the turn
// player's copy counts the interval, in its frames of ball play as the other kinds' timed steps
// do, and sends the turn (room event 1084, step 1); every client, the sender too, takes it as the
// event reaches it. Sent in the play, the turn reaches the others before the play's end does;
// sent between plays, it would race the barriers each client passes on its own clock. A turn at once for a dead front rider follows the
// deaths, which reach every client in the turn player's order, so each copy takes it itself.
// A running turn is each client's own animation: the barrier digests show the wheel waiting and
// its riders at the seats the turn ends at.
//
// After a resume the rider list is rebuilt from the restored gondolas, in seat order, so that
// riders who board later take the next free seat and the wheel's death marks every rider.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/field/PooledRef.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyTimer.h"
#include "battle/enemy/WithKindRecord.h"
#include "engine/core/Members.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/EulerParts.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "net/ports/EnemyKindPorts.h"

namespace Engine {
class Renderer;
class Transform;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle {

struct FerrisWheelRideOnData {
    int32_t GroupIndex = -1;
    int32_t RootIndex = -1;
    OVANI_RECORD(FerrisWheelRideOnData, Field("GroupIndex", &FerrisWheelRideOnData::GroupIndex),
                 Field("RootIndex", &FerrisWheelRideOnData::RootIndex));
};

// The wheel's resume record: the interval already run, the seats taken, one entry per gondola
// (-1, -1 for an empty one) and the seat at the front.
struct FerrisWheelInterruptedData : EnemyInterruptedData {
    static constexpr const char* kKindKey = "rideOnDataList";
    float rotationTime = 0.0f;
    int32_t rideCount = 0;
    std::vector<FerrisWheelRideOnData> rideOnDataList;
    int32_t rotationIndex = 0;
    OVANI_RECORD(FerrisWheelInterruptedData, Base<EnemyInterruptedData>(),
                 Field("rotationTime", &FerrisWheelInterruptedData::rotationTime),
                 Field("rideCount", &FerrisWheelInterruptedData::rideCount),
                 Field("rideOnDataList", &FerrisWheelInterruptedData::rideOnDataList),
                 Field("rotationIndex", &FerrisWheelInterruptedData::rotationIndex));
};

// One gondola.
struct Foundation {
    Engine::Ref<Engine::SceneObject> rootBorn, foundationBorn;
    Engine::Ref<Engine::Renderer> meshRenderer;
    // Its rider as seated: a rider given back to its pool may come out as an enemy of elsewhere.
    PooledRef<EnemyBaseController> foundaitonOnEnemy;
    float rotationValue = 0.0f, rotationWeight = 1.0f, rotationTimer = 0.0f, startRotationZ = 0.0f;
    // This frame's swing: whether the gondola shows, its angle and that angle's half.
    bool swings = false;
    float swingZ = 0.0f;
    Engine::EulerHalf swingHalf;
    // This frame's transforms of the swing (nullptr where there is none): the gondola, its
    // parent and the rider, taken for every gondola before any swings.
    Engine::Transform *gondolaNow = nullptr, *armNow = nullptr, *riderNow = nullptr;
    // The rider's lean keeps the halves of its x and y, which come again frame after frame.
    Engine::EulerKeptXY lean;
    // What the lean wrote last. While the rider's local rotation and its parent's rotation are
    // still those, nothing else has turned the rider, and the next lean takes the x and y it
    // leaned by instead of reading them back from the rider's rotation (a read-back costs more
    // than the rest of the lean and gives the same angles but for rounding). Any other write of
    // the rotation (an animation, a death, a reset) makes the next lean read it back.
    struct LeanWritten {
        const Engine::Transform* rider = nullptr;  // nullptr: nothing written since seated
        const Engine::Transform* parent = nullptr;
        Engine::Quaternion local;
        // The inverse of the parent's rotation: a comparison of it is one of the rotation itself
        // (the inverse only flips sign bits), and the lean takes it as it stands.
        Engine::Quaternion unparent;
        Engine::EulerXY leanedBy;  // the x and y `lean` was last given
        bool parentUnrotated = false;  // PoseChain::Unrotated of the parent's rotation, inverted
        // The world position the rider was put at, and the rider's pose watch once the lean was
        // written (0: none to go by). While the watch reads the same, neither the rider's local
        // pose nor any pose above it has changed since: the same position would put back the
        // same local one, and the rotations compared above are still the ones written.
        Engine::Vector3 at;
        uint32_t watch = 0;
    } leanWritten;
};

class EnemyFerrisWheelAnimationController final : public Engine::Component {
public:
    static constexpr float DownRotZ = 90.0f;
    Engine::RecycledFrames::Vector<Foundation> foundationList;  // each wheel built lists its own
    Engine::Ref<Engine::SceneObject> FerrisRootBornObject;
    float rotationTime = 0.5f, overrunRotationRate = 1.1f, shakeFoundationTime = 1.0f, shakeFoundationMaxRotation = 3.0f,
          shakeFoundationAttenuationRate = 0.8f, rotationFerrisWheelShakeRate = 4.0f;
    Engine::Vector3 PositionOffSet{0.0f, 0.0f, 1.0f};
    float rotateNext = 0.0f;
    int32_t enemyCount = 0;
    int32_t CurrentIndex = 0;
    EnemyTimer rotationTimer;
    bool isResetFoundationRotation = false;
    Engine::Vector3 startEulerAngles, overrunEulerAngles, endEulerAngles;

    void InitFoundationAnimation();
    void UpdateFoundation(float deltaTime);
    // The seats whose rider lives, as they stand when taken: a wait step asks three questions
    // of them and takes them once.
    struct LivingSeats {
        static constexpr size_t kSeats = 64;
        uint64_t bits = 0;  // the first kSeats seats, one bit each
        int32_t count = 0;  // all of them
        bool Holds(const EnemyFerrisWheelAnimationController& wheel, int32_t seat) const;
    };
    LivingSeats Living() const;
    bool IsUpdateRotationTimer() const;
    bool IsUpdateRotationTimer(const LivingSeats& living) const;
    int32_t GetNoDeadEnemyCount() const;
    bool CheckFrontEnemyLifeZero() const;
    bool CheckFrontEnemyLifeZero(const LivingSeats& living) const;
    // Lays out n seats; 0 seats show no gondola and turn nothing.
    void SetIronBornCount(int32_t n);
    Engine::Vector3 SetEnemyAndGetFoundationPosition(int32_t index, EnemyBaseController* enemy);
    void InitRotation();
    bool UpdateRotation(float deltaTime);
    void ResetFoundationRotation();
    void ExitRotation();
    // The riders are no longer carried round (their own positions are their seats').
    void ReleaseCarried();
    // The gondola of the first `seats` that holds `enemy` (-1: none).
    int32_t SeatOf(const EnemyBaseController& enemy, int32_t seats) const;
    void SetCurrentIndex(int32_t index);
    std::vector<FerrisWheelRideOnData> GetInterruptedRideOnEnemyData() const;
    Engine::Vector3 RiderPosition(const Foundation& f) const;

private:
    bool RiderAlive(int32_t seat) const;
    // One frame of a gondola's swing to its `swingZ` degrees, carrying its rider.
    void SwingFoundation(Foundation& f);
    void KickFoundation(Foundation& f, float weight, float amplitudeRate);
    bool overrunDone_ = false;
};

class EnemyFerrisWheelController final : public WithKindRecord<EnemyBaseController, FerrisWheelInterruptedData>, public Network::Ports::IStageKindSteps {
public:
    static constexpr int32_t kObjectId = 237;
    static constexpr const char* kTemplateAddress = "enemy/ferriswheel";
    static constexpr const char* kModel = "enm001002901";
    // The gondolas the wheel's model carries.
    static constexpr int32_t kFoundations = 8;
    // The skill whose turn-skill record's Param1 sets the seats.
    static constexpr int32_t RideLimitFerrisWheel = 25;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    const int32_t Anim_appear, Anim_dead;
    Engine::Ref<EnemyFerrisWheelAnimationController> ferrisWheelAnimation;
    OVANI_REFS(EnemyFerrisWheelController, ferrisWheelAnimation)
    std::optional<EnemyTimer> rotationTimer;
    int32_t enemyRideLimit = 0;
    int32_t enemyCount = 0;
    // In recycled storage: a wheel and its riders are made again each wave.
    Engine::RecycledFrames::Vector<PooledRef<EnemyBaseController>> rideOnEnemyList;
    bool isProcessingLoadInterrupted = false;
    // Turns the turn player took while this copy was still turning or not yet waiting: each is
    // taken at the next wait step, in order.
    int32_t pendingTurns = 0;

    EnemyFerrisWheelController();
    // The interval's turn, which the turn player's copy decides when its interval has run out.
    static constexpr int32_t kTurnStep = 1;
    // False (the event is dropped) for another step, a wheel dead or gone on this client, or a
    // turn owed beyond the gondolas.
    bool ApplyStep(int32_t step, const Engine::Vector3& position) override;
    int32_t EnemyRideLimitIdx() const override;
    void Ride(EnemyBaseController& enemy) override;
    void UpdateObject(float deltaTime) override;
    void FillKindRecord(FerrisWheelInterruptedData& record) override;
    void LoadInterruptedData(const std::string& originText) override;
    void SetInterruptedData() override;
    void NotifyFinishedCreateObject() override;
    void Start() override;
    void OnDestroy() override;
    std::string DigestState() const override;
    ObjectState BarrierState() const override;
    // Also while a turn the turn player asked for waits for the one under way (a wheel that has
    // died with its riders turns no more: what it owed is dropped).
    bool IsStillReacting() const override {
        return EnemyBaseController::IsStillReacting() || (pendingTurns > 0 && !IsDown() && !IsLifeZero());
    }

protected:
    void InitAppear() override;
    void InitWait() override;
    void UpdateWait(float deltaTime) override;
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override;
    void InitDead() override;

private:
    void SetParameter();
    float IntervalSeconds() const;
    // Seats a rider in gondola `seat` and moves it there.
    void Seat(int32_t seat, EnemyBaseController& enemy);
    // Its last rider's death takes the wheel at once, inside that death's handling, so that it
    // goes at the same point of the battle on every client (a remote rider's death is handled
    // after this copy's frame update, and the turn player's next event may follow it at once).
    void OnEnemyKilled(const EnemyBaseController& enemy);
    // Dies with its riders (marked life-zero) once none of them lives: true when it went.
    bool DieWithRiders();
    bool DieWithRiders(int32_t livingRiders);
    void UnhookKills();
    EnemyManager* killsHooked_ = nullptr;
    bool appeared_ = false;
};

}  // namespace Ovani::Battle
