#pragma once
// Stand-ins of what the stage field shows for the players until it is built: the game camera's
// slow-motion blur, the enemies' animation pace, the effects made from templates and the
// animation-driven effect calls. Each records what it was asked, so a test reads what would have
// been shown; the effects themselves are real objects built from their templates.
#include <string>
#include <vector>

#include "battle/ports/EffectPorts.h"
#include "battle/ports/SlowMotionPorts.h"
#include "battle/standin/CallLog.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/scene/Component.h"
#include "net/ports/StagePorts.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

// The game camera's blur, for the players and the room's events alike.
class GameCameraBlurStandIn final : public Ports::IGameCameraBlur, public Network::Ports::IGameCamera {
public:
    bool IsActiveBlur() const override { return active; }
    void BeginBlur() override;
    void EndBlur(bool isForce) override;

    bool active = false;
    int begins = 0;  // blurs begun
    int ends = 0;    // blurs ended (a forced end counts even without a blur)
};

// Sets the pace on the enemies' animators (layer 0) and keeps every value it was given.
class EnemyAnimationTimeScaleStandIn final : public Ports::IEnemyAnimationTimeScale {
public:
    explicit EnemyAnimationTimeScaleStandIn(Engine::World& world) : world_(world) {}
    void SetAnimationTimeScaleAll(float timeScale) override;
    // On recycled storage, as every battle fills it.
    Engine::RecycledFrames::Vector<float> timeScales;
    float Current() const { return timeScales.empty() ? 1.0f : timeScales.back(); }

private:
    Engine::World& world_;
};

class EffectTemplateStandIn final : public Ports::IEffectTemplates {
public:
    struct Made {
        std::string templateAddress;
        Engine::Ref<Engine::Transform> parent;
        Engine::Vector3 positionOffset, rotationOffset, localScale;
        std::string layerName;
        Engine::Ref<Engine::SceneObject> effect;  // none: the template did not exist
    };
    struct Destroyed {
        std::string name;
        bool isStop = false;
        bool isNow = false;
    };
    std::vector<Made> made;
    std::vector<Destroyed> destroyed;

    Engine::SceneObject* CreateWithParent(std::string_view templateAddress, Engine::Transform* parent,
                                          const Engine::Vector3& positionOffset, const Engine::Vector3& rotationOffset,
                                          const Engine::Vector3& localScale, std::string_view layerName) override;
    void Destroy(Engine::SceneObject* effect, bool isStop, bool isNow) override;
};

// An object's effect calls, as a component on it or a child: each call is recorded as a line
// ("SetupObjects(Racket,Racket)", "AddEvent()", ...); the frames' time is summed, not listed.
class EffectCallStandIn final : public Engine::Component, public Ports::IEffectCalls {
public:
    CallLog calls;
    float updatedTime = 0.0f;
    int updates = 0;
    bool listening = false;

    void SetupObjects(Engine::SceneObject* object, Engine::SimpleAnimator* animator) override;
    void ReSetupObjects(Engine::SceneObject* object, Engine::SimpleAnimator* animator) override;
    void AddEvent() override;
    void RemoveEvent() override;
    void UpdateEffectCall(float deltaTime) override;
    void ResetAll() override { calls.push_back("ResetAll()"); }
};

}  // namespace Ovani::Battle
