#pragma once
// The characters that perform in the battle's event scenes: today the stage mascot, who stands
// beside the stage in the opening and at the result. The manager creates them through the
// registry (on the host; the creation event brings them everywhere), steps them, places them on
// the scenes' stands and removes them at the end of a frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/field/ObjectTypeManager.h"
#include "battle/player/CharacterBaseController.h"
#include "battle/player/PlayerEventTypes.h"
#include "engine/core/RecycledFrames.h"
#include "framework/SingletonComponent.h"

namespace Engine {
class Light;
}

namespace Ovani {

class EventCharacterBaseController : public CharacterBaseController {
public:
    EventType eventType = EventType::Invalid;
    std::vector<Engine::Ref<Engine::Component>> toneShaderController;

    bool DoUsePool() const override { return false; }
    // The stage's staging, not the battle's state: the host's creation event reaches each client
    // on that client's own clock.
    bool IsComparedAtBarriers() const override { return false; }
    void StageStartEvent();
    void ResultEvent();
    // prefix + "_" + a variant 1..itemNum, two digits. A voice is this client's own: the variant
    // comes from the local source, so it never moves the draws the room shares. The cue is
    // written into this thread's kept line, for the sound to read at once: the next call writes
    // over it.
    static const std::string& GetPlayCue(std::string_view prefix, int itemNum);
    void SetModelToneLight(Engine::Light* light);

    void Awake() override;
};

class EventCharacterMascotController final : public EventCharacterBaseController {
public:
    // The mascot's object id, the one the start makes.
    static constexpr ObjectID EventCharcater_Mascot = ObjectID(7);

    Engine::Ref<Engine::SceneObject> openingEffect;

    void SetActiveOpeningEffect(bool isActive);
    void StageStartVoice();
    void GameFinishVoice();
    void Start() override;

protected:
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
};

class EventCharacterManager : public Framework::SingletonComponent<EventCharacterManager>, public ObjectTypeManager {
public:
    void Awake() override;
    void OnDestroy() override;

    // On the host only (solo counts as the host): the registry's creation, raised to all clients.
    void Create(ObjectID objectID, const Engine::Vector3& position, const Engine::Vector3& rotation,
                const std::optional<std::string>& customParam);

    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;
    void RemoveList(ObjectBaseController& object) override;
    bool ReturnsToPool(const ObjectBaseController&) const override { return false; }
    void UpdateObject(float deltaTime) override;
    // Queued, and taken off the field at the end of the next per-frame pass.
    void Remove(EventCharacterBaseController* character);

    EventCharacterBaseController* GetFromIndex(int32_t index) const;
    EventCharacterBaseController* CurrentCharacter() const { return GetFromIndex(0); }
    // The first character when it is the stage mascot, else none.
    EventCharacterMascotController* CurrentMascot() const {
        return dynamic_cast<EventCharacterMascotController*>(CurrentCharacter());
    }
    int32_t Count() const {
        ForgetDestroyed();
        return static_cast<int32_t>(lists.size());
    }
    void HideAll();
    void ShowAll();
    // The first character on the scene's stand (none: where it is), performing; without an
    // event character yet these report it and do nothing.
    void StageStartEvent(Engine::Light* light, const Engine::Transform* stand);
    void ResultEvent(Engine::Light* light, const Engine::Transform* stand);
    void HideOpeningEffect();

private:
    void PlaceAndPerform(EventType type, Engine::Light* light, const Engine::Transform* stand);
    // Characters destroyed with their scene (a battle begun again) leave without a removal: the
    // list forgets them as it is read.
    void ForgetDestroyed() const;
    // On recycled storage: the manager is made anew with each battle, and its first character would
    // otherwise take a block from the heap there.
    mutable Engine::RecycledFrames::Vector<Engine::Ref<EventCharacterBaseController>> lists;
    std::vector<Engine::Ref<EventCharacterBaseController>> removeLists;
};

}  // namespace Ovani
