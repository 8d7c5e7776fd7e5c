/*
 * Drives two timed effects with coroutines. The emitter's routine calls Step at intervals, and
 * each new shape gets a second routine on the shared runner that counts down its life and marks it
 * Dead, which Step later reads to drop the entry. The list and the shape's routine share ownership
 * of the shape, so either may let go first. The model animation instead gathers its descendants
 * once in Awake and keeps a single routine object that is stopped and resumed as the component is
 * disabled and enabled.
 */
#include "framework/effects/ShapeEmitterModelAnimation.h"

#include <string_view>

#include "engine/loop/FrameClock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "framework/effects/EffectRandom.h"
#include "framework/effects/RoutineHandler.h"

namespace Effect {

using Engine::Color;
using Engine::Vector3;
using Ovani::EffectRandom::Range;

namespace {
float SceneTime() { return Engine::Time::timeSinceLevelLoad(); }
}  // namespace

// ---- RandomColor ----

RandomShapeEmitter::MasterObject::RandomColor::RandomColor()
    : Cyan(HexDecToColor("06E9FF")), Mazenta(HexDecToColor("F66BFF")), Yellow(HexDecToColor("FFEE4C")) {
    // Runs in the body because the draw reads the three palette colours, which must be initialised
    // first.
    CurrentColor = SetRandomColor();
}

// Reads two hex digits per channel and fixes alpha at 0.7. "06E9FF" gives 6/255, 233/255 and
// 255/255, about 0.02, 0.91 and 1. Pass six hex digits, with or without '#': std::stoi throws on a
// pair that does not start with a number.
Color RandomShapeEmitter::MasterObject::RandomColor::HexDecToColor(std::string hex) {
    if (hex.find('#') != std::string::npos) std::erase(hex, '#');
    auto byte = [&](size_t at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)); };
    return {byte(0) / 255.0f, byte(2) / 255.0f, byte(4) / 255.0f, 0.7f};
}

Color RandomShapeEmitter::MasterObject::RandomColor::SetRandomColor() const {
    switch (Range(1, 4)) {
        case 1: return Cyan;
        case 2: return Mazenta;
        default: return Yellow;
    }
}

// ---- MasterObject ----

RandomShapeEmitter::MasterObject::MasterObject(Engine::SceneObject* source, const Vector3& shapeSize) : Object(source) {
    if (Engine::SceneObject* root = source ? source->FindChild("Root") : nullptr) {
        Engine::Transform* t = source->transform();
        InstObject = Engine::Instantiate(root, t->position(), t->rotation());
    }
    // Gathered as raw pointers but kept as references, because the copy can be destroyed while
    // this object is still in the list.
    std::vector<Engine::SceneObject*> children;
    Ovani::EffectGeneralPurpose::GetChildren(InstObject.get(), children);
    for (Engine::SceneObject* c : children) Children.emplace_back(c);
    // The lifetime is taken from the source object, not from the copy.
    endTime = GpObj.GetEffectTime(source);
    SetPosition(shapeSize);
    // Has to follow the gathering of Children, since it tints only what is in that list.
    SetColor();
}

// Treats size as half extents: (20, 0, 20) puts x and z between -20 and 20 and keeps y at 0.
void RandomShapeEmitter::MasterObject::SetPosition(const Vector3& size) {
    const float x = Range(-size.x, size.x);
    const float y = Range(-size.y, size.y);
    const float z = Range(-size.z, size.z);
    if (Engine::SceneObject* copy = InstObject.get()) copy->transform()->set_localPosition(Vector3(x, y, z));
}

void RandomShapeEmitter::MasterObject::SetColor() {
    // One draw per shape, so the particle systems tinted below all share a colour.
    rndColor = std::make_unique<RandomColor>();
    for (const auto& ref : Children) {
        Engine::SceneObject* child = ref.get();
        if (!child) continue;
        const std::string_view name = child->name();
        // Children with these name prefixes keep their own colour. The match is case-sensitive and
        // includes the spelling "mazenta".
        if (name.starts_with("efx_cyan") || name.starts_with("efx_yellow") || name.starts_with("efx_mazenta")) continue;
        if (auto* ps = child->GetComponent<Engine::ParticleSystem>()) ps->main.startColor = rndColor->CurrentColor;
    }
}

// Static with a shared pointer by value, so the coroutine itself keeps the shape alive after the
// emitter drops it from its list.
Engine::Enumerator RandomShapeEmitter::MasterObject::CallRoutine(std::shared_ptr<MasterObject> self) {
    if (self->end) co_return;
    for (;;) {
        // Counts ticks rather than measured time, and counts one before the first wait. With
        // endTime 0.025 and timeOut 0.01 the count runs 0.01, 0.02, 0.03, so the shape dies on the
        // third tick after two waits.
        self->count += self->timeOut;
        if (self->endTime <= self->count) {
            self->Dead = true;
            self->Kill();
            co_return;
        }
        co_yield Engine::WaitForSeconds(self->timeOut);
    }
}

void RandomShapeEmitter::MasterObject::CheckTimeOut() {
    if (endTime <= count) {
        Dead = true;
        Kill();
    }
}

// Sets end only when there was still a copy to destroy; Dead is set by the callers either way.
void RandomShapeEmitter::MasterObject::Kill() {
    if (Engine::SceneObject* copy = InstObject.get()) {
        Engine::Destroy(copy);
        end = true;
    }
}

// ---- RandomShapeEmitter ----

void RandomShapeEmitter::AddShape() {
    auto shape = std::make_shared<MasterObject>(sceneObject(), shapeSize);
    ObjectList.push_back(shape);
    // On the shared runner: the shape's lifetime does not end with the emitter.
    Ovani::RoutineHandler::StartStaticRoutine(MasterObject::CallRoutine(shape));
}

bool RandomShapeEmitter::Step() {
    // At most one dead entry goes per step, the one under the cursor. With three entries and a
    // dead one at 1, the erase leaves two, the new shape makes three and the cursor moves to 2.
    // The bounds check matters after Reset, which empties the list but leaves index_ alone.
    if (index_ < ObjectList.size() && ObjectList[index_]->Dead) ObjectList.erase(ObjectList.begin() + index_);
    AddShape();
    if (++index_ >= ObjectList.size()) index_ = 0;
    // Zero or a negative EndTimeSeconds means no limit. The test comes after AddShape, so the step
    // that ends the emission still adds a shape.
    return !(EndTimeSeconds > 0.0f && SceneTime() - startTime > EndTimeSeconds);
}

Engine::Enumerator RandomShapeEmitter::FuncRoutine(bool waitFirst) {
    if (waitFirst) co_yield Engine::WaitForSeconds(timeOut);
    for (;;) {
        if (!Step()) {
            ended_ = true;
            co_return;
        }
        co_yield Engine::WaitForSeconds(timeOut);
    }
}

void RandomShapeEmitter::Awake() {
    AddShape();
    started_ = true;
    if (ObjectList.empty()) return;
    index_ = randomStart ? static_cast<size_t>(Range(0, static_cast<int>(ObjectList.size()))) : 0;
    routine_ = StartCoroutine(FuncRoutine(false));
    startTime = SceneTime();
}

void RandomShapeEmitter::OnEnable() {
    // Enabling right after creation finds the routine already running: one routine, not two.
    if (started_ && !emitting() && !ObjectList.empty()) {
        // The suspended routine goes on after its last wait; that first step still compares
        // with the old start time.
        ended_ = false;
        // With startTime 10, a limit of 3 and re-enabling at 20, this step adds one shape and
        // starts no routine. When it does start one, that routine waits first, because a step has
        // just been made.
        if (Step()) routine_ = StartCoroutine(FuncRoutine(true));
        else ended_ = true;
    }
    // Must stay below the step above, which needs the earlier start time.
    startTime = SceneTime();
}

void RandomShapeEmitter::OnDisable() {
    if (emitting()) StopCoroutine(routine_);
    // Dropping the handle makes emitting() false, which OnEnable needs in order to start again.
    // Shapes already made live on, as their routines run elsewhere.
    routine_.reset();
}

void RandomShapeEmitter::Reset() {
    startTime = SceneTime();
    // Releases only the list's share; shapes whose routines are still running finish their
    // countdown.
    ObjectList.clear();
}

// Copies settings only, so a new setting must be added here. The list, cursor and routine start
// fresh, and the copy's own Awake makes its first shape.
std::unique_ptr<Engine::Component> RandomShapeEmitter::Clone(Engine::CloneContext&) const {
    auto copy = std::make_unique<RandomShapeEmitter>();
    copy->set_enabled(enabled());
    copy->shapeSize = shapeSize;
    copy->timeOut = timeOut;
    copy->randomStart = randomStart;
    copy->EndTimeSeconds = EndTimeSeconds;
    return copy;
}

// ---- ModelAnimation ----

void ModelAnimation::GetChildren(Engine::SceneObject* obj, std::vector<Engine::Ref<Engine::SceneObject>>& list) {
    if (!obj) return;
    for (size_t i = 0; i < obj->childCount(); ++i) {
        Engine::SceneObject* child = obj->GetChild(i);
        if (!child->GetComponent<Engine::ParticleSystem>()) list.emplace_back(child);
        GetChildren(child, list);
    }
}

void ModelAnimation::Awake() { GetChildren(sceneObject(), AllChild); }

void ModelAnimation::Start() {
    routine = std::make_shared<Engine::Enumerator>(FuncRoutine());
    StartCoroutine(routine);
}

void ModelAnimation::OnEnable() {
    // Null until Start has run, so the first enabling does nothing here. Later ones pass the same
    // routine object again, which keeps its place in the sequence.
    if (routine) StartCoroutine(routine);
}

void ModelAnimation::OnDisable() {
    if (routine) StopCoroutine(routine);
}

Engine::Enumerator ModelAnimation::FuncRoutine() {
    const size_t count = AllChild.size();
    if (count == 0) co_return;
    size_t i = randomStart ? static_cast<size_t>(Range(0, static_cast<int>(count))) : 0;
    for (;;) {
        // Switching off comes before switching on because with a single model both are the same
        // object, which must end up active. With three models and i at 0, the previous one is 2.
        if (Engine::SceneObject* previous = AllChild[i == 0 ? count - 1 : i - 1].get()) previous->SetActive(false);
        if (Engine::SceneObject* current = AllChild[i].get()) current->SetActive(true);
        if (++i >= count) i = 0;
        co_yield Engine::WaitForSeconds(timeOut);
    }
}

// AllChild and routine are left out because they belong to this object's descendants; the copy
// gathers its own in Awake.
std::unique_ptr<Engine::Component> ModelAnimation::Clone(Engine::CloneContext&) const {
    auto copy = std::make_unique<ModelAnimation>();
    copy->set_enabled(enabled());
    copy->timeOut = timeOut;
    copy->randomStart = randomStart;
    return copy;
}

}  // namespace Effect
