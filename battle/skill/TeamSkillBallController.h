#pragma once
// The team-skill stage's glowing balls, one per room member (five places), their power-ups (four)
// and the eye-catch flash, each an effect of the effect manager placed at the stage's ball root,
// tinted per attribute through the particle systems of its colour groups.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "battle/skill/TeamSkillBallColorController.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

// The objects of one ball or power-up, in five colour groups.
struct TeamSkillBallColorInfo {
    std::array<std::vector<Engine::Ref<Engine::SceneObject>>, 5> groups;  // Color1Array .. Color5Array
};

// The particle systems found under each group's objects, in one list group after group (those
// of group g from starts[g] to starts[g + 1]), so that a ball's systems take one allocation.
struct TeamSkillParticleSystem {
    static constexpr size_t kGroups = 5;
    // On recycled storage: every battle's team-skill ball lists its colours' systems anew.
    Engine::RecycledFrames::Vector<Engine::ParticleSystem*> systems;
    std::array<size_t, kGroups + 1> starts{};
    std::span<Engine::ParticleSystem* const> Group(size_t g) const {
        return {systems.data() + starts[g], starts[g + 1] - starts[g]};
    }
    void SetColor(const TeamSkillBallColor& colour);
};

class TeamSkillBallController : public Engine::Component {
public:
    static constexpr int kBalls = 5, kPowerups = 4;
    std::array<TeamSkillBallColorInfo, kBalls> ballColors;
    std::array<TeamSkillBallColorInfo, kPowerups> poweupColors;
    Engine::Ref<TeamSkillBallColorController> ballColorController;

    void Awake() override;
    // Finds the particle systems of every colour group (again, after the groups changed).
    void CollectParticleSystems();
    void PlayBall(int index);
    // Not forced: it fades out.
    void StopBall(int index);
    void PlayPowerup(int index);
    void StopPowerup(int index);
    void HideBalls();
    void PlayEyeCatch();
    void StopEyeCatch();
    void SetBallMaterialColorAll(AttributeID attribute);
    void SetPoweupMaterialColorAll(AttributeID attribute);
    // Where the effects stand (the stage's ball root).
    void SetPosition(const Engine::Vector3& position);

    Network::Ports::IEffectItem* ball(int index) const;
    Network::Ports::IEffectItem* powerup(int index) const;
    Network::Ports::IEffectItem* eyeCatch() const { return eyeCatch_; }
    const Engine::RecycledFrames::Vector<TeamSkillParticleSystem>& ballParticleColors() const { return ballParticleColors_; }
    const Engine::RecycledFrames::Vector<TeamSkillParticleSystem>& poweupParticleColors() const { return poweupParticleColors_; }

private:
    void Prepare();
    // Any attribute but the five colours leaves the tint as it was.
    void Tint(Engine::RecycledFrames::Vector<TeamSkillParticleSystem>& systems, AttributeID attribute) const;
    static void Show(Network::Ports::IEffectItem* effect);
    std::array<Network::Ports::IEffectItem*, kBalls> balls_{};
    std::array<Network::Ports::IEffectItem*, kPowerups> powerups_{};
    Network::Ports::IEffectItem* eyeCatch_ = nullptr;
    Engine::RecycledFrames::Vector<TeamSkillParticleSystem> ballParticleColors_, poweupParticleColors_;
    bool prepared_ = false;
};

}  // namespace Ovani::Battle
