/*
 * Performs the event characters' scenes and keeps the manager's list of them. A scene call on the
 * manager takes the first listed character, puts it on the stand, and has it set its eventType and
 * run Event(); the tone light follows. The mascot's InitEvent and UpdateEvent choose clips and the
 * opening effect by that eventType. The list holds references that turn empty when a character is
 * destroyed, so its readers prune it first. Removals are queued and carried out in UpdateObject,
 * not at the call.
 */
#include "battle/player/EventCharacterControllers.h"

#include <algorithm>
#include <cstdio>

#include "battle/field/ObjectManager.h"
#include "battle/field/BattleSound.h"
#include "battle/player/OvaniCharacterToneShaderController.h"
#include "engine/anim/NameHash.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
int Hash(const char* name) { return Engine::NameHash(name); }
}  // namespace

// --- the base -------------------------------------------------------------------------------------

void EventCharacterBaseController::Awake() {
    CharacterBaseController::Awake();
    // Cleared first, so running Awake again can't list a controller twice. Inactive children are
    // searched too, so parts hidden at this moment still get the scene's light later.
    toneShaderController.clear();
    for (auto* c : sceneObject()->GetComponentsInChildren<Battle::OvaniCharacterToneShaderController>(true)) {
        toneShaderController.emplace_back(c);
    }
}

void EventCharacterBaseController::StageStartEvent() {
    // Set before Event(), because the mascot's InitEvent and UpdateEvent choose what to perform by
    // this value.
    eventType = EventType::StageStart;
    Event();
}

void EventCharacterBaseController::ResultEvent() {
    eventType = EventType::Result;
    Event();
}

// The range's upper bound is left out: itemNum 2 draws from Range(1, 3), and a drawn 2 turns
// "vch_00109_btl_stage_start" into "vch_00109_btl_stage_start_02". An itemNum of 0 or less counts
// as 1 and gives "_01".
const std::string& EventCharacterBaseController::GetPlayCue(std::string_view prefix, int itemNum) {
    // Which line is said is a look of this client's own.
    const int variant = Engine::PresentationRandom::Current().Range(1, std::max(itemNum, 1) + 1);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", variant);
    thread_local std::string cue;
    cue.assign(prefix);
    cue += '_';
    cue += digits;
    return cue;
}

void EventCharacterBaseController::SetModelToneLight(Engine::Light* light) {
    for (auto& c : toneShaderController) {
        // The list holds plain component references, so each is cast back to its type here; one
        // destroyed since Awake casts to null and is passed over.
        if (auto* t = dynamic_cast<Battle::OvaniCharacterToneShaderController*>(c.get())) t->set_MainLight(light);
    }
}

// --- the mascot -----------------------------------------------------------------------------------

void EventCharacterMascotController::SetActiveOpeningEffect(bool isActive) {
    if (Engine::SceneObject* fx = openingEffect.get()) fx->SetActive(isActive);
}

void EventCharacterMascotController::StageStartVoice() { Battle::PlayVoice(GetPlayCue("vch_00109_btl_stage_start", 2)); }
void EventCharacterMascotController::GameFinishVoice() { Battle::PlayVoice(GetPlayCue("vch_00109_btl_result", 4)); }

void EventCharacterMascotController::Start() {
    EventCharacterBaseController::Start();
    // The effect stays hidden until the stage start scene shows it.
    SetActiveOpeningEffect(false);
}

void EventCharacterMascotController::InitEvent() {
    EventCharacterBaseController::InitEvent();
    if (eventType == EventType::StageStart || eventType == EventType::Result) {
        sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "Mascot");
    }
    // Looked up after the piece is noted, so the scene counts even when the model has no animator.
    auto* a = sceneObject()->GetComponentInChildren<Engine::SimpleAnimator>(true);
    switch (eventType) {
        case EventType::StageStart:
            SetActiveOpeningEffect(true);
            if (a) {
                a->Play(0, Hash("stagestart_mascot"), 0.0f, 0.0f);
                a->Play(1, Hash("mat_stagestart_mascot"), 0.0f, 0.0f);
            }
            break;
        case EventType::Result:
            if (a) {
                a->Play(0, Hash("gameresult_mascot"), 0.0f, 0.0f);
                a->Play(1, Hash("mat_gameresult_mascot"), 0.0f, 0.0f);
            }
            break;
        default: break;  // the mascot performs only these two scenes
    }
}

void EventCharacterMascotController::UpdateEvent(float deltaTime) {
    EventCharacterBaseController::UpdateEvent(deltaTime);
    if (eventType != EventType::Result) return;
    auto* a = sceneObject()->GetComponentInChildren<Engine::SimpleAnimator>(true);
    // When the result clip at index 0 has run out, the loop pair takes over. Only index 0 is
    // tested, and both indices start again together from that one test.
    if (a && !a->IsPlaying(0)) {
        a->Play(0, Hash("gameresult_mascot_loop"), 0.0f, 0.0f);
        a->Play(1, Hash("mat_gameresult_mascot_loop"), 0.0f, 0.0f);
    }
}

// --- the manager ----------------------------------------------------------------------------------

void EventCharacterManager::Awake() {
    SingletonComponent::Awake();
    ObjectTypeManagers::Set(sceneObject()->world(), ObjectTypeID::EventCharacter, this);
}

void EventCharacterManager::OnDestroy() {
    // Leaves the type table before the singleton base shuts down, the reverse of Awake's order.
    ObjectTypeManagers::Clear(sceneObject()->world(), ObjectTypeID::EventCharacter, this);
    SingletonComponent::OnDestroy();
}

void EventCharacterManager::Create(ObjectID objectID, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                   const std::optional<std::string>& customParam) {
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (room.IsMultiplay() && !room.IsHost()) return;
    if (ObjectManager* registry = ObjectManager::Instance()) {
        registry->Entry(objectID, ObjectTypeID::EventCharacter, position, rotation, 0, customParam);
    }
}

void EventCharacterManager::SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) {
    ObjectTypeManager::SetUpObject(object, param, isResume);
    auto* character = dynamic_cast<EventCharacterBaseController*>(&object);
    // Pruned before the duplicate check. A character that is set up again while still listed is
    // neither added a second time nor told to attack again.
    ForgetDestroyed();
    if (!character ||
        std::any_of(lists.begin(), lists.end(), [character](const auto& ref) { return ref.get() == character; }))
        return;
    lists.emplace_back(character);
    // The qualified name calls the base class's Attack itself, passing by any override in the
    // character's own class.
    character->CharacterBaseController::Attack();
}

void EventCharacterManager::RemoveList(ObjectBaseController& object) {
    ObjectTypeManager::RemoveList(object);
    const auto* character = dynamic_cast<const EventCharacterBaseController*>(&object);
    // With the empty references gone, the null that the cast gives for an object of another kind
    // matches nothing in the list.
    ForgetDestroyed();
    std::erase_if(lists, [character](const auto& ref) { return ref.get() == character; });
}

void EventCharacterManager::Remove(EventCharacterBaseController* character) {
    // Kept as a reference, so a character destroyed before the next pass is simply skipped there.
    if (character) removeLists.emplace_back(character);
}

void EventCharacterManager::UpdateObject(float deltaTime) {
    ObjectTypeManager::UpdateObject(deltaTime);
    // The queue is taken whole before the work starts: a Remove() made while these characters
    // leave goes into the emptied queue and waits for the next pass, and the loop's own list
    // doesn't change under it.
    const auto queued = std::move(removeLists);
    removeLists.clear();
    ObjectManager* registry = ObjectManager::Instance();
    for (const auto& ref : queued) {
        EventCharacterBaseController* c = ref.get();
        if (!c) continue;
        if (registry) registry->Remove(c);
        RemoveList(*c);
    }
}

void EventCharacterManager::ForgetDestroyed() const {
    std::erase_if(lists, [](const auto& ref) { return !ref.get(); });
}

EventCharacterBaseController* EventCharacterManager::GetFromIndex(int32_t index) const {
    // Count() drops destroyed entries before the list is indexed, so an index is a place among the
    // living: when the first of two characters is destroyed, index 0 gives the second.
    return index >= 0 && index < Count() ? lists[static_cast<size_t>(index)].get() : nullptr;
}

void EventCharacterManager::HideAll() {
    // The loop uses each reference without a null test, so the destroyed ones must go first.
    ForgetDestroyed();
    for (const auto& c : lists) c->sceneObject()->SetActive(false);
}
void EventCharacterManager::ShowAll() {
    ForgetDestroyed();
    for (const auto& c : lists) c->sceneObject()->SetActive(true);
}

void EventCharacterManager::PlaceAndPerform(EventType type, Engine::Light* light, const Engine::Transform* stand) {
    EventCharacterBaseController* c = CurrentCharacter();
    if (!c) {
        Engine::Debug::LogWarning("EventCharacterManager: no event character to perform yet");
        return;
    }
    // Placed before the scene begins, so the performance starts on the stand.
    if (stand) {
        c->transform()->set_position(stand->position());
        c->transform()->set_rotation(stand->rotation());
    }
    type == EventType::StageStart ? c->StageStartEvent() : c->ResultEvent();
    c->SetModelToneLight(light);
}

void EventCharacterManager::StageStartEvent(Engine::Light* light, const Engine::Transform* stand) {
    PlaceAndPerform(EventType::StageStart, light, stand);
}
void EventCharacterManager::ResultEvent(Engine::Light* light, const Engine::Transform* stand) {
    PlaceAndPerform(EventType::Result, light, stand);
}

void EventCharacterManager::HideOpeningEffect() {
    if (EventCharacterMascotController* mascot = CurrentMascot()) {
        mascot->SetActiveOpeningEffect(false);
    } else if (!CurrentCharacter()) {
        // Only an empty list is reported; a first character that isn't the mascot passes silently.
        Engine::Debug::LogWarning("EventCharacterManager: no mascot yet");
    }
}

}  // namespace Ovani
