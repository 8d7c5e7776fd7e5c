/*
 * Makes the player and mascot objects in code and lists both as object kinds, each row pairing an
 * id and a type with the function that builds it. Both builders keep one order: create the object
 * and switch it off, hang a Model child with two animators on it, fill the clip list, add the
 * controller and set its fields, then switch the object on. The clips carry just a name, a length
 * and a loop flag, and the controllers are handed no model to show.
 */
#include "battle/standin/PlayerStandIns.h"

#include <memory>
#include <string>

#include "battle/player/EventCharacterControllers.h"
#include "battle/player/PlayerAnimID.h"
#include "battle/player/PlayerBaseController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {

constexpr float kEntranceSeconds = 0.1f;

// The loops of the player animations; the entrance plays once in a tenth of a second, so that it
// is over on every client before the opening's last barrier; every other clip plays once in half
// a second.
bool Loops(PlayerAnimID id) {
    switch (id) {
        case PlayerAnimID::wait_loop:
        case PlayerAnimID::move_run_forward:
        case PlayerAnimID::atk_hold_loop:
        case PlayerAnimID::atk_hold_loop_l:
        case PlayerAnimID::atk_normal_hold_loop_l:
        case PlayerAnimID::atk_normal_hold_loop_r:
        case PlayerAnimID::shake_r_loop:
        case PlayerAnimID::waveend_win_loop:
        case PlayerAnimID::waveend_lose_loop: return true;
        default: return false;
    }
}

Engine::SceneObject* BuildPlayer(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject("PlayerStandIn");
    o->set_tag("Player");
    // The object stays inactive until its clips, type and back-hand names are in place, so that
    // nothing waiting for activation meets a half-built player.
    o->SetActive(false);
    Engine::SceneObject* model = o->CreateChild("Model");
    model->AddComponent<Engine::Animator>();
    auto* animator = model->AddComponent<Engine::SimpleAnimator>();
    // Ids run from 1 to kPlayerAnimIDMax inclusive. One without a name gets no clip, so a clip's
    // place in the list need not be its id minus one.
    for (int32_t i = 1; i <= kPlayerAnimIDMax; ++i) {
        const auto id = static_cast<PlayerAnimID>(i);
        const std::string_view name = NameOf(id);
        if (name.empty()) continue;
        // The loop test comes first: wait_loop gets 1.0 second and repeats, stagein 0.1 second
        // once, another named id 0.5 second once.
        const float length = Loops(id) ? 1.0f : id == PlayerAnimID::stagein ? kEntranceSeconds : 0.5f;
        animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(std::string(name), length, Loops(id)));
    }
    auto* player = o->AddComponent<PlayerBaseController>();
    player->objectTypeID = ObjectTypeID::Player;
    player->backHandAnimationName = {"atk_normal_1st_l", "atk_backward_short_l", "atk_late_near_l", "atk_spin_1st_l"};
    o->SetActive(true);
    return o;
}

Engine::SceneObject* BuildMascot(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject("MascotStandIn");
    o->SetActive(false);
    Engine::SceneObject* model = o->CreateChild("Model");
    model->AddComponent<Engine::Animator>();
    auto* animator = model->AddComponent<Engine::SimpleAnimator>();
    for (const char* name : {"stagestart_mascot", "mat_stagestart_mascot", "gameresult_mascot", "mat_gameresult_mascot"}) {
        animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(name, 0.5f, false));
    }
    for (const char* name : {"gameresult_mascot_loop", "mat_gameresult_mascot_loop"}) {
        animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(name, 1.0f, true));
    }
    auto* mascot = o->AddComponent<EventCharacterMascotController>();
    mascot->objectTypeID = ObjectTypeID::EventCharacter;
    // Set before activation, like the type: the controller has its effect object by the time the
    // mascot is switched on.
    mascot->openingEffect = o->CreateChild("OpeningEffect");
    o->SetActive(true);
    return o;
}

}  // namespace

const std::vector<ObjectKind>& PlayerStandInKinds() {
    // Made at the first call and shared by later ones, so the returned reference stays good while
    // the program runs.
    static const std::vector<ObjectKind> kinds = {
        {StandInIDs::Player, ObjectTypeID::Player, "standin/player", &BuildPlayer,
         Framework::Utility::ObjectPool::PoolType::Temporary},
        {StandInIDs::Mascot, ObjectTypeID::EventCharacter, "standin/mascot", &BuildMascot,
         Framework::Utility::ObjectPool::PoolType::Temporary},
    };
    return kinds;
}

}  // namespace Ovani::Battle
