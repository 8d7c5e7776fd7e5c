#pragma once
// The battle screen's control guides until the battle screen draws them: each call recorded in
// order, with its screen points.
#include <string>
#include <vector>

#include "battle/ports/PlayerPresentationPorts.h"
#include "engine/core/RecycledFrames.h"

namespace Ovani::Battle {

class PlayerControlGuideStandIn final : public Ports::IPlayerControlGuide {
public:
    struct Call {
        std::string name;  // "Drag", "DragCancel", "Flick" or "Tap"
        Engine::Vector2 begin, position;
    };
    // On recycled storage, as every battle fills it.
    Engine::RecycledFrames::Vector<Call> calls;

    void PlayerControlGuideDrag(const Engine::Vector2& begin, const Engine::Vector2& position) override {
        calls.push_back({"Drag", begin, position});
    }
    void PlayerControlGuideDragCancel() override { calls.push_back({"DragCancel", {}, {}}); }
    void PlayerControlGuideFlick(const Engine::Vector2& begin, const Engine::Vector2& position) override {
        calls.push_back({"Flick", begin, position});
    }
    void PlayerControlGuideTap(const Engine::Vector2& position) override { calls.push_back({"Tap", {}, position}); }
    // Kept out of `calls`, as last set.
    bool visible = false;
    void SetVisiblePlayerControlGuide(bool isVisible) override { visible = isVisible; }
};

}  // namespace Ovani::Battle
