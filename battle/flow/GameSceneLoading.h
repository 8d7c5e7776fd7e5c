#pragma once
// The three scenes of a battle. The root scene (GameSceneRoot) fetches the quest data, loads the
// wave assets and the card resources one kind after the other, then, side by side, the
// background with the battle scene and the object pools. The battle scene (GameScene) loads the
// battle screen scene on top and creates the game camera, the director and the enemy formation
// manager. Both report their progress through CommonObject.
//
// A step that fails, or a game the quest data cannot set up, ends the load with an error dialog
// and a return to the out-game: the loading screen never stays up with nothing behind it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Task.h"
#include "engine/scene/Component.h"
#include "net/api/game/GameRequests.h"
#include "net/api/schedule/ScheduleRequests.h"

namespace Engine {
class SceneManager;
}

namespace Ovani {
class GameManager;
}

namespace Ovani::Battle {

inline constexpr const char* kGameSceneName = "GameScene";
inline constexpr const char* kInGameUISceneName = "InGameUIScene";
inline constexpr const char* kGameBackGroundAddress = "ingame/bg/gamebackground/gamebackground";
inline constexpr const char* kGameCameraAddress = "ingame/camera/gamecamera";
inline constexpr const char* kGameManagerAddress = "ingame/gamemanager/gamemanager";
inline constexpr const char* kEnemyPositionManagerAddress = "ingame/enemypositionmanager/enemypositionmanager";

// What the battle's loading reaches outside itself, one per world. Empty members take the real
// service: the game API for the two requests, the error dialog and the out-game for a failure.
struct BattleLoadServices {
    std::function<Engine::Task<std::shared_ptr<const Api::Game::UserGameInfo>>()> fetchGameInfo;
    std::function<Engine::Task<std::shared_ptr<const Api::Schedule::TutorialQuestsResponse>>()> fetchTutorialQuests;
    std::function<void(const std::string& reason)> onLoadFailed;
    // The stage's own background, for stages from 10000 on (the background manager).
    std::function<Engine::Task<bool>(uint32_t stageId)> loadStageBackGround;
    // Hears each change of the root, battle scene or pool progress as it is made (a loading
    // screen in another world follows the load with it).
    std::function<void()> onProgress;
};

// What the loading did, for the loading screen's tests and the battle's trace.
struct BattleLoadRecord {
    std::vector<float> rootProgress;  // LoadProgressOfGameSceneRoot after each change
    std::vector<float> poolProgress;  // LoadProgressOfObjectPool after each change
    std::vector<std::string> failures;
    std::vector<uint32_t> illustCardIds;  // what the card illustrations were asked for
    int gameInfoRequests = 0;
    int tutorialRequests = 0;
    int stageBackGrounds = 0;
};

class GameSceneRoot : public Engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    bool isInit() const { return isInit_; }

    // The distinct card ids of the deck in slot order; the tutorial's illustration is its third
    // card, or the first when the deck has fewer than three distinct cards.
    static uint32_t TutorialIllustCardId(const std::vector<uint32_t>& cardIds);

private:
    Engine::Task<void> Run(bool tutorial);
    Engine::Task<std::string> Load(bool tutorial);
    Engine::Task<std::string> LoadBackGroundAndScene();
    void RootStep();
    void PoolStep();

    bool isInit_ = false;
    // The pools' start-up objects and players are made: the background and the battle scene
    // are made after them.
    bool isStartObjectsMade_ = false;
    float loadSegmentCount_ = 9.0f;
    float loadedSeg_ = 0.0f;
    float loadPoolSegmentCount_ = 2.0f;
    float loadedPoolSeg_ = 0.0f;
};

class GameScene : public Engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    static bool IsInit();

private:
    Engine::Task<void> Run();
    Engine::Task<std::string> Load();
    void Step();

    float loadSegmentCount_ = 4.0f;
    float loadedSeg_ = 0.0f;
    Engine::Ref<Engine::SceneObject> gameManager_;
    Engine::Ref<Engine::SceneObject> enemyPositionManager_;
    Engine::Ref<Engine::SceneObject> gameCamera_;
};

// Ends a battle load that cannot go on: the reason is logged and recorded, the loading screen
// goes and the out-game comes back (after the player has read the error dialog, when there is one).
void FailBattleLoad(const std::string& reason);
// Takes the player out of a battle that cannot go on, with its reason, whatever hook its load
// set for its failures: the error dialog, then the out-game (which leaves a room the client is
// in). The solo battle's session and a room's client leave this one way.
void LeaveFailedBattle(const std::string& reason);

// The root scene under "GameSceneRoot" and the battle scene under "GameScene".
void RegisterGameSceneRoot(Engine::SceneManager& scenes);
void RegisterGameScene(Engine::SceneManager& scenes);
// The builders of the battle scene's templates (background, game camera, director, enemy
// formation manager) under the addresses above, and the battle screen scene under
// "InGameUIScene".
void RegisterGameSceneTemplates();
// The director's template values: the addresses of its presentation objects' templates (the
// object registry's is the director's own default).
void UsePresentationTemplates(GameManager& director);
void RegisterInGameUIScene(Engine::SceneManager& scenes);

}  // namespace Ovani::Battle
