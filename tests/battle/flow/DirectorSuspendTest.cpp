// The director's own snapshot: its counters are written at a save point, survive the scene being
// torn down, and come back into a new director through the resume, which continues in the
// service shot; a room writes no play snapshot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "SuspendFixture.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameStatesItemMove.h"
#include "battle/flow/GameSuspend.h"
#include "battle/flow/GameWaveController.h"
#include "engine/core/Debug.h"
#include "engine/loop/LoopFixture.h"
#include "battle/field/ObjectBaseController.h"  // before the stand-ins, whose index templates need it whole
#include "battle/flow/FormationRecordFake.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/PresentationStandIns.h"
#include "battle/standin/TurnPresentationStandIn.h"
#include "battle/field/BallManager.h"
#include "data/user/UserDataManager.h"
#include "serialization/ExternalTool.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using namespace Ovani::Battle;
using Ovani::ApplicationState;
using Ovani::GameStateID;

class DirectorSuspendTest : public loop_test::LoopTest {
protected:
    Ovani::GameManager* MakeDirector() {
        Engine::LogCapture quiet;
        auto* d = Engine::SceneObject::Create("GameManager")->AddComponent<Ovani::GameManager>();
        return d;
    }

    // A director at a save point of wave index 1, turn slot 0 and card 2.
    Ovani::GameManager* Playing(GameStateID next, uint32_t waveId = 20) {
        auto* d = MakeDirector();
        d->isResumePlay = false;
        d->isTutorialPlay_ = false;
        d->questId = 1001;
        d->cardIndex_ = 2;
        d->playerTurnIndex_ = 0;
        d->deckHp->RestoreDeckHp(640, 1000);
        d->isFirstServiceShot = true;
        d->gameWaveController->WaveIndex = 1;
        d->gameWaveController->CurrentWaveID = waveId;
        d->nextState = next;
        return d;
    }
};

TEST_F(DirectorSuspendTest, SavePointRecordComesBackIntoANewDirector) {
    OvaniTest::SuspendStore s;
    auto* d = Playing(GameStateID::ServiceShot);
    d->deckHp->RestoreComboCount(9);
    d->deckHp->RestoreComboRecord(21, 5000);
    d->deckHp->SetScore(123456);
    d->specialShotParameter.Set(3);
    ASSERT_TRUE(StackInterruptedData(*d, s.store, ApplicationState::Play, "game-1"));
    s.RunPosted();
    ASSERT_TRUE(s.store.IsExistsPlayInterruptedData());
    // Not while the battle is resuming, and never in the enemy's turn.
    d->nextState = GameStateID::EnemyAttack;
    EXPECT_FALSE(StackInterruptedData(*d, s.store, ApplicationState::Play, "game-1"));
    Engine::DestroyImmediate(d->sceneObject());

    auto* again = MakeDirector();
    BattleResume::ResumeHooks hooks;
    hooks.restoreGameData = [again](const GameSaveData& save) { RestoreGameData(*again, save); };
    const auto outcome = BattleResume::RunResume(s.store, OvaniTest::FittingFacts(), hooks);
    EXPECT_EQ(outcome.resumeGameStateID, GameStateID::ServiceShot);
    EXPECT_EQ(again->deckHp->DeckHp, 640);
    EXPECT_EQ(again->deckHp->DeckHpMax, 1000);
    EXPECT_EQ(again->cardIndex_, 2);
    EXPECT_EQ(again->gameWaveController->WaveIndex, 1);
    EXPECT_TRUE(again->gameWaveController->IsWaitLoadInterruptedData);
    EXPECT_EQ(again->deckHp->ComboCountMax(), 21u);
    EXPECT_EQ(again->deckHp->TotalHitDamage(), 5000u);
    EXPECT_EQ(again->deckHp->ComboCount(), 0u);  // the combo of a new turn starts again
    EXPECT_EQ(again->deckHp->Score(), 123456);
    EXPECT_EQ(again->deckHp->warningDeckHp, 200);
    EXPECT_EQ(again->specialShotParameter.ChargeNumber, 3000);
}

// The union souls that appeared and the ball a union vorch left the turn with come back with the
// record; the resumed turn's ball takes that life.
TEST_F(DirectorSuspendTest, TheUnionSoulCountAndTheTakenBallComeBack) {
    OvaniTest::SuspendStore s;
    auto souls = std::make_shared<TurnPresentationRecorder>();
    world_.Provide<Ovani::BattlePorts::IUnionSoulCount>(souls);
    souls->SetAppearUnionSoulCount(3);
    auto* d = Playing(GameStateID::ServiceShot);
    ASSERT_TRUE(StackInterruptedData(*d, s.store, ApplicationState::Play, "game-1"));
    s.RunPosted();
    Engine::DestroyImmediate(d->sceneObject());
    souls->ResetAppearUnionSoulCount();

    auto* again = MakeDirector();
    BattleResume::ResumeHooks hooks;
    hooks.restoreGameData = [again](GameSaveData save) {
        // As a snapshot taken after a union vorch holds it.
        save.IsAfterUnionVorch = true;
        save.CurrentBallLife = 700;
        save.CurrentMovedDistance = 2.5f;
        RestoreGameData(*again, save);
    };
    EXPECT_EQ(BattleResume::RunResume(s.store, OvaniTest::FittingFacts(), hooks).resumeGameStateID, GameStateID::ServiceShot);
    EXPECT_EQ(souls->AppearUnionSoulCount(), 3);
    EXPECT_EQ(again->currentBallLife, 700);
    EXPECT_FLOAT_EQ(again->currentMovedDistance, 2.5f);
}

// The skills riding on the ball into the next shot and the last ball's marker are in the game
// record (the skills as JSON text of their own, which python3 reads from the line) and come back
// with it: the resumed ball carries the skills, the marker stands where it stood, shown as it
// was, and the next skill added takes an index after the restored ones.
TEST_F(DirectorSuspendTest, TheBallsSkillsAndTheLastBallMarkerComeBack) {
    OvaniTest::SuspendStore s;
    auto* balls = Engine::SceneObject::Create("BallManager")->AddComponent<Ovani::BallManager>();
    auto withMarker = [](Ovani::GameManager* d) {
        auto* marker = Engine::SceneObject::Create("LastBallMarker");
        marker->AddComponent<Ovani::LastBallPositionMarkerController>();
        d->presentationObjects[static_cast<size_t>(Ovani::GameManager::Presentation::LastBallMarker)] =
            Engine::Ref<Engine::SceneObject>(marker);
        return marker->GetComponent<Ovani::LastBallPositionMarkerController>();
    };
    auto* d = Playing(GameStateID::ItemAppear);
    withMarker(d)->SetActive(true);
    d->lastBallPosition = {1.5f, 0.0f, -4.0f};
    Ovani::BallSkillParam first;
    first.SkillID = 301;
    first.SkillTableID = 7;
    first.LeftTime = 2.5f;
    first.AddIndex = 0;
    Ovani::BallSkillParam second = first;
    second.SkillID = 412;
    second.AddIndex = 2;
    balls->registers.AddSkill(first, 1);
    balls->registers.AddSkill(second, 3);
    d->deckHp->SetScore(-42);

    GameInterruptedData record;
    record.gameSaveData = SaveGameData(*d, "game-1");
    OvaniTest::TempFile line;
    line.WriteText(InterruptedLines::ToLine(record));
    EXPECT_EQ(OvaniTest::RunPython("import json\n"
                                   "save = json.loads(open('" + line.path() + "').read())['GameSaveData']\n"
                                   "skills = json.loads(save['BallSkillJsonText'])\n"
                                   "print(save['IsItemLastPostionActive'], [(k['SkillID'], k['AddIndex'], k['LeftTime']) "
                                   "for k in skills['keys']], skills['values'], list(save)[-1], save['Score'])\n"),
              "True [(301, 0, 2.5), (412, 2, 2.5)] [1, 3] Score -42\n");

    ASSERT_TRUE(StackInterruptedData(*d, s.store, ApplicationState::Play, "game-1"));
    s.RunPosted();
    Engine::DestroyImmediate(d->sceneObject());
    balls->registers.ClearSkill();

    auto* again = MakeDirector();
    auto* marker = withMarker(again);
    marker->SetActive(false);
    BattleResume::ResumeHooks hooks;
    hooks.restoreGameData = [again](const GameSaveData& save) { RestoreGameData(*again, save); };
    ASSERT_EQ(BattleResume::RunResume(s.store, OvaniTest::FittingFacts(), hooks).resumeGameStateID,
              GameStateID::ItemAppear);
    const auto& skills = balls->registers.BallSkillDictionary();
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills.at(0).param, first);
    EXPECT_EQ(skills.at(0).cardIndex, 1);
    EXPECT_EQ(skills.at(2).param, second);
    EXPECT_EQ(skills.at(2).cardIndex, 3);
    EXPECT_EQ(balls->registers.skillAddIndex(), 3);
    EXPECT_TRUE(marker->IsActive());
    EXPECT_EQ(marker->sceneObject()->transform()->position(), Engine::Vector3(1.5f, 0.0f, -4.0f));

    // No skills are written as two empty lists; damaged text reads as none, and says so.
    balls->registers.ClearSkill();
    EXPECT_EQ(SerializeDictionary(balls->registers), R"({"keys":[],"values":[]})");
    Engine::LogCapture log;
    GameSaveData damaged = SaveGameData(*again, "game-1");
    damaged.BallSkillJsonText = R"({"keys":[{"SkillID":)";
    balls->registers.AddSkill(first, 1);
    RestoreGameData(*again, damaged);
    EXPECT_TRUE(balls->registers.BallSkillDictionary().empty());
    EXPECT_GE(log.Count(Engine::LogType::Error), 1u);
}

// A special move running at the snapshot comes back both as running and as the one to arm again
// at the resumed service shot; a resume into the enemy's turn, which has no shot, leaves both off.
TEST_F(DirectorSuspendTest, ARunningSpecialMoveComesBackToBeArmedAgain) {
    struct Case {
        GameStateID saved;
        bool activated;
        GameStateID resumed;
        bool restored;
    };
    const Case cases[] = {
        {GameStateID::ServiceShot, true, GameStateID::ServiceShot, true},
        {GameStateID::ServiceShot, false, GameStateID::ServiceShot, false},
        {GameStateID::ItemAppear, true, GameStateID::ItemAppear, true},
        {GameStateID::Play, true, GameStateID::EnemyAttack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Ovani::GameStateName(c.saved)) + (c.activated ? " running" : " idle"));
        OvaniTest::SuspendStore s;
        auto* d = Playing(c.saved);
        d->isSpecialMoveActivated_ = c.activated;
        ASSERT_TRUE(StackInterruptedData(*d, s.store, ApplicationState::Play, "game-1"));
        s.RunPosted();
        Engine::DestroyImmediate(d->sceneObject());

        auto* again = MakeDirector();
        BattleResume::ResumeHooks hooks;
        hooks.restoreGameData = [again](const GameSaveData& save) { RestoreGameData(*again, save); };
        EXPECT_EQ(BattleResume::RunResume(s.store, OvaniTest::FittingFacts(), hooks).resumeGameStateID, c.resumed);
        EXPECT_EQ(again->IsSpecialMoveActivated(), c.restored);
        EXPECT_EQ(again->isSpecialMoveResume, c.restored);
        Engine::DestroyImmediate(again->sceneObject());
    }
}

// A battle's world as the resume sees it: the suspend files, the quest's waves 10 and 20, the
// formation of two groups and the game camera.
class DirectorResumeTest : public DirectorSuspendTest {
protected:
    DirectorResumeTest() {
        quest->questId = 1001;
        quest->waves = 2;
        quest->waveIds = {10, 20};
        enemies->formation.resize(2);
        cameras->Build(world_.Get<Engine::SceneManager>().GetActiveScene());
        world_.Provide<BattleSuspendService>(service);
        world_.Provide<Ovani::Network::Ports::IQuestData>(quest);
        world_.Provide<Ovani::BattlePorts::IEnemyFormationRecord>(enemies);
        world_.Provide<Ovani::Network::Ports::IGameCameraManager>(cameras);
    }

    void Save(Ovani::GameManager* d) {
        ASSERT_TRUE(StackInterruptedData(*d, service->store(), ApplicationState::Play, GameId()));
        files.RunPosted();
        Engine::DestroyImmediate(d->sceneObject());
        // What a new battle scene starts from.
        enemies->IsDispTargetChargeGaugeFlag = false;
        enemies->bossEnemyTotalLife = 0;
        enemies->deadGroupIndexes.clear();
        enemies->waveEnemyAppearIndexEntryLists.clear();
        for (auto& group : enemies->formation) group.progress = {};
        enemies->IsWaitLoadInterruptedData = true;
        cameras->LoadCamera({});
    }

    Ovani::GameManager* Resumed() {
        auto* d = MakeDirector();
        Engine::LogCapture quiet;
        InitResume(*d);
        EXPECT_TRUE(d->isResumeFinish);
        return d;
    }

    static std::string GameId() { return Ovani::Utility::UserDataManager::Instance().GameID(); }

    OvaniTest::SuspendStore files;
    std::shared_ptr<BattleSuspendService> service = std::make_shared<BattleSuspendService>(files.MakeOptions(nullptr));
    std::shared_ptr<QuestDataStandIn> quest = std::make_shared<QuestDataStandIn>();
    std::shared_ptr<FormationRecordFake> enemies = std::make_shared<FormationRecordFake>(world_);
    std::shared_ptr<GameCameraManagerStandIn> cameras = std::make_shared<GameCameraManagerStandIn>();
};

// The formations come back while the resumed turn is still in the saved wave; the camera only
// after a return shot, whose bullet time moved it; the union gauge always.
TEST_F(DirectorResumeTest, FormationCameraAndUnionGaugeComeBackAsTheResumedStateNeeds) {
    const Ovani::Network::Ports::IGameCameraManager::CameraPose moved{
        {0.5f, 9.0f, -12.0f}, Engine::Quaternion::Euler(30.0f, 10.0f, 0.0f), 48.0f};
    struct Case {
        GameStateID saved;
        bool afterReturnShot, waveClear;
        GameStateID resumed;
        bool formation, camera;
    };
    const Case cases[] = {
        {GameStateID::ServiceShot, true, false, GameStateID::ServiceShot, true, true},
        {GameStateID::ServiceShot, false, false, GameStateID::ServiceShot, true, false},
        {GameStateID::WaitWaveResult, false, true, GameStateID::WaitWaveResult, false, false},
        {GameStateID::PlayerChange, false, true, GameStateID::PlayerChange, false, false},
        {GameStateID::PlayerChange, false, false, GameStateID::PlayerChange, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Ovani::GameStateName(c.saved)) + (c.afterReturnShot ? " after a return shot" : "") +
                     (c.waveClear ? " wave clear" : ""));
        auto* d = Playing(c.saved);
        d->isAfterReturnShot_ = c.afterReturnShot;
        d->isWaveClear = c.waveClear;
        d->SetupUnionVorchParameter(3, 4);
        enemies->IsDispTargetChargeGaugeFlag = true;
        enemies->bossEnemyTotalLife = 9000;
        enemies->deadGroupIndexes = {0};
        enemies->waveEnemyAppearIndexEntryLists = {0, 1};
        enemies->formation[1].progress.GroupIndex = 1;
        enemies->formation[1].progress.CurentRootIndex = 2;
        enemies->formation[1].progress.BeforePosition = {1.0f, 0.0f, 3.5f};
        cameras->LoadCamera(moved);
        Save(d);

        auto* again = Resumed();
        EXPECT_EQ(again->resumeGameStateID, c.resumed);
        EXPECT_EQ(again->unionVorchParameter.ChargeNumber, 3);
        EXPECT_EQ(enemies->IsWaitLoadInterruptedData, !c.formation);
        EXPECT_EQ(enemies->bossEnemyTotalLife, c.formation ? 9000 : 0);
        EXPECT_EQ(enemies->IsDispTargetChargeGaugeFlag, c.formation);
        EXPECT_EQ(enemies->deadGroupIndexes, c.formation ? std::vector<int32_t>{0} : std::vector<int32_t>{});
        EXPECT_EQ(enemies->waveEnemyAppearIndexEntryLists,
                  c.formation ? (std::vector<int32_t>{0, 1}) : std::vector<int32_t>{});
        EXPECT_EQ(enemies->formation[1].progress.CurentRootIndex, c.formation ? 2 : 0);
        EXPECT_EQ(enemies->formation[1].progress.BeforePosition.z, c.formation ? 3.5f : 0.0f);
        const auto pose = cameras->SaveCamera();
        const auto expected = c.camera ? moved : Ovani::Network::Ports::IGameCameraManager::CameraPose{};
        EXPECT_EQ(pose.position, expected.position);
        EXPECT_EQ(pose.rotation, expected.rotation);
        EXPECT_EQ(pose.fieldOfView, expected.fieldOfView);
        service->store().DeleteInterruptedData();
        Engine::DestroyImmediate(again->sceneObject());
    }
}

// A formation record of another group count belongs to other data: the wave's own stays.
TEST_F(DirectorResumeTest, AFormationRecordOfAnotherShapeIsNotApplied) {
    auto* d = Playing(GameStateID::ServiceShot);
    enemies->bossEnemyTotalLife = 9000;
    Save(d);
    enemies->formation.resize(3);
    Resumed();
    EXPECT_EQ(enemies->bossEnemyTotalLife, 0);
    EXPECT_TRUE(enemies->IsWaitLoadInterruptedData);
}

// Saved as the turn ended with the wave cleared: the resume hands the turn on before the
// player change shows the result.
TEST_F(DirectorResumeTest, AWaveResultResumeGoesOnWithTheNextTurn) {
    Save(Playing(GameStateID::WaitWaveResult));
    auto* d = Resumed();
    ASSERT_EQ(d->resumeGameStateID, GameStateID::WaitWaveResult);
    EXPECT_EQ(d->playerTurnIndex_, 0);
    EXPECT_EQ(d->cardIndex_, 2);
    Engine::LogCapture quiet;
    d->gameStateController = std::make_unique<Ovani::GameStateController>(d);
    UpdateResume(*d, 0.0f);
    EXPECT_EQ(d->playerTurnIndex_, 1);
    EXPECT_EQ(d->cardIndex_, 3);
    EXPECT_TRUE(d->isDispResult);
    EXPECT_EQ(d->NextState(), GameStateID::PlayerChange);
}

// The wave id is checked at its index along the quest's routes: a file whose wave does not fit is
// deleted and the battle starts at its opening with nothing restored; the fitting one resumes.
TEST_F(DirectorResumeTest, AWaveIdThatIsNotTheQuestsAtItsIndexIsRefused) {
    for (const auto& [waveId, fits] : {std::tuple{20u, true}, std::tuple{10u, false}, std::tuple{30u, false}}) {
        SCOPED_TRACE(waveId);
        Save(Playing(GameStateID::ServiceShot, waveId));
        ASSERT_TRUE(service->store().IsExistsPlayInterruptedData());
        auto* d = Resumed();
        EXPECT_EQ(d->resumeGameStateID, fits ? GameStateID::ServiceShot : GameStateID::OpeningProgress);
        EXPECT_EQ(service->store().IsExistsAnyInterruptedData(), fits);
        EXPECT_EQ(d->cardIndex_, fits ? 2 : 0);
        EXPECT_EQ(d->deckHp->DeckHpMax, fits ? 1000 : 0);
        service->store().DeleteInterruptedData();
        Engine::DestroyImmediate(d->sceneObject());
    }
}

}  // namespace
