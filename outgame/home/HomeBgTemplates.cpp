// The home 3D scene 101: a day location with a date display and a clock, a night location with
// the clock only; each with a looping stage clip, a tempo-driven decoration and its camera.
#include <string>
#include <vector>

#include "app/ui/UiKit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "outgame/home/HomeBgSceneController.h"
#include "outgame/home/OutGameHomeTalkContent.h"

namespace Ovani::OutGame {

namespace {

Engine::SceneObject* Child(Engine::Scene& scene, Engine::SceneObject* parent, std::string name) {
    Engine::SceneObject* node = Engine::SceneObject::Create(scene, std::move(name));
    node->transform()->SetParent(parent->transform(), false);
    return node;
}

// Objects are added in counting order because ShowDigit uses the index as the digit: Day1_7 lies
// at index 7. They start inactive, so the row stays blank until the first SetTime.
std::vector<Engine::Ref<Engine::SceneObject>> Digits(Engine::Scene& scene, Engine::SceneObject* parent, const std::string& name,
                                                     int count) {
    Engine::SceneObject* row = Child(scene, parent, name);
    std::vector<Engine::Ref<Engine::SceneObject>> digits;
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject* digit = Child(scene, row, name + std::to_string(i));
        digit->SetActive(false);
        digits.emplace_back(digit);
    }
    return digits;
}

// Builds one location and wires its parts into the controller's references. Nothing is started or
// hidden here; that is left to HomeBgLocationController::Initialize, which also registers the
// tempo group. Stage, camera, decoration and clock are made for both locations, the date only on
// request.
HomeBgLocationController* Location(Engine::Scene& scene, Engine::SceneObject* root, const char* name, bool withDate,
                                   Engine::Color sky) {
    Engine::SceneObject* node = Child(scene, root, name);
    auto* location = node->AddComponent<HomeBgLocationController>();
    Engine::SceneObject* stage = Child(scene, node, "Stage");
    auto* stageController = stage->AddComponent<HomeBgStageController>();
    stageController->animations.emplace_back(Ui::ClipPlayer(stage, {}, Ui::Clip("StageLoop", 8.0f, true)));
    location->stageController = Engine::Ref<HomeBgStageController>(stageController);
    auto* camera = Child(scene, node, "RenderCamera")->AddComponent<Engine::Camera>();
    // The location's sky: what its camera clears the home picture to before it draws.
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = sky;
    location->renderCamera = Engine::Ref<Engine::Camera>(camera);
    Engine::SceneObject* tempo = Child(scene, node, "TempoDecoration");
    auto* group = tempo->AddComponent<OutGameTempoAnimationGroup>();
    group->animations.emplace_back(Ui::ClipPlayer(tempo, {}, Ui::Clip("Beat", 0.5f)));
    // The group's timing is the beat, unlike the stage clip, which the stage controller plays and
    // stops itself.
    group->type = Framework::Sound::CallBackTiming::Beat;
    location->hrTempoAnimations.emplace_back(group);
    // Without a date the reference stays empty, and UpdateTime then sets the clock alone.
    if (withDate) {
        Engine::SceneObject* dateNode = Child(scene, node, "Date");
        auto* date = dateNode->AddComponent<HomeBgHRDateController>();
        date->day1Objects = Digits(scene, dateNode, "Day1_", 10);
        // The tens of a day run from 0 to 3, as day 31 gives 31 / 10 = 3, so four objects are
        // enough. The week row has seven, indexed by DayOfWeek.
        date->day10Objects = Digits(scene, dateNode, "Day10_", 4);
        date->weekObjects = Digits(scene, dateNode, "Week", 7);
        location->dateController = Engine::Ref<HomeBgHRDateController>(date);
    }
    Engine::SceneObject* clockNode = Child(scene, node, "Clock");
    auto* clock = clockNode->AddComponent<HomeBgHRTimeController>();
    // Both markers are left as created; the first SetTime switches one on and the other off.
    clock->amObject = Engine::Ref<Engine::SceneObject>(Child(scene, clockNode, "AM"));
    clock->pmObject = Engine::Ref<Engine::SceneObject>(Child(scene, clockNode, "PM"));
    clock->hour1Objects = Digits(scene, clockNode, "Hour1_", 10);
    // SetTime brings the hour down to 0 to 11 before splitting it, so the tens digit is only 0 or
    // 1. A 24-hour display would need a third object here, for 20 to 23.
    clock->hour10Objects = Digits(scene, clockNode, "Hour10_", 2);
    clock->minute1Objects = Digits(scene, clockNode, "Minute1_", 10);
    // Minutes end at 59, and 59 / 10 = 5, so the tens need the digits 0 to 5.
    clock->minute10Objects = Digits(scene, clockNode, "Minute10_", 6);
    location->timeController = Engine::Ref<HomeBgHRTimeController>(clock);
    return location;
}

// The controller sits on the root itself, because HomeBgScenes looks for it with GetComponent on
// the instantiated object and drops a scene that has none. Both locations hang under this root,
// and the controller's Initialize hides them until Show picks one.
Engine::SceneObject* BuildScene101(Engine::Scene& scene) {
    Engine::SceneObject* root = Engine::SceneObject::Create(scene, "hms0101");
    auto* controller = root->AddComponent<HomeBgSceneController>();
    controller->daytimeLocation = Engine::Ref<HomeBgLocationController>(Location(scene, root, "Daytime", true, {0.55f, 0.75f, 0.95f, 1}));
    controller->nightLocation = Engine::Ref<HomeBgLocationController>(Location(scene, root, "Night", false, {0.10f, 0.12f, 0.30f, 1}));
    return root;
}

}  // namespace

// The key is what SceneAddress(101) gives, in lower case and without the .prefab ending. A
// template for another background id needs its four-digit form in both places, such as hms0102 for
// 102.
void RegisterHomeBgTemplates(Engine::Templates& templates) { templates.Register("homebg/scene/hms0101/hms0101", BuildScene101); }

}  // namespace Ovani::OutGame
