/*
 * A plain data component whose accessors return references to the voice sets it holds, so what a
 * caller changes through them changes this player's own set, and a reference must not outlive the
 * component.
 */
#pragma once
// The voice sets a player draws its lines from, one per situation (set in the editor).
#include "battle/player/ObjectRandomPlaySE.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

class PlayerVoiceController : public Engine::Component {
public:
    // A new situation needs both a set here and its accessor below.
    ObjectRandomPlaySE shotServeSe, shotNormalSe, shotVorchSe, shotDivingSe, turnStartSe, shotSkillSe, waveClearSe,
        continueSe, gameoverSe, highscoreSe, playerChangeSe, stageStartSe;

    ObjectRandomPlaySE& ShotServeSe() { return shotServeSe; }
    ObjectRandomPlaySE& ShotNormalSe() { return shotNormalSe; }
    ObjectRandomPlaySE& ShotVorchSe() { return shotVorchSe; }
    ObjectRandomPlaySE& ShotDivingSe() { return shotDivingSe; }
    ObjectRandomPlaySE& TurnStartSe() { return turnStartSe; }
    ObjectRandomPlaySE& ShotSkillSe() { return shotSkillSe; }
    ObjectRandomPlaySE& WaveClearSe() { return waveClearSe; }
    ObjectRandomPlaySE& ContinueSe() { return continueSe; }
    ObjectRandomPlaySE& GameoverSe() { return gameoverSe; }
    ObjectRandomPlaySE& HighscoreSe() { return highscoreSe; }
    ObjectRandomPlaySE& PlayerChangeSe() { return playerChangeSe; }
    ObjectRandomPlaySE& StageStartSe() { return stageStartSe; }
};

// A model part reference for the editor.
struct PlayerParts {
    // The two references are set independently: nothing here derives PartsTransform from Parts, so
    // whoever fills them must keep them on the same model part.
    Engine::Ref<Engine::SceneObject> Parts;
    Engine::Ref<Engine::Transform> PartsTransform;
};

}  // namespace Ovani::Battle
