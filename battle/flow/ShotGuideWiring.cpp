/*
 * Fills in the guide's callbacks and hands the shot controller to the view that draws it; without
 * a shot controller nothing is wired.
 */
#include "battle/flow/ShotGuideWiring.h"

#include "app/AppSoundManager.h"
#include "battle/field/BattleSound.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameShotGuideView.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

void WireShotGuide(GameManager& director) {
    if (!director.gameShotController) return;
    ShotGuidePath& guide = director.gameShotController->guide;
    // Sized from the settings as they stand now, so step counts raised afterwards can make a
    // longer aim allocate.
    guide.ReserveForSettings();
    guide.playGuideSound = [] { PlaySE(SoundID::se_serve_shot_guide, 1.0f); };
    // A placement object's collider may sit on a child of the object's root.
    guide.isPlacementObject = [](const Engine::Collider& collider) {
        const Engine::SceneObject* o = collider.sceneObject();
        const auto* object = o ? o->GetComponentInParent<ObjectBaseController>(true) : nullptr;
        return object && object->objectTypeID == ObjectTypeID::Placement;
    };
    Engine::SceneObject* shot = director.presentationObjects[static_cast<size_t>(GameManager::Presentation::GameShot)].get();
    // The view is optional: without the object or its component, the path and its sound are still
    // wired.
    if (auto* view = shot ? shot->GetComponent<GameShotGuideView>() : nullptr) view->Attach(*director.gameShotController, director);
}

}  // namespace Ovani::Battle
