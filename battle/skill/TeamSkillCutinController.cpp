/*
 * Presents one member's cut-in, from seating the character under the player root to spinning the
 * background, playing the animation and choosing the voice set.
 */
#include "battle/skill/TeamSkillCutinController.h"

#include "engine/loop/FrameClock.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

void TeamSkillCutinController::Awake() {
    if (!animation) animation = sceneObject()->GetComponentInChildren<Engine::Animation>(true);
    // Hidden from the start, after the search for the animation; SetActive(true) is needed to show
    // it.
    sceneObject()->SetActive(false);
}

void TeamSkillCutinController::Step(float deltaTime) {
    if (!background) return;
    // Multiplied on the right, the turn is about the background's own y axis: 40 degrees per
    // second over 0.05 s adds 2 degrees.
    background->set_localRotation(background->localRotation() * Engine::Quaternion::Euler(0.0f, rotationSpeed * deltaTime, 0.0f));
}

void TeamSkillCutinController::Update() { Step(Engine::Time::deltaTime()); }

void TeamSkillCutinController::SetPlayer(Engine::Transform* player) {
    if (!player) return;
    player->SetParent(playerRootTramsform.get(), false);
    player->set_localPosition(Engine::Vector3{});
    player->set_localRotation(Engine::Quaternion::identity());
}

const std::vector<VoiceParam>* TeamSkillCutinController::GetVoiceParam(int index) {
    if (index == 0) {
        index = localRandom.Range(1, 3);
    }
    // Keeps the number drawn, not the 0 asked for.
    PlayVoiceIndex = index;
    if (index == 1) return &voiceParams1;
    if (index == 2) return &voiceParams2;
    return nullptr;
}

void TeamSkillCutinController::StartAnimations() {
    if (animation) animation->Play();
}

bool TeamSkillCutinController::IsPlayingCurrentAnimation() const { return animation && animation->isPlaying(); }

void TeamSkillCutinController::SetActive(bool active) { sceneObject()->SetActive(active); }

}  // namespace Ovani::Battle
