#pragma once
// The rectangles of a stage that bound the players' running, their swing movement and the
// appearance of items, each built from a marker box laid out in the stage (hidden once read).
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Ovani::Battle {

class PlayerMoveRangeController : public Engine::Component {
public:
    // World x and z limits; the corners front-left, front-right, back-left, back-right.
    class Rect {
    public:
        void Setup(const Engine::SceneObject& baseObject, const Engine::SceneObject* rangeObject);
        float LimitLeft() const { return limitLeft; }
        float LimitRight() const { return limitRight; }
        float LimitFront() const { return limitFront; }
        float LimitBack() const { return limitBack; }
        const std::vector<Engine::Vector3>& PositionArray() const { return positionArray; }
        // x clamped to [left, right] and z to [back, front]; y kept.
        Engine::Vector3 Clamp(const Engine::Vector3& position) const;

        float limitLeft = 0.0f, limitRight = 0.0f, limitFront = 0.0f, limitBack = 0.0f;
        std::vector<Engine::Vector3> positionLists;
        std::vector<Engine::Vector3> positionArray;
    };

    Engine::Ref<Engine::SceneObject> rangeObject;
    Engine::Ref<Engine::SceneObject> outsideRangeObject;
    Engine::Ref<Engine::SceneObject> itemAppearRangeObject;

    const Rect& MoveRect() const { return moveRect; }
    const Rect& OutRangeRect() const { return outRangeRect; }
    void set_OutRangeRect(const Rect& rect) { outRangeRect = rect; }
    const Rect& ItemAppearRect() const { return itemAppearRect; }
    void set_ItemAppearRect(const Rect& rect) { itemAppearRect = rect; }

    void UpdatePositionList();
    void Awake() override;

private:
    Rect moveRect, outRangeRect, itemAppearRect;
};

}  // namespace Ovani::Battle
