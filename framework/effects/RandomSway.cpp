/*
 * Sways an object around its rest pose with periodic curves, optionally lets it chase a target,
 * and scatters copies of it over a grid, cube, ring, spiral or sphere. Init records the rest pose,
 * draws the random offsets and only then replicates, because the placements read both. From then
 * on Update hands the current settings to SwayControl, which works out the offsets that Update
 * puts on the transform. The curves read the game clock directly, so no phase is stored and
 * objects with equal values move in step.
 */
#include "framework/effects/RandomSway.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Mathf.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "framework/effects/EffectRandom.h"

namespace Ovani {

using Engine::Quaternion;
using Engine::Vector3;

namespace {
float GameTime() { return Engine::Time::time(); }
// The remainder of x divided by 1, with the sign of x.
float Frac(float x) { return std::fmod(x, 1.0f); }
constexpr float kTwoPi = Engine::Mathf::PI * 2.0f;
// Ring sampling gives up after this many misses: a ring the square cannot reach would otherwise
// hang the game.
constexpr int kMaxRingAttempts = 10000;
}  // namespace

// ---- SwayControl ----

float SwayControl::CurveSin(float s) { return std::sin(GameTime() * s); }
float SwayControl::CurveCos(float s, float k) { return std::cos(GameTime() * s * k); }
// The threshold is 0.5, not 0: the sine reaches it from 30 to 150 degrees, so the value is 1 for a
// third of the cycle and -1 for the rest.
float SwayControl::CurveConstant(float s) { return std::sin(GameTime() * s) < 0.5f ? -1.0f : 1.0f; }
float SwayControl::CurveSaw(float s) { return 2.0f * Frac(GameTime() * s) - 1.0f; }
float SwayControl::CurveTriangular(float s) {
    // For a positive s the value falls from 1 to 0 in the first half of the cycle and climbs back
    // in the second: f 0.25 and f 0.75 both give 0.5. It does not go below 0, so the sway stays on
    // one side.
    const float f = Frac(GameTime() * s);
    return std::sin(kTwoPi * GameTime() * s) >= 0.0f ? 1.0f - 2.0f * f : 2.0f * f - 1.0f;
}
float SwayControl::TSpeed(float s) { return GameTime() * s; }

// c holds the amplitudes and s the speeds per axis. With fix enabled the curve of s.x drives the
// three axes together, which keeps a scale in proportion; Infinity ignores fix.
Vector3 SwayControl::MoveSway(const Vector3& c, const Vector3& s, MoveType type, QuickValFixScl fix) const {
    const bool uniform = fix == QuickValFixScl::Enable;
    switch (type) {
        case MoveType::Sin:
            return uniform ? c * CurveSin(s.x) : Vector3(c.x * CurveSin(s.x), c.y * CurveSin(s.y), c.z * CurveSin(s.z));
        // Without fix, x and y share s.x as sine and cosine and so trace an ellipse; s.y has no
        // effect.
        case MoveType::Circle:
            return uniform ? c * CurveSin(s.x)
                           : Vector3(c.x * CurveSin(s.x), c.y * CurveCos(s.x, 1.0f), c.z * CurveSin(s.z));
        case MoveType::Constant:
            return uniform ? c * CurveConstant(s.x)
                           : Vector3(c.x * CurveConstant(s.x), c.y * CurveConstant(s.y), c.z * CurveConstant(s.z));
        case MoveType::Triangular:
            return uniform ? c * CurveTriangular(s.x)
                           : Vector3(c.x * CurveTriangular(s.x), c.y * CurveTriangular(s.y), c.z * CurveTriangular(s.z));
        case MoveType::Saw:
            return uniform ? c * CurveSaw(s.x) : Vector3(c.x * CurveSaw(s.x), c.y * CurveSaw(s.y), c.z * CurveSaw(s.z));
        case MoveType::Infinity:
            return Vector3(c.x * CurveSin(s.x), c.y * CurveCos(s.y, 2.0f), c.z * CurveSin(s.z));
    }
    return Vector3::zero();
}

// A seeded sway draws the same values every time it starts, without moving the sequence the
// other effects draw from.
float SwayControl::CreateRndVal(float a) const {
    return EffectRandom::Seeded(RandomSeed, [a](Engine::Random& random) { return random.Range(-a, a); });
}

Vector3 SwayControl::CreateSpeedRandom(const Engine::Vector2& p) const {
    return EffectRandom::Seeded(RandomSeed, [&p](Engine::Random& random) {
        const float x = random.Range(p.x, p.y);
        const float y = random.Range(p.x, p.y);
        const float z = random.Range(p.x, p.y);
        return Vector3(x, y, z);
    });
}

// The drawn values stay fixed afterwards and are added to the base values at each step. The
// coefficients and RandomSeed must be set first.
void SwayControl::StartSway() {
    RndPos = Vector3(CreateRndVal(PosCoeff.x), CreateRndVal(PosCoeff.y), CreateRndVal(PosCoeff.z));
    RndRot = Vector3(CreateRndVal(RotCoeff.x), CreateRndVal(RotCoeff.y), CreateRndVal(RotCoeff.z));
    RndScl = Vector3(CreateRndVal(SclCoeff.x), CreateRndVal(SclCoeff.y), CreateRndVal(SclCoeff.z));
    RndSpeed = CreateSpeedRandom(SpeedCoeff);
}

// Update calls this before each step, so a setting changed at run time takes effect at the next
// one.
void SwayControl::InputValue(const Vector3& bp, const Vector3& br, const Vector3& bs, const Vector3& bps,
                             const Vector3& brs, const Vector3& bss, float sc, MoveType pos, MoveType rot,
                             MoveType scl) {
    BasePos = bp, BaseRot = br, BaseScl = bs;
    BasePosSpeed = bps, BaseRotSpeed = brs, BaseSclSpeed = bss;
    SclCorrection = sc;
    TypePos = pos, TypeRot = rot, TypeScl = scl;
}

void SwayControl::CreateSwayPos() {
    Position = MoveSway(BasePos + RndPos, BasePosSpeed + RndSpeed, TypePos, QuickValFixScl::Disable);
}

void SwayControl::CreateSwayRot() {
    Rotation = Quaternion::Euler(MoveSway(BaseRot + RndRot, BaseRotSpeed + RndSpeed, TypeRot, QuickValFixScl::Disable));
}

void SwayControl::CreateSwayScl(QuickValFixScl fix) {
    if (SclCorrection == 0.0f) {
        // A divisor of zero would blow the scale up to infinity: the scale rests instead.
        if (!warnedSclCorrection_)
            Engine::Debug::LogWarning("RandomSway: sclCorrect must not be 0; the scale does not sway.");
        warnedSclCorrection_ = true;
        Scale = Vector3::zero();
        return;
    }
    // The result is an offset to the rest scale, not a factor: a sum of 1 with a correction of 5
    // and the sine curve gives -0.2 to 0.2.
    Scale = MoveSway(BaseScl + RndScl, BaseSclSpeed + RndSpeed, TypeScl, fix) / SclCorrection;
}

// Draws new base values and speeds from 0 to rndMax, the angles 30 times as large. The next
// InputValue overwrites the fields set here; what lasts is copied out through the references, for
// the groups that quick names. The other groups are drawn as well, so the choice of quick does not
// shift the random sequence.
void SwayControl::SetQuickValue(float rndMax, Vector3& basePos, Vector3& baseRot, Vector3& basePosSpeed,
                                Vector3& baseRotSpeed, Vector3& baseScl, Vector3& baseSclSpeed, float& sclCorrect,
                                QuickVal quick, QuickValFixScl fix) {
    auto draw = [&] { return EffectRandom::Range(0.0f, rndMax); };
    auto draw3 = [&] {
        const float x = draw();
        const float y = draw();
        const float z = draw();
        return Vector3(x, y, z);
    };
    BasePos = draw3();
    BaseRot = draw3() * 30.0f;
    const float s = draw();
    if (fix == QuickValFixScl::Enable) {
        BaseScl = Vector3(s, s, s);
    } else {
        const float y = draw();
        const float z = draw();
        BaseScl = Vector3(s, y, z);
    }
    BasePosSpeed = draw3();
    BaseRotSpeed = draw3();
    BaseSclSpeed = draw3();
    const bool pos = quick == QuickVal::Pos || quick == QuickVal::PosRot || quick == QuickVal::PosScl || quick == QuickVal::All;
    const bool rot = quick == QuickVal::Rot || quick == QuickVal::PosRot || quick == QuickVal::RotScl || quick == QuickVal::All;
    const bool scl = quick == QuickVal::Scl || quick == QuickVal::PosScl || quick == QuickVal::RotScl || quick == QuickVal::All;
    if (pos) basePos = BasePos, basePosSpeed = BasePosSpeed;
    if (rot) baseRot = BaseRot, baseRotSpeed = BaseRotSpeed;
    if (scl) baseScl = BaseScl, baseSclSpeed = BaseSclSpeed, sclCorrect = 5.0f;
}

// ---- RandomSway ----

RandomSway::ReplicateObject::ReplicateObject(Engine::SceneObject* obj, int i) : Obj(obj), Index(i) {
    if (!obj) return;
    // The number is appended, so "(Clone)" stays in the name for Init to find.
    obj->set_name(obj->name() + "_" + std::to_string(i));
    if (auto* sway = obj->GetComponent<RandomSway>()) sway->index = i;
}

Vector3 RandomSway::AllowDirection(FollowDirection d) {
    switch (d) {
        case FollowDirection::Right: return Vector3(1, 0, 0);
        case FollowDirection::Left: return Vector3(-1, 0, 0);
        case FollowDirection::Back: return Vector3(0, 0, -1);
        case FollowDirection::Up: return Vector3(0, 1, 0);
        case FollowDirection::Down: return Vector3(0, -1, 0);
        default: return Vector3(0, 0, 1);
    }
}

Quaternion RandomSway::MvDirection(const Vector3& a, const Vector3& b, FollowDirection d) {
    return Quaternion::FromToRotation(AllowDirection(d), (b - a).normalized());
}

// The rest pose, coefficients and seed have to be in place before StartSway, and StartSway has to
// come before Replicate, whose placements use DefPos and RndPos.
void RandomSway::Init() {
    Engine::Transform* t = transform();
    swayObj = SwayControl();
    swayObj.DefPos = t->position();
    swayObj.DefRot = t->localRotation();
    swayObj.DefScl = t->localScale();
    swayObj.PosCoeff = posRnd, swayObj.RotCoeff = rotRnd, swayObj.SclCoeff = sclRnd;
    swayObj.SpeedCoeff = speedRnd;
    swayObj.InputValue(basePos, baseRot, baseScl, basePosSpeed, baseRotSpeed, baseSclSpeed, sclCorrect, moveTypePos,
                       moveTypeRot, moveTypeScl);
    swayObj.RandomSeed = randomSeed;
    swayObj.StartSway();

    // A copy brings autoReplicate along, so without this test copies could go on copying
    // themselves. A name that begins with "(Clone)" does not count.
    const size_t clone = sceneObject()->name().find("(Clone)");
    if (clone != std::string::npos && clone > 0) autoReplicate = AutoReplicate::Disable;  // replicas do not replicate
    else if (autoReplicate == AutoReplicate::Enable) Replicate();

    if (deathTime != 0.0f) Invoke("Die", [this] { Die(); }, deathTime);
    if (quickVal != QuickVal::Disable) Invoke("SetTempVal", [this] { SetTempVal(); }, autoRandomTime);
}

// In a chase the index sets the speed: with a minimum of 1, a coefficient of 0.5 and 20 replicas,
// index 10 gets 1 + 0.5 * 10 / 2 = 3.5. If the target is gone, only the scale sways.
void RandomSway::Update() {
    swayObj.InputValue(basePos, baseRot, baseScl, basePosSpeed, baseRotSpeed, baseSclSpeed, sclCorrect, moveTypePos,
                       moveTypeRot, moveTypeScl);
    swayObj.CreateSwayPos();
    swayObj.CreateSwayRot();
    swayObj.CreateSwayScl(qValFixScl);
    Engine::Transform* t = transform();
    if (followTarget != FollowTarget::Enable) {
        t->set_position(swayObj.DefPos + swayObj.Position);
        // The angles are added axis by axis; the rotations are not multiplied.
        t->set_localRotation(Quaternion::Euler(swayObj.DefRot.eulerAngles() + swayObj.Rotation.eulerAngles()));
    } else if (Engine::SceneObject* target = TargetObject.get()) {
        // Without replicas the index share is 0/0: the source follows at the minimum speed.
        const float v = replicate == 0
                            ? followMinSpeed
                            : followMinSpeed + followSpeedCoeff * static_cast<float>(index) /
                                                   (static_cast<float>(replicate) * 0.1f);
        const float dt = Engine::Time::deltaTime();
        const Vector3 goal = target->transform()->position();
        if (moveOn == MoveOn::Toward) {
            // The chase moves the anchor and the sway is laid on top; feeding the swayed position
            // back in would pile up the offsets frame by frame.
            swayObj.DefPos = Vector3::MoveTowards(swayObj.DefPos, goal, v * dt);
            t->set_position(swayObj.DefPos + swayObj.Position);
        }
        // The turn comes first because Forward then moves along the new heading. That move uses
        // the forward axis whatever followDirection says.
        t->set_rotation(MvDirection(t->position(), goal, followDirection));
        if (moveOn == MoveOn::Forward) t->set_position(t->position() + t->forward() * v * dt);
    }
    t->set_localScale(swayObj.DefScl + swayObj.Scale);
}

void RandomSway::Die() { Engine::Destroy(sceneObject()); }

void RandomSway::SetTempVal() {
    swayObj.SetQuickValue(1.0f, basePos, baseRot, basePosSpeed, baseRotSpeed, baseScl, baseSclSpeed, sclCorrect,
                          quickVal, qValFixScl);
}

// A copy that could not be made is left out, so SwayList can be shorter than replicate.
void RandomSway::AddReplica(const Vector3& position, int i) {
    Engine::SceneObject* copy = Engine::Instantiate(sceneObject(), position, transform()->rotation());
    if (copy) SwayList.emplace_back(copy, i);
}

void RandomSway::Replicate() {
    // One non-zero component is enough to build the grid, but only the square placement reads its
    // points.
    const bool grid = !(coordinateSplit == Vector3::zero());
    if (grid) SplitCoordinate();
    SwayList.clear();
    switch (rangeType) {
        case RangeType::Cylinderical: CylindericalRange(); return;
        case RangeType::Spiral: SpiralRange(); return;
        case RangeType::Spherical: SphericalRange(); return;
        case RangeType::Square: break;
    }
    if (grid && Coordinate.empty())
        Engine::Debug::LogWarning("RandomSway: the replica grid has no points; the cube placement is used instead.");
    const float r = replicateRange;
    for (int i = 0; i < replicate; ++i) {
        Vector3 p;
        if (grid && !Coordinate.empty()) {
            p = Coordinate[static_cast<size_t>(EffectRandom::Range(0, static_cast<int>(Coordinate.size())))];
        } else {
            // The cube is centred on the origin: DefPos is not added here, unlike in the ring,
            // spiral and sphere.
            const float x = EffectRandom::Range(-r / 2.0f, r / 2.0f);
            const float y = EffectRandom::Range(-r / 2.0f, r / 2.0f);
            const float z = EffectRandom::Range(-r / 2.0f, r / 2.0f);
            p = Vector3(x, y, z);
        }
        AddReplica(p, i);
    }
}

void RandomSway::SplitCoordinate() {
    // The counts are truncated while the spacing uses the full value: on a width of 1920 a split
    // of 4 puts the columns 480 apart. With less than one row or column the loops do not run and
    // nothing is divided by zero.
    const int columns = Engine::TruncToInt(coordinateSplit.x);
    const int rows = Engine::TruncToInt(coordinateSplit.y);
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    const float z = transform()->position().z;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const float x = width / coordinateSplit.x * static_cast<float>(i) + startCoordinate.x;
            const float y = height / coordinateSplit.y * static_cast<float>(j) + startCoordinate.y;
            // y is the same along a row and grows with j, so the first row past the end also ends
            // the grid.
            if (y > endCoordinate.y) return;
            Coordinate.emplace_back(x + swayObj.RndPos.x, y + swayObj.RndPos.y, z);
        }
    }
}

void RandomSway::CylindericalRange() {
    const float R = replicateRange;
    const float ro = cylindericalRange.y / 2.0f;
    const float ri = cylindericalRange.x / 2.0f;
    // x and y are the inner and outer diameters: 2 and 6 accept squared distances between 1 and 9.
    // If the outer one is not larger, the inner limit drops to 0 and the ring becomes a disc.
    const float inner = ro * ro <= ri * ri ? 0.0f : ri * ri;
    for (int i = 0; i < replicate; ++i) {
        float u = 0, w = 0;
        bool found = false;
        // Draws from the square until a point falls in the ring. With R 1 and an inner diameter of
        // 4, a corner has a squared distance of 2, below the 4 required, so no draw could hit.
        for (int attempt = 0; attempt < kMaxRingAttempts && !found; ++attempt) {
            u = EffectRandom::Range(-R, R);
            w = EffectRandom::Range(-R, R);
            const float d = u * u + w * w;
            found = inner < d && d < ro * ro;
        }
        if (!found) {
            Engine::Debug::LogWarning("RandomSway: no point of the placement square lies in the ring; no more replicas.");
            // The remaining copies would face the same limits, so the placement ends here; copies
            // already made stay.
            return;
        }
        const float h = EffectRandom::Range(0.0f, cylindericalRange.z);
        Vector3 offset;
        switch (rangeAxis) {
            case RangeAxis::Z: offset = Vector3(u, w, h); break;
            case RangeAxis::Y: offset = Vector3(u, h, w); break;
            case RangeAxis::X: offset = Vector3(h, u, w); break;
        }
        AddReplica(offset + swayObj.DefPos, i);
    }
}

void RandomSway::SpiralRange() {
    const int n = replicate;
    if (n < 1) return;
    const float step = spiralRange.z / static_cast<float>(n);
    const float z0 = transform()->position().z;
    for (int k = 0; k < n; ++k) {
        // spiralRange holds radius, number of turns and length. With 10 copies and 2 turns, copy 5
        // has made one full turn and covered half the length; the last copy stops one step short
        // of the end.
        const float angle = static_cast<float>(k) / static_cast<float>(n) * kTwoPi * spiralRange.y;
        const float a = spiralRange.x * std::sin(angle);
        const float b = spiralRange.x * std::cos(angle);
        const float h = z0 + static_cast<float>(k) * step;
        Vector3 offset;
        switch (rangeAxis) {
            case RangeAxis::Z: offset = Vector3(a, b, h); break;
            case RangeAxis::Y: offset = Vector3(a, h, b); break;
            case RangeAxis::X: offset = Vector3(h, b, a); break;
        }
        AddReplica(offset + swayObj.DefPos, k);
    }
}

void RandomSway::SphericalRange() {
    // Numbering starts at 1, so replicate 5 adds four copies. replicateRange is the diameter of
    // the sphere.
    for (int i = 1; i < replicate; ++i)
        AddReplica(EffectRandom::InsideUnitSphere() * replicateRange / 2.0f + swayObj.DefPos, i);
}

std::unique_ptr<Engine::Component> RandomSway::Clone(Engine::CloneContext& ctx) const {
    // The whole component is copied, autoReplicate included, which is why Init has to test the
    // name.
    auto copy = ctx.Copy(*this);
    // Run-time state is the copy's own to build.
    copy->Coordinate.clear();
    copy->SwayList.clear();
    copy->swayObj = SwayControl();
    return copy;
}

}  // namespace Ovani
