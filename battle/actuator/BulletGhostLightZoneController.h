#pragma once
// The lit circle of a ghost lamp's light area: a bullet that stays where its area stands, at the
// area's size, and reveals each invisible ghost body it touches. Contacts arrive from the physics
// between steps and are only gathered (none while the bullet is paused); the bullet's own physics
// step acts on them while the battle is in play or a special shot waits in its loop, then forgets
// them. It has no end of its own: it goes when the object its record names leaves the field, or
// with the field's bullets.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/actuator/BulletBaseController.h"

namespace Ovani {

class BulletGhostLightZoneController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(205);
    // The enemy-extra row that names this kind: the light area obstacle's.
    static constexpr ObjectID kLightAreaObjectID = static_cast<ObjectID>(204);
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    // How often a body that stays in the light is reported again, in seconds of physics time.
    static constexpr float kReportInterval = 1.0f;
    std::vector<Collision> collisions;
    // The reveals this zone asked for (the turn player's client sends them).
    int32_t lightHits = 0;

    // Every collision that stays, none of the triggers: the light reveals a body for as long as
    // it touches it.
    bool TakesStays(const std::string& /*otherTag*/, bool trigger) override { return !trigger; }
    bool TakesEdge(const std::string& /*otherTag*/, bool trigger, bool exit) override { return !trigger && !exit; }
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& /*collision*/) override {}
    void OnTriggerEnter(const Collision& /*contact*/) override {}
    void OnTriggerStay(const Collision& /*contact*/) override {}
    void FixedUpdateObject(float deltaTime) override;
    // Made through the room as the lamp opens its area, it reaches each client in a frame of that
    // client's own; what it reveals goes through the room.
    bool IsComparedAtBarriers() const override { return false; }
    void Initialize() override;

protected:
    void InitAppear() override;

private:
    bool OwnerGone() const;
    // The bodies touched at the last step, each with the time since it was last reported.
    std::vector<std::pair<int32_t, float>> touching_, touchedNow_;
};

}  // namespace Ovani
