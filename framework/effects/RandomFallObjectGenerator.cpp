/*
 * Clones the templates and moves the clones about sixty times a second until cancelled or out of
 * passes. Creation and start are separate stages: CreateFallObject copies the settings into a
 * FallObjects and makes the clones, Initializer rewinds them and looks up their materials, and
 * Tasks then calls MoveObject on them. A clone that ends its fall is reset in place and reused. A
 * cancelled token source stays cancelled, so a restart needs a new one before StartTasks.
 */
#include "framework/effects/RandomFallObjectGenerator.h"

#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "framework/effects/EffectRandom.h"
#include "framework/effects/TimeSpanExt.h"

namespace Effect::InGame {

using Engine::Vector3;
using Ovani::EffectRandom::Range;

namespace {
float SceneTime() { return Engine::Time::timeSinceLevelLoad(); }
}  // namespace

// ---- InstanceObject ----

float InstanceObject::TimeProgressRate(float adjust) const {
    // adjust shortens the span: with EndTime 10, Interval 0.2 and Index 5 the span is 11 seconds,
    // so after 5.5 seconds the rate is 0.5 for adjust 1 and 3 for adjust 6.
    return (SceneTime() - StartTime) / ((EndTime + Interval * Index) / adjust);
}

// Starts a new life with fresh angles, scale and end point. startFlag is left alone, so the
// staggered delay belongs to the first life and a respawned clone falls at once.
void InstanceObject::Reset() {
    const Vector3 r = RotaionRange;
    EndAngle = Vector3(Range(-r.x, r.x), Range(-r.y, r.y), Range(-r.z, r.z));
    Engine::SceneObject* clone = Instance.get();
    if (clone) {
        Vector3 scale = StartScale * ScaleBaseCoeff;
        scale = scale * Range(ScaleCoeffRange.x, ScaleCoeffRange.y);
        clone->transform()->set_localScale(scale);
    } else {
        Range(ScaleCoeffRange.x, ScaleCoeffRange.y);  // keep the sequence of draws
    }
    StartTime = SceneTime();
    currentPosition = StartPosition;
    StartAngle = Vector3(Range(-30.0f, 30.0f), Range(-30.0f, 30.0f), Range(-30.0f, 30.0f));
    currentRotation = StartAngle;
    // The end point lies within 1 of floor level, so it can be above or below the floor.
    EndPosition = Vector3(StartPosition.x, FloorHeight, StartPosition.z) +
                  Vector3(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (clone) clone->transform()->set_position(currentPosition);
    currentAlpha = 0.0f;
}

void InstanceObject::MoveObject() {
    Engine::SceneObject* clone = Instance.get();
    if (!clone) return;
    const float elapsed = SceneTime() - StartTime;
    // Clone 5 with an interval of 0.2 stays hidden for one second. StartTime is not moved when it
    // appears, so the wait counts towards its first life.
    if (startFlag && elapsed < Interval * Index) {
        clone->SetActive(false);
        return;
    }
    clone->SetActive(true);
    startFlag = false;

    const float dt = Engine::Time::deltaTime();
    const float rate = TimeProgressRate(1.0f);
    // Each step covers a share of the remaining way, and the share grows with age. Such a fall has
    // no fixed moment of arrival, hence the respawn height further down.
    currentPosition = Vector3::Lerp(currentPosition, EndPosition, dt * rate);
    currentRotation = Vector3::Lerp(currentRotation, StartAngle + EndAngle, dt * rate);

    // With the floor at 0, a drop from 12 to 0 and AlphaSplit 6, the bands are 2 high: alpha rises
    // above 10, falls below 2 and holds in between. The time test also fades the clone out in the
    // last sixth of its life, after 8.33 of 10 seconds.
    const float H = StartPosition.y - EndPosition.y;
    const float band = H / AlphaSplit;
    const float y = currentPosition.y - FloorHeight;
    const float step = dt * TimeProgressRate(AlphaSplit);
    float a = currentAlpha;
    if (y > (StartPosition.y - FloorHeight) - band) a = Engine::Mathf::MoveTowards(a, 1.0f, step);
    if (y < band || elapsed > EndTime - EndTime / AlphaSplit) a = Engine::Mathf::MoveTowards(a, 0.0f, step);
    currentAlpha = a;
    // A clone without a material still moves; it just does not fade.
    if (mat && mat->HasProperty("_Transparency")) mat->SetFloat("_Transparency", currentAlpha);

    clone->transform()->set_position(currentPosition);
    clone->transform()->set_localEulerAngles(currentRotation);

    // With a drop of 12 and RespawnSplit 10 the clone respawns once it is less than 1.2 above the
    // floor. If its end point lies higher than that, the life limit on the next line ends the fall
    // instead. After a Reset here the age is zero, so the second test does not fire as well.
    if (currentPosition.y < H / RespawnSplit + FloorHeight) Reset();
    if (SceneTime() - StartTime > EndTime) Reset();
}

// obj itself is not added, so GetShader does not consider a renderer on the clone's top node.
void InstanceObject::GetChildren(Engine::SceneObject* obj, std::vector<Engine::SceneObject*>& allChildren) {
    if (!obj) return;
    for (size_t i = 0; i < obj->childCount(); ++i) {
        Engine::SceneObject* child = obj->GetChild(i);
        if (!child->GetComponent<Engine::ParticleSystem>()) allChildren.push_back(child);
        GetChildren(child, allChildren);
    }
}

// Takes the first mesh renderer in depth-first order; without one, mat keeps its value.
void InstanceObject::GetShader() {
    std::vector<Engine::SceneObject*> children;
    GetChildren(Instance.get(), children);
    for (Engine::SceneObject* child : children) {
        if (auto* renderer = child->GetComponent<Engine::MeshRenderer>()) {
            mat = renderer->material();  // the clone's own copy: each clone fades on its own
            return;
        }
    }
}

void InstanceObject::DestroyInstance() {
    if (Engine::SceneObject* clone = Instance.get()) Engine::Destroy(clone);
}

// ---- FallObjects ----

Vector3 FallObjects::CreateRandomPosition(const Vector3& a, const Vector3& b) {
    // Separate statements fix the order of the draws, which an argument list would leave
    // unspecified.
    const float x = Range(a.x, b.x);
    const float y = Range(a.y, b.y);
    const float z = Range(a.z, b.z);
    return Vector3(x, y, z);
}

void FallObjects::InitializeInstance(const std::vector<Engine::Ref<Engine::SceneObject>>& templates) {
    for (const auto& t : templates)
        if (Engine::SceneObject* source = t.get()) CreateInstance(source);
}

void FallObjects::CreateInstance(Engine::SceneObject* source) {
    for (int i = 0; i < InstanceMax; ++i) {
        // The box is centred on the template: a range of 20 gives offsets from -10 to 10.
        const Vector3 half = RangeEnd * 0.5f;
        InstanceObject instance;
        // Under the root of the template's hierarchy; a template that is its own root would
        // otherwise be copied together with its earlier clones.
        Engine::SceneObject* root = source->root();
        Engine::SceneObject* parent = root == source ? nullptr : root;
        instance.Instance =
            parent ? Engine::Instantiate(source, Vector3::zero(), Engine::Quaternion::identity(), parent)
                   : Engine::Instantiate(source, Vector3::zero(), Engine::Quaternion::identity());
        instance.StartPosition = source->transform()->position() + CreateRandomPosition(-half, half);
        instance.StartScale = source->transform()->localScale();
        // MoveObject multiplies this by the index, so with a base of 0.2 clone 10 waits between 2
        // and 3 seconds.
        instance.Interval = Interval + Range(0.0f, 0.1f);
        instance.Index = static_cast<float>(i);
        instance.EndTime = GlobalEndTime;
        instance.RotaionRange = RotationMax;
        instance.ScaleCoeffRange = ScaleCoeffMinMax;
        instance.RespawnSplit = RespawnSplit;
        instance.AlphaSplit = AlphaSplit;
        instance.ScaleBaseCoeff = ScaleBaseCoeff;
        instance.FloorHeight = FloorHeight;
        Instances.push_back(std::move(instance));
    }
}

void FallObjects::Initializer() {
    for (InstanceObject& o : Instances) {
        o.Reset();
        Engine::SceneObject* clone = o.Instance.get();
        if (!clone) continue;
        clone->transform()->set_position(o.StartPosition);
        o.StartTime = SceneTime();
        // Shows the clone for now; MoveObject hides it again while its delay runs.
        clone->SetActive(true);
        o.GetShader();
    }
}

// ---- RandomFallObjectGenerator ----

void RandomFallObjectGenerator::CreateFallObject() {
    auto f = std::make_unique<FallObjects>();
    f->GlobalEndTime = lifeTime;
    f->InstanceMax = instanceMax;
    f->Interval = interval;
    f->RangeEnd = range;
    f->RotationMax = rotateMax;
    f->ScaleCoeffMinMax = scaleCoeffMinMax;
    f->ScaleBaseCoeff = scaleBaseCoeff;
    f->RespawnSplit = reSpawnTimingSpliter;
    f->AlphaSplit = easeInOutTimingSpliter;
    f->FloorHeight = floorHeight;
    // Set before the checks, so that callers can run Initializer on an empty list instead of
    // meeting null. Nothing here destroys the clones of a replaced object: DestroyInstances has to
    // come first.
    fallObject = std::move(f);
    if (lifeTime <= 0.0f) {
        // The progress rate divides by the life: with none, nothing can fall.
        Engine::Debug::LogWarning("RandomFallObjectGenerator: lifeTime must be greater than 0; no objects are made.");
        return;
    }
    if (reSpawnTimingSpliter == 0.0f || easeInOutTimingSpliter == 0.0f) {
        // The respawn height and the fade bands divide the fall by these: with zero the clones
        // would respawn at every tick and never become visible.
        Engine::Debug::LogWarning(
            "RandomFallObjectGenerator: reSpawnTimingSpliter and easeInOutTimingSpliter must not be 0; no objects are "
            "made.");
        return;
    }
    fallObject->InitializeInstance(targetTemplates);
}

void RandomFallObjectGenerator::DestroyInstances() {
    if (!fallObject) return;
    for (InstanceObject& o : fallObject->Instances) o.DestroyInstance();
    fallObject->Instances.clear();
}

void RandomFallObjectGenerator::StartTasks() {
    KeepRoutine(Tasks(cts->Token()), "[RandomFallObjectGenerator] ");
}

void RandomFallObjectGenerator::Awake() { CreateFallObject(); }

// An empty fallObject is what Stop leaves behind, and enabling then builds everything anew;
// otherwise the existing clones are rewound.
void RandomFallObjectGenerator::OnEnable() {
    if (!fallObject) {
        ReStart();
        return;
    }
    fallObject->Initializer();
    // One routine per component: a routine still running on the current source goes on.
    if (!running()) StartTasks();
}

void RandomFallObjectGenerator::OnDestroy() {
    cts->Cancel();
    DestroyInstances();
}

void RandomFallObjectGenerator::ReStart() {
    // The old routine and clones go with the old source instead of running on beside the new.
    cts->Cancel();
    DestroyInstances();
    // Must come after the cancel and before StartTasks: on a cancelled token the loop would not
    // run at all.
    cts = std::make_unique<Engine::CancellationTokenSource>();
    CreateFallObject();
    fallObject->Initializer();
    StartTasks();
}

void RandomFallObjectGenerator::ReCreate() {
    cts->Cancel();
    DestroyInstances();
    fallObject.reset();
    CreateFallObject();
    fallObject->Initializer();
    cts = std::make_unique<Engine::CancellationTokenSource>();
    StartTasks();
}

void RandomFallObjectGenerator::Stop() {
    cts->Cancel();
    DestroyInstances();
    fallObject.reset();
}

Engine::Task<void> RandomFallObjectGenerator::Tasks(Engine::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        // A limit of 0 means no limit. Passes count while the object is inactive too; 600 of them
        // take at least about ten seconds.
        if (loopLimit != 0 && loopCount >= loopLimit) {
            Stop();
            co_return;
        }
        if (sceneObject()->activeInHierarchy() && fallObject) {
            for (InstanceObject& o : fallObject->Instances) o.MoveObject();
        }
        ++loopCount;
        // The component may be gone once a cancelled wait returns: touch nothing after it.
        if (co_await TimeSpanExt::GetAwaiter(TimeSpanExt::FromSeconds(1.0 / 60.0), token).Quiet()) co_return;
    }
}

// fallObject and loopCount stay behind: the copy makes its own clones in Awake and counts from
// zero.
std::unique_ptr<Engine::Component> RandomFallObjectGenerator::Clone(Engine::CloneContext&) const {
    auto copy = std::make_unique<RandomFallObjectGenerator>();
    copy->set_enabled(enabled());
    copy->targetTemplates = targetTemplates;
    copy->instanceMax = instanceMax;
    copy->lifeTime = lifeTime;
    copy->interval = interval;
    copy->range = range;
    copy->rotateMax = rotateMax;
    copy->scaleBaseCoeff = scaleBaseCoeff;
    copy->scaleCoeffMinMax = scaleCoeffMinMax;
    copy->reSpawnTimingSpliter = reSpawnTimingSpliter;
    copy->easeInOutTimingSpliter = easeInOutTimingSpliter;
    copy->floorHeight = floorHeight;
    copy->loopLimit = loopLimit;
    return copy;
}

}  // namespace Effect::InGame
