#pragma once
// The cut-in of one room member after the timing gauge: its character placed in front of a
// rotating background, its animations, and the two voice sets the track is drawn from.
#include <vector>

#include "battle/skill/UnionVorchCutinVoice.h"
#include "engine/anim/Animation.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

class TeamSkillCutinController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> playerRootTramsform;
    Engine::Ref<Engine::Transform> background;
    Engine::Ref<Engine::Animation> animation;
    // The light the character's high model takes while it stands in the cut-in.
    Engine::Ref<Engine::Light> eventLight;
    float rotationSpeed = 40.0f;  // degrees per second
    std::vector<VoiceParam> voiceParams1, voiceParams2;
    int PlayVoiceIndex = 1;

    void Awake() override;
    void Update() override;
    void Step(float deltaTime);

    // The character at the cut-in's player root, unmoved and unturned there.
    void SetPlayer(Engine::Transform* player);
    // Index 0 draws 1 or 2 with equal chance; any index but 1 and 2 has no set.
    const std::vector<VoiceParam>* GetVoiceParam(int index);
    void StartAnimations();
    bool IsPlayingCurrentAnimation() const;
    void SetActive(bool active);

    // Kept as it was built: the voice set is drawn on this cut-in's own generator, not the
    // world's seeded one, so members of a room may hear different sets and the draw never moves
    // the sequence every client must share.
    Engine::Random localRandom{0};
};

}  // namespace Ovani::Battle
