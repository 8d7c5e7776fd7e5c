/*
 * Does two separate jobs for the stage's balls: playing effect items created through the world's
 * effect manager, and tinting particle systems found under the configured colour groups. Awake
 * lists those systems and tries to create the effects; the play calls and SetPosition try again as
 * long as no manager has been found. Effects are created stopped and inactive, so playing one
 * means activating it first and then starting it. Tinting reaches only systems already listed by
 * CollectParticleSystems, so that has to run before a colour is set.
 */
#include "battle/skill/TeamSkillBallController.h"

#include <cstddef>
#include <tuple>
#include <vector>

#include "battle/skill/TeamSkillEffectIds.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {

// Calls `each` with every particle system under a group's objects, each object's in the order a
// search of its children gives them.
template <class Each>
void ForEachSystem(const TeamSkillBallColorInfo& info, size_t g, Each&& each) {
    for (const auto& object : info.groups[g]) {
        if (!object) continue;
        object->Walk(
            [&each](Engine::SceneObject& o) {
                // An object may carry several particle systems, so every component is tested
                // instead of stopping at the first match.
                for (size_t i = 0; i < o.componentCount(); ++i) {
                    if (auto* p = dynamic_cast<Engine::ParticleSystem*>(o.GetComponentAt(i))) each(p);
                }
                return true;
            },
            true);
    }
}

TeamSkillParticleSystem SystemsOf(const TeamSkillBallColorInfo& info) {
    static_assert(std::tuple_size_v<decltype(info.groups)> == TeamSkillParticleSystem::kGroups);
    TeamSkillParticleSystem out;
    // Counted first, so that the list is made once at its size.
    size_t count = 0;
    for (size_t g = 0; g < info.groups.size(); ++g) ForEachSystem(info, g, [&count](Engine::ParticleSystem*) { ++count; });
    out.systems.reserve(count);
    for (size_t g = 0; g < info.groups.size(); ++g) {
        // Groups with 2, 0, 3, 1 and 0 systems give the starts 0, 2, 2, 5, 6 and a closing 6; an
        // empty group has two equal bounds.
        out.starts[g] = out.systems.size();
        ForEachSystem(info, g, [&out](Engine::ParticleSystem* p) { out.systems.push_back(p); });
    }
    // The closing bound lets Group read starts[g + 1] for the last group too.
    out.starts[info.groups.size()] = out.systems.size();
    return out;
}

template <size_t N>
Network::Ports::IEffectItem* At(const std::array<Network::Ports::IEffectItem*, N>& list, int index) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number. With five
    // balls, -1 and 5 both give null, which the play and stop calls skip.
    return index >= 0 && static_cast<size_t>(index) < N ? list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void TeamSkillParticleSystem::SetColor(const TeamSkillBallColor& colour) {
    for (size_t g = 0; g < kGroups; ++g) {
        // Groups count from 0 here and from 1 in Of. A system listed in two groups keeps the later
        // group's colour.
        for (Engine::ParticleSystem* p : Group(g)) p->main.startColor = colour.Of(static_cast<int>(g) + 1);
    }
}

void TeamSkillBallController::Awake() {
    if (!ballColorController) ballColorController = sceneObject()->GetComponentInChildren<TeamSkillBallColorController>(true);
    CollectParticleSystems();
    Prepare();
}

void TeamSkillBallController::CollectParticleSystems() {
    ballParticleColors_.clear();
    poweupParticleColors_.clear();
    ballParticleColors_.reserve(ballColors.size());
    poweupParticleColors_.reserve(poweupColors.size());
    for (const auto& info : ballColors) ballParticleColors_.push_back(SystemsOf(info));
    for (const auto& info : poweupColors) poweupParticleColors_.push_back(SystemsOf(info));
}

void TeamSkillBallController::Prepare() {
    if (prepared_) return;
    auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>();
    if (!effects) return;
    // Set only once a manager exists, so a call that came too early can be repeated. From then on
    // nothing is created twice, and an effect that came back null stays null.
    prepared_ = true;
    const Engine::Vector3 zero{}, one{1.0f, 1.0f, 1.0f};
    const auto make = [&](EffectID id) {
        Network::Ports::IEffectItem* e = effects->Create(id, zero, zero, one, "SkillEvent");
        if (e) {
            e->Stop();
            e->SetActive(false);
        }
        return e;
    };
    // The ids run from 9101 to 9105 for the balls and from 9106 to 9109 for the power-ups, so a
    // larger kBalls would run into the power-ups' ids.
    for (int i = 0; i < kBalls; ++i) balls_[static_cast<size_t>(i)] = make(TeamSkillEffects::Ball(i));
    for (int i = 0; i < kPowerups; ++i) powerups_[static_cast<size_t>(i)] = make(TeamSkillEffects::Powerup(i));
    eyeCatch_ = make(TeamSkillEffects::EyeCatch);
}

Network::Ports::IEffectItem* TeamSkillBallController::ball(int index) const { return At(balls_, index); }
Network::Ports::IEffectItem* TeamSkillBallController::powerup(int index) const { return At(powerups_, index); }

void TeamSkillBallController::Show(Network::Ports::IEffectItem* effect) {
    if (!effect) return;
    effect->SetActive(true);
    effect->Play();
}

void TeamSkillBallController::PlayBall(int index) {
    Prepare();
    Show(ball(index));
}

void TeamSkillBallController::StopBall(int index) {
    // No Prepare here, as an effect that was never created has nothing to stop. The item stays
    // active so that its fade can be seen.
    if (auto* e = ball(index)) e->Stop();
}

void TeamSkillBallController::PlayPowerup(int index) {
    Prepare();
    Show(powerup(index));
}

void TeamSkillBallController::StopPowerup(int index) {
    if (auto* e = powerup(index)) e->Stop();
}

// Takes the items away at once, without a fade, and leaves the eye-catch alone. Show activates an
// item again before playing it.
void TeamSkillBallController::HideBalls() {
    for (auto* e : balls_) {
        if (e) e->SetActive(false);
    }
    for (auto* e : powerups_) {
        if (e) e->SetActive(false);
    }
}

void TeamSkillBallController::PlayEyeCatch() {
    Prepare();
    Show(eyeCatch_);
}

void TeamSkillBallController::StopEyeCatch() {
    if (!eyeCatch_) return;
    eyeCatch_->Stop();
    eyeCatch_->SetActive(false);
}

void TeamSkillBallController::Tint(Engine::RecycledFrames::Vector<TeamSkillParticleSystem>& systems, AttributeID attribute) const {
    const TeamSkillBallColor* colour = ballColorController ? ballColorController->ColorOf(attribute) : nullptr;
    // A missing colour controller also leaves the tint as it was.
    if (!colour) return;
    for (auto& s : systems) s.SetColor(*colour);
}

void TeamSkillBallController::SetBallMaterialColorAll(AttributeID attribute) { Tint(ballParticleColors_, attribute); }
void TeamSkillBallController::SetPoweupMaterialColorAll(AttributeID attribute) { Tint(poweupParticleColors_, attribute); }

void TeamSkillBallController::SetPosition(const Engine::Vector3& position) {
    Prepare();
    for (auto* e : balls_) {
        if (e) e->SetPosition(position);
    }
    for (auto* e : powerups_) {
        if (e) e->SetPosition(position);
    }
    if (eyeCatch_) eyeCatch_->SetPosition(position);
}

}  // namespace Ovani::Battle
