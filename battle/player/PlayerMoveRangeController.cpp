/*
 * Measures three marker boxes into axis-aligned world rectangles for callers to clamp positions
 * against. Awake reads the markers first and then deactivates them; the references stay, so
 * UpdatePositionList can measure them again. A Rect is a snapshot and does not follow a marker
 * that moves later.
 */
#include "battle/player/PlayerMoveRangeController.h"

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

void PlayerMoveRangeController::Rect::Setup(const Engine::SceneObject& baseObject, const Engine::SceneObject* range) {
    positionLists.clear();
    if (!range) return;
    // The base's world position plus the marker's local offset: the base's rotation and scale do
    // not enter.
    const Engine::Vector3 c = baseObject.transform()->position() + range->transform()->localPosition();
    const float hx = range->transform()->localScale().x / 2.0f;
    const float hz = range->transform()->localScale().z / 2.0f;
    positionLists = {c + Engine::Vector3(-hx, 0, hz), c + Engine::Vector3(hx, 0, hz), c + Engine::Vector3(-hx, 0, -hz),
                     c + Engine::Vector3(hx, 0, -hz)};
    // The limits rely on the corner order above: a centre of (0, 0, -10) with scale 12 by 4 gives
    // left -6, front -8, right 6, back -12.
    limitLeft = positionLists[0].x;
    limitFront = positionLists[0].z;
    limitRight = positionLists[1].x;
    limitBack = positionLists[2].z;
    positionArray = positionLists;
}

Engine::Vector3 PlayerMoveRangeController::Rect::Clamp(const Engine::Vector3& p) const {
    return {Engine::Mathf::Clamp(p.x, limitLeft, limitRight), p.y, Engine::Mathf::Clamp(p.z, limitBack, limitFront)};
}

void PlayerMoveRangeController::UpdatePositionList() {
    moveRect.Setup(*sceneObject(), rangeObject.get());
    outRangeRect.Setup(*sceneObject(), outsideRangeObject.get());
    itemAppearRect.Setup(*sceneObject(), itemAppearRangeObject.get());
}

void PlayerMoveRangeController::Awake() {
    UpdatePositionList();
    for (Engine::SceneObject* marker : {rangeObject.get(), outsideRangeObject.get(), itemAppearRangeObject.get()}) {
        if (marker) marker->SetActive(false);
    }
}

}  // namespace Ovani::Battle
