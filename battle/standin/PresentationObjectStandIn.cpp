/*
 * Passes visibility on to the scene object and counts a started event down by one in each unpaused
 * Update, a restart setting the full count again.
 */
#include "battle/standin/PresentationObjectStandIn.h"

#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

void PresentationObjectStandIn::SetActive(bool isActive) { sceneObject()->SetActive(isActive); }

bool PresentationObjectStandIn::IsActive() const { return sceneObject()->activeSelf(); }

void PresentationObjectStandIn::StartEvent() {
    framesLeft_ = eventFrames;
    ++events_;
    SetActive(true);
}

void PresentationObjectStandIn::Update() {
    if (!isPause && framesLeft_ > 0) --framesLeft_;
}

}  // namespace Ovani::Battle
