#pragma once
// Effect template components: an emitter that keeps spawning tinted copies of its "Root" child in
// a box, a flip-book over descendant models, and the shield's settings.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/core/Enumerator.h"
#include "engine/math/Vector.h"
#include "framework/effects/EffectGeneralPurpose.h"

namespace Effect {

class RandomShapeEmitter : public Engine::Component {
public:
    class MasterObject {
    public:
        class RandomColor {
        public:
            RandomColor();
            static Engine::Color HexDecToColor(std::string hex);
            Engine::Color SetRandomColor() const;
            static Engine::Color RGB(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 0.7f}; }

            const Engine::Color Cyan;
            const Engine::Color Mazenta;
            const Engine::Color Yellow;
            Engine::Color CurrentColor;
        };

        MasterObject(Engine::SceneObject* source, const Engine::Vector3& shapeSize);

        void SetPosition(const Engine::Vector3& shapeSize);
        void SetColor();
        // The lifetime routine: ticks of timeOut seconds until endTime is counted.
        static Engine::Enumerator CallRoutine(std::shared_ptr<MasterObject> self);
        void CheckTimeOut();
        void Kill();

        Engine::Ref<Engine::SceneObject> Object;
        Engine::Ref<Engine::SceneObject> InstObject;
        bool Dead = false;
        Ovani::EffectGeneralPurpose GpObj;
        std::unique_ptr<RandomColor> rndColor;
        std::vector<Engine::Ref<Engine::SceneObject>> Children;
        float endTime = 0;
        float count = 0;
        float timeOut = 0.01f;
        bool end = false;
    };

    std::vector<std::shared_ptr<MasterObject>> ObjectList;
    Engine::Vector3 shapeSize{20, 0, 20};
    float timeOut = 0.016666668f;
    bool randomStart = true;
    float EndTimeSeconds = 3;
    float startTime = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The editor's reset.
    void Reset();
    bool emitting() const { return routine_ && !routine_->isDone(); }
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;

private:
    void AddShape();
    // One pass of the emission: drop a dead entry, add a shape, move on; false once the
    // emission time is over.
    bool Step();
    Engine::Enumerator FuncRoutine(bool waitFirst);
    std::shared_ptr<Engine::Coroutine> routine_;
    size_t index_ = 0;
    bool started_ = false;
    bool ended_ = false;
};

class ModelAnimation : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> AllChild;
    float timeOut = 0;
    bool randomStart = false;
    std::shared_ptr<Engine::Enumerator> routine;

    // Descendants without a particle system (their own descendants are still visited).
    static void GetChildren(Engine::SceneObject* obj, std::vector<Engine::Ref<Engine::SceneObject>>& list);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;

private:
    Engine::Enumerator FuncRoutine();
};

// Settings only; nothing reads them.
class ShieldController : public Engine::Component {
public:
    float timeOut = 0.1f;
    int count = 8;
    int verticalCount = 3;
    float angle = 0, radius = 1, degree = 0, speedTime = 0;
    bool revers = false;
    Engine::Vector3 target;
    bool autoTarget = true;
    float selfStartTime = 0, selfEndTime = 0;
    std::string loopName, startName, endName, hitNames;
    bool autoHit = false;
    Engine::Ref<Engine::SceneObject> hitObj;
    float yBlock = 2.625f;
    bool speedRandom = true;
    Engine::Ref<Engine::SceneObject> parentObj;
    OVANI_REFS(ShieldController, hitObj, parentObj)
};

}  // namespace Effect
