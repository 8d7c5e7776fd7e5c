/*
 * Splits the sway between a plain calculator, SwayControl, and the component that owns one by
 * value, RandomSway. The component carries the settings; the calculator takes values as arguments
 * and keeps its own fields for pose, amplitudes, speeds and wave types. It holds no link back to
 * the component, so a setting changed there reaches it only when handed over again. Start enters
 * through Init, and the helpers that concern replicas are declared on the component, not on the
 * calculator.
 */
#pragma once
// Makes an object drift, turn and pulse around its start pose, each channel on each axis along a
// periodic wave of base plus random amplitude and speed. It can replicate its object into a
// swaying cloud, follow a target, destroy itself after a delay and once switch to random quick
// values.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Ovani {

// Position, rotation and scale each have their own field of this type, so one object can mix
// waves, such as Sin for position and Saw for scale.
enum class MoveType : int { Sin = 0, Circle = 1, Constant = 2, Triangular = 3, Saw = 4, Infinity = 5 };
enum class AutoReplicate : int { Disable = 0, Enable = 1 };
// These are plain numbers, not bit flags, so compare combinations by name. Pos | Rot would give 1
// | 2 = 3, which is Scl, while PosRot is 4.
enum class QuickVal : int { Disable = 0, Pos = 1, Rot = 2, Scl = 3, PosRot = 4, PosScl = 5, RotScl = 6, All = 7 };
enum class QuickValFixScl : int { Disable = 0, Enable = 1 };
enum class RangeType : int { Square = 0, Cylinderical = 1, Spiral = 2, Spherical = 3 };
enum class RangeAxis : int { X = 0, Y = 1, Z = 2 };
enum class FollowTarget : int { Disable = 0, Enable = 1 };
enum class FollowDirection : int { Forward = 0, Right = 1, Left = 2, Back = 3, Up = 4, Down = 5 };
enum class MoveOn : int { Forward = 0, Toward = 1 };


class SwayControl {
public:
    SwayControl() = default;

    Engine::Vector3 DefPos;
    // Set to identity outright, so a control that has not been started still holds a valid
    // rotation. Rotation below does the same.
    Engine::Quaternion DefRot = Engine::Quaternion::identity();
    Engine::Vector3 DefScl;
    Engine::Vector3 Position;
    Engine::Quaternion Rotation = Engine::Quaternion::identity();
    Engine::Vector3 Scale;
    Engine::Vector3 BasePosSpeed, BaseRotSpeed, BaseSclSpeed, BasePos, BaseRot, BaseScl;
    Engine::Vector3 RndPos, RndRot, RndScl, RndSpeed;
    Engine::Vector3 PosCoeff, RotCoeff, SclCoeff;
    float SclCorrection = 1;
    Engine::Vector2 SpeedCoeff;
    int RandomSeed = 0;
    MoveType TypePos = MoveType::Sin, TypeRot = MoveType::Sin, TypeScl = MoveType::Sin;

    // Takes the three base values first and the three speeds after them, whereas SetQuickValue has
    // position and rotation with their speeds before it comes to scale. They are all Vector3, so
    // the compiler accepts swapped arguments silently; check the order at each call.
    void InputValue(const Engine::Vector3& basePos, const Engine::Vector3& baseRot, const Engine::Vector3& baseScl,
                    const Engine::Vector3& basePosSpeed, const Engine::Vector3& baseRotSpeed,
                    const Engine::Vector3& baseSclSpeed, float sclCorrect, MoveType pos, MoveType rot, MoveType scl);
    void StartSway();
    void CreateSwayPos();
    void CreateSwayRot();
    void CreateSwayScl(QuickValFixScl fix);
    // Being const, it hands its result back only as the return value, which the caller has to
    // store.
    Engine::Vector3 MoveSway(const Engine::Vector3& c, const Engine::Vector3& s, MoveType type, QuickValFixScl fix) const;

    // Waves over the game time.
    static float CurveSin(float speed);
    static float CurveCos(float speed, float factor);
    static float CurveConstant(float speed);
    static float CurveSaw(float speed);
    static float CurveTriangular(float speed);
    static float TSpeed(float speed);

    // Both random helpers are const, so a draw cannot advance RandomSeed or store its result in
    // the control.
    float CreateRndVal(float halfRange) const;
    Engine::Vector3 CreateSpeedRandom(const Engine::Vector2& range) const;
    // The base, speed and correction arguments are non-const references, so the call can overwrite
    // the caller's own variables. Pass copies if the configured settings must survive.
    void SetQuickValue(float rndMax, Engine::Vector3& basePos, Engine::Vector3& baseRot, Engine::Vector3& basePosSpeed,
                       Engine::Vector3& baseRotSpeed, Engine::Vector3& baseScl, Engine::Vector3& baseSclSpeed,
                       float& sclCorrect, QuickVal quick, QuickValFixScl fix);

private:
    bool warnedSclCorrection_ = false;
};

class RandomSway : public Engine::Component {
public:
    // Obj can outlast the object it refers to, so fetch it and check for null before use.
    struct ReplicateObject {
        ReplicateObject(Engine::SceneObject* obj, int index);
        Engine::Ref<Engine::SceneObject> Obj;
        int Index = 0;
    };

    int randomSeed = 0;
    Engine::Vector3 posRnd, rotRnd, sclRnd;
    Engine::Vector2 speedRnd;
    Engine::Vector3 basePosSpeed, baseRotSpeed, baseSclSpeed;
    Engine::Vector3 basePos, baseRot, baseScl;
    float sclCorrect = 1;
    MoveType moveTypePos = MoveType::Sin, moveTypeRot = MoveType::Sin, moveTypeScl = MoveType::Sin;
    AutoReplicate autoReplicate = AutoReplicate::Disable;
    QuickVal quickVal = QuickVal::Disable;
    QuickValFixScl qValFixScl = QuickValFixScl::Disable;
    RangeType rangeType = RangeType::Square;
    RangeAxis rangeAxis = RangeAxis::Y;
    int replicate = 0;
    float replicateRange = 0;
    Engine::Vector3 cylindericalRange;
    Engine::Vector3 spiralRange;
    float autoRandomTime = 0;
    float deathTime = 0;
    FollowTarget followTarget = FollowTarget::Disable;
    Engine::Ref<Engine::SceneObject> TargetObject;
    float followSpeedCoeff = 0, followMinSpeed = 0;
    FollowDirection followDirection = FollowDirection::Forward;
    MoveOn moveOn = MoveOn::Forward;
    Engine::Vector3 startCoordinate, endCoordinate, coordinateSplit;

    std::vector<Engine::Vector3> Coordinate;
    int index = 0;
    SwayControl swayObj;
    std::vector<ReplicateObject> SwayList;

    void Start() override { Init(); }
    void Update() override;
    void Init();
    void Die();
    void SetTempVal();
    void Replicate();
    void SplitCoordinate();
    void CylindericalRange();
    void SpiralRange();
    void SphericalRange();

    static Engine::Quaternion MvDirection(const Engine::Vector3& a, const Engine::Vector3& b, FollowDirection d);
    static Engine::Vector3 AllowDirection(FollowDirection d);

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;
    // Lists TargetObject, the one scene reference declared as a direct field. The references in
    // SwayList sit inside its entries and are not named here.
    OVANI_REFS(RandomSway, TargetObject)

private:
    void AddReplica(const Engine::Vector3& position, int i);
};

}  // namespace Ovani
