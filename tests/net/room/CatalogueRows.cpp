// The catalogue's table: every code, how the turn player raises it, and the calls it makes.
#include "CatalogueHarness.h"

#include "serialization/Lz4Block.h"

namespace OvaniTest::Catalogue {

using Ovani::AppNetworkManager;
using C = Ovani::AppNetworkEventCode;
using S = Ovani::ObjectState;
using V3 = Engine::Vector3;

// Walks both lists in step, so the order of the calls counts as much as their text: the same calls
// in another order do not match.
bool CallsMatch(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    // One call too many or too few is a mismatch, and equal sizes keep actual[i] in range in the
    // loop. An empty expected list therefore matches nothing but an empty log.
    if (expected.size() != actual.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& e = expected[i];
        // An empty expected line has no last character to look at, so it is tested first and then
        // falls through to the exact comparison.
        if (!e.empty() && e.back() == '*') {
            // Compares the text before the star. For "Ball.interpolator.AddTimePosition(*" that is
            // the first 34 characters, and the time and position after them are free. compare()
            // clips its range to the string's end, so an actual line shorter than the prefix
            // counts as different and does not throw.
            if (actual[i].compare(0, e.size() - 1, e, 0, e.size() - 1) != 0) return false;
        } else if (e != actual[i]) {
            return false;
        }
    }
    return true;
}

namespace {

// The power is the value by which the log tells one hit record from another ("power 9"), so
// callers pass a different number for each record they need to recognise. The shooter type and the
// attribute are the same in all of them.
Ovani::EnemyHitInfomation Hit(int power) {
    Ovani::EnemyHitInfomation h;
    h.HitAttackPower = power;
    h.ShooterType = Ovani::BulletShooterType::PlayerSkill;
    h.HitAttributeId = Ovani::AttributeID::Red;
    return h;
}

// Builds the table. The raising functions capture nothing and look their objects up in the fakes
// they are handed, because each world has its own objects under the shared guids and a stored
// pointer would tie a row to one room.
std::vector<Row> MakeRows() {
    using R = AppNetworkManager&;
    using F = BattleFakes&;
    // The expected lines follow the fakes' log format: a guid shows as its first eight digits, a
    // vector as (x,y,z), and enums as numbers, so S::Dead reads 6 and S::Shot 11. A receiver of
    // To::Others means that the raising client is not expected to run the handler.
    // StartWaitingState expects no calls at all, and DebugCompare is recognised by its log text
    // instead. PlayerMovePosition sends 1.0001 and expects 1, so so small a fraction does not
    // reach the log line.
    return {
        {"StartWaitingState", C::StartWaitingState, To::All, [](R r, F) { r.StartWaitingState("Ovani.GameStateID.Wait"); }, {}},
        {"DebugCompare", C::DebugCompare, To::Others, [](R r, F) { r.DebugCompare("EnemyPositionGroup", 0, R"({"groupIndex":1})"); }, {},
         "EnemyPositionGroup が一致していません"},
        {"CreateObject", C::CreateObject, To::All,
         [](R r, F) { r.CreateObject(kNew, 77, 2, V3(1, 2, -0.5f), V3(0, 90, 0), std::string(R"({"LayerID":3})")); },
         {R"(ObjectManager.EntrySub(c0000000,77,2,(1,2,-0.5),(0,90,0),0,0,{"LayerID":3},0,0,false))"}},
        {"CreateChildObject", C::CreateChildObject, To::All,
         [](R r, F) { r.CreateChildObject(kEnemy, kNew, 78, 2, V3(1, 2, -0.5f), V3(0, 0, 0), std::nullopt); },
         {"ObjectManager.EntryChildSub(e0000000,c0000000,78,2,(1,2,-0.5),(0,0,0),0,0,null)"}},
        {"ReappearChild", C::ReappearChild, To::All, [](R r, F) { r.ReappearChild(kEnemy, 1.5f); },
         {"Enemy.groundHeight=1.5", "Enemy.Reappear()", "Enemy.isHit=false"}},
        {"WaveTime", C::WaveTime, To::Others, [](R r, F) { r.WaveTime(42); }, {"GameManager.waveClearTimer=42"}},
        {"WaveTurn", C::WaveTurn, To::Others, [](R r, F) { r.WaveTurn(5); }, {"GameManager.remainingTurn=5"}},
        {"Stamp", C::Stamp, To::All, [](R r, F) { r.SendStamp(7, 1); }, {"InGameUIManager.CreatePopupStamp(7)"}},
        {"DestroyObject", C::DestroyObject, To::All, [](R r, F f) { r.DestroyObject(&Object<FakeEnemy>(f, kEnemy)); },
         {"ObjectManager.DestroySub(e0000000)"}},
        {"AddCardChargeValue", C::AddCardChargeValue, To::All, [](R r, F) { r.AddCardChargeValue(2, 30); },
         {"GameManager.RecvAddChargeValue(2,30)"}},
        {"FinishGame", C::FinishGame, To::All, [](R r, F) { r.FinishGame(1234, true); },
         {"GameManager.OnTurnEndEvent()", "GameManager.score=1234", "GameManager.isMissionComplete=true", "GameManager.WaitBossDead()"}},
        {"GoPlay", C::GoPlay, To::All, [](R r, F) { r.GoPlay(); }, {"GameManager.isPlay=true"}},
        {"WaitWaveResult", C::WaitWaveResult, To::All, [](R r, F) { r.WaitWaveResult(V3(1, 2, 3)); },
         {"GameManager.OnTurnEndEvent()", "GameWaveController.UpdateCurrentWave()", "GameManager.WaitWaveResult((1,2,3))",
          "BallManager.DestroyAll()"}},
        {"WaveResult", C::WaveResult, To::All, [](R r, F) { r.WaveResult(10, 20); },
         {"GameWaveController.UpdateCurrentWave()", "GameManager.WaveResult(10,20)"}},
        {"BallState", C::BallState, To::Others, [](R r, F f) { r.BallState(&Object<FakeBall>(f, kBall), S::Dead, false); },
         {"Ball.ChangeState(6)"}},
        {"CheckNextTurn", C::CheckNextTurn, To::All, [](R r, F) { r.CheckNextTurn(V3(1, 0, 2)); }, {"GameManager.CheckNextTurn((1,0,2))"}},
        {"ShotSimulated", C::ShotSimulated, To::Others, [](R r, F) { r.ShotSimulated(30, 2, 1, 0.5f); },
         {"GameShotController.pullLengthRate=0.5", "GameShotController.Simulated(30,1)", "GameManager.ShotDragEvent(30)",
          "GameShotController.CalcCameraFOV(1)"}},
        {"ExitShot", C::ExitShot, To::All, [](R r, F) { r.ExitShot(45, 16, 20004, false); },
         {"GameManager.shotPower=16", "GameManager.ShotAngle=45", "AppSoundManager.PlaySEOneShotPan(20004,0,0,1)", "GameManager.PlayWait()",
          "GameShotController.StopSimulated()", "GameShotController.CalcCameraFOV(0)", "GameManager.ResetIsBulletAndIsAfterTeamSkill()",
          "GameManager.DisappearResistGimmick()", "AbilityManager.StartAbilityTimer(6)", "AbilityManager.StartAbilityTimer(5)"}},
        {"BallDispScale", C::BallDispScale, To::Others, [](R r, F) { r.BallDispScale(1, 0.5f); },
         {"BallManager.SetNextDispScaleRateAll(1,0.5)", "GameShotController.CalcCameraFOV(0)", "GameManager.CreateBallGenerate()",
          "InGameUIManager.HideTurnInfo()", "InGameUIManager.SetVisibleEnemySkillInfo(false)"}},
        {"IncWaveIndex", C::IncWaveIndex, To::All, [](R r, F) { r.IncWaveIndex(); }, {"GameWaveController.IncWaveIndex()"}},
        {"BallInfo", C::BallInfo, To::Others, [](R r, F f) { r.BallInfo(Object<FakeBall>(f, kBall), true, 0.25f, true, false); },
         {"Ball.interpolator.AddTimePosition(*", "Ball.OnUpdateParameters(judge=1,disp=true,hitStop=0.25,critical=true)"}},
        {"BallPosition", C::BallPosition, To::Others, [](R r, F f) { r.BallPosition(Object<FakeBall>(f, kBall)); },
         {"Ball.interpolator.AddTimePosition(*"}},
        {"SetMoveParam", C::SetMoveParam, To::All, [](R r, F f) { r.SetMoveParam(Object<FakeCharacter>(f, kChara), 3); },
         {"Chara.SetMoveIndex(3)"}},
        {"TeamSkillPerformance", C::TeamSkillPerformance, To::All, [](R r, F) { r.TeamSkillPerformance(true); },
         {"AppSoundManager.PlaySEOneShotPan(90001,0,0,1)", "GameCameraController.EndBlur(false)", "GameManager.UnionVorchPerformance(true)",
          "GameManager.ResetUnionVorchParameter()"}},
        {"TeamSkillJudge", C::TeamSkillJudge, To::All, [](R r, F) { r.TeamSkillJudge(2, 0.75f, 0); },
         {"InGameUIManager.GaugeJudgeTeamSkillGauge(2,0.75,0)"}},
        {"ReturnShotEvent", C::ReturnShotEvent, To::All, [](R r, F) { r.ReturnShotEvent(); }, {"GameManager.ReturnShotEvent()"}},
        {"ReturnShotCutin", C::ReturnShotCutin, To::Others, [](R r, F) { r.ReturnShotCutin(); }, {"GameManager.ReturnShotCutin()"}},
        {"ObstacleTrigger", C::ObstacleTrigger, To::All,
         [](R r, F f) {
             // This call takes its receiver group as an argument, so AllUsers here has to agree
             // with the To::All of the row. The position (3,0,4) is expected back as the first
             // argument of the ball's Warp.
             r.ObstacleTrigger(Object<FakeBall>(f, kBall), &Object<FakeWarpHole>(f, kWarp), 2, false, V3(3, 0, 4), -1, std::nullopt,
                               Ovani::ChannelMessageReceiverGroup::AllUsers);
         },
         {"Ball.Warp((3,0,4),(0,0,1))"}},
        {"ClearBall", C::ClearBall, To::All, [](R r, F) { r.ClearBall(); }, {"GameManager.ClearBall()"}},
        {"AddScore", C::AddScore, To::All, [](R r, F) { r.AddScore(V3(1, 2, -0.5f), 1, 500, 120, 5, true); },
         {"GameManager.AddScore(500)", "InGameUIManager.CreateDamageNum((1,2,-0.5),120,5)"}},
        {"EffectCreate", C::EffectCreate, To::All,
         [](R r, F f) {
             // One event leads to two calls: the effect, with its number 19 and the delay 0.25,
             // and then the sound 60004, which is played on the enemy passed as the first
             // argument. Changing a number here means changing it in the expected lines too.
             r.EffectCreate(Object<FakeEnemy>(f, kEnemy), 19, V3(1, 2, -0.5f), V3(0, 0, 0), V3(1, 1, 1), true, true,
                            Engine::Color(1, 0.5f, 0, 1), 0.25f, 60004);
         },
         {"EffectManager.CreateDelay(19,(1,2,-0.5),(0,0,0),(1,1,1),0.25,true,128)", "Enemy.PlayOneShotPan(60004,1)"}},
        {"HitStopTime", C::HitStopTime, To::Others, [](R r, F f) { r.HitStopTimer(Object<FakeEnemy>(f, kEnemy), 0.5f); },
         {"Enemy.AddHitStopTimer(0.5)"}},
        {"PlayerAttack", C::PlayerAttack, To::Others,
         [](R r, F f) {
             // The two vectors of the swing place differ, so an exchange of the two would show.
             // The expected lines put the ball's judge and the swing place before Player.Attack,
             // and since the match is by order, a handler that attacked first would fail.
             r.PlayerAttack(Object<FakePlayer>(f, kPlayer), true, &Object<FakeBall>(f, kBall), -30, Ovani::SwingPlace{V3(1, 0, 2), V3(3, 0, 0.5f)});
         },
         {"Ball.judgeID=1", "Player.swingPlace=(1,0,2),(3,0,0.5)", "Player.Attack(true,Ball,-30)"}},
        {"PlayerStateChange", C::PlayerStateChange, To::Others, [](R r, F f) { r.PlayerStateChange(Object<FakePlayer>(f, kPlayer), S::Shot); },
         {"Player.StateChange(11)"}},
        {"CharacterStateChange", C::CharacterStateChange, To::All,
         [](R r, F f) { r.CharacterStateChange(Object<FakeEnemy>(f, kEnemy), S::Damage, 50, true, std::nullopt, 3, true); },
         {"Enemy.attackedAttributeID=3", "Enemy.IsCritical=true", "Enemy.StateChange(5,50,(0,0,0),true)"}},
        {"EnemyDamage", C::EnemyDamage, To::All,
         [](R r, F f) { r.EnemyDamage(Object<FakeEnemy>(f, kEnemy), 80, false, V3(0, 1, 0), 2, true, 7, true, false, Hit(9)); },
         {"Enemy.attackedAttributeID=2", "Enemy.IsCritical=false", "Enemy.isAddBulltetCount=true", "Enemy.damageEffectType=0",
          "AbilityManager.EnemyHitInfomation=power 9", "Enemy.Damage(80,(0,1,0),true,false)"}},
        {"EnemyDamageRenda", C::EnemyDamageRenda, To::All,
         [](R r, F f) {
             // This entry is filled with values unlike the defaults, because the expected lines
             // show the first entry of the list being applied: attribute 4, critical, effect type
             // 1, damage 10 and force (0,2,0).
             Ovani::EnemyDamageParameter first;
             first.Damage = 10;
             first.AddForce = V3(0, 2, 0);
             first.AttackAttributeId = 4;
             first.IsCritical = true;
             first.DamageEffectType = 1;
             first.EnemyHitInfomation = Hit(7);
             // The two hit records tell their sources apart: the expected power is 7, from the
             // first entry, so the 99 given as the last argument must not turn up. The default
             // second entry is there for the length of the list, logged as [2], while the 3 is the
             // separate hit count logged as randaNum.
             r.EnemyDamageRenda(Object<FakeEnemy>(f, kEnemy), 3, 0.1f, 2.5f, {first, Ovani::EnemyDamageParameter{}}, Hit(99));
         },
         {"Enemy.randaNum=3", "Enemy.randaInterval=0.1", "Enemy.randalaunchSpeed=2.5", "Enemy.EnemyDamageParameters=[2]",
          "Enemy.attackedAttributeID=4", "Enemy.IsCritical=true", "Enemy.isAddBulltetCount=false", "Enemy.damageEffectType=1",
          "AbilityManager.EnemyHitInfomation=power 7", "Enemy.RandaDamage(10,(0,2,0),true)"}},
        {"CharacterDisappear", C::CharacterDisappear, To::All, [](R r, F f) { r.CharacterDisappear(Object<FakeEnemy>(f, kEnemy), true); },
         {"Enemy.Disappear(true)"}},
        {"PlayerMove", C::PlayerMove, To::All, [](R r, F) { r.PlayerMove(V3(1, 0, 2), V3(0, 90, 0), true); },
         {"Player.Move((1,0,2))", "Player.isMoveContinue=true", "Player.eulerAngles=(0,90,0)"}},
        {"ItemGet", C::ItemGet, To::All, [](R r, F f) { r.ItemGet(&Object<FakeSkillItem>(f, kPanel), &Object<FakeBall>(f, kBall)); },
         {"Panel.GetItem(Ball)", "GameManager.BeginGetSkillItem(Panel)"}},
        {"AssistInfo", C::AssistInfo, To::All, [](R r, F) { r.AssistInfo(3, 200); }, {"GameManager.SetupUnionVorchParameter(3,200)"}},
        {"BallReturn", C::BallReturn, To::All, [](R r, F) { r.BallReturn(V3(1, 2, 3)); }, {"GameManager.BallReturn((1,2,3))"}},
        {"SSInfo", C::SSInfo, To::All, [](R r, F) { r.SSInfo(true, 2, true); },
         {"InGameUIManager.SetSwitchButtonState(true)", "GameShotController.SpecialShot(103,2,true,true,false)"}},
        {"SpecialShotPerformance", C::SpecialShotPerformance, To::All, [](R r, F) { r.SpecialShotPerformance(Ovani::SpecialShotPhase::Start); },
         {"GameManager.SpecialShotPerformance(1)", "GameShotController.StopSimulated()"}},
        {"Turnover", C::Turnover, To::All, [](R r, F) { r.Turnover(); }, {"GameManager.Turnover()"}},
        {"EnemyAppearFinish", C::EnemyAppearFinish, To::Others, [](R r, F) { r.EnemyAppearFinish(); },
         {"EnemyManager.ResetTargetLifeGauge()", "EnemyManager.isFinishAppear=true", "EnemyManager.OnFinishAppear()"}},
        {"Continue", C::Continue, To::All, [](R r, F) { r.Continue(); }, {"GameManager.Continue()"}},
        {"ContinueYes", C::ContinueYes, To::All, [](R r, F) { r.ContinueYes(); }, {"GameManager.ContinueYes(false)"}},
        {"Gameover", C::Gameover, To::All, [](R r, F) { r.Gameover(); }, {"GameManager.Gameover()"}},
        {"TurnAnnounce", C::TurnAnnounce, To::All, [](R r, F) { r.TurnAnnounce(); }, {"GameManager.TurnAnnounce()"}},
        {"WaitNextTurn", C::WaitNextTurn, To::All, [](R r, F) { r.WaitNextTurn(); }, {"GameManager.WaitNextTurn()"}},
        {"PlayerMoveJoyStick", C::PlayerMoveJoyStick, To::Others, [](R r, F) { r.PlayerMoveJoyStick(Engine::Vector2(0.5f, -1)); },
         {"Player.DragDirection=(0.5,-1)"}},
        {"PlayerMovePosition", C::PlayerMovePosition, To::All,
         [](R r, F f) { r.PlayerMovePosition(Object<FakePlayer>(f, kPlayer), V3(1.0001f, 0, -2.5f)); },
         {"Player.SyncMovePosition((1,0,-2.5))"}},
        {"EnemyTurnAction", C::EnemyTurnAction, To::All,
         [](R r, F) {
             // The seed is not set here, and the expected line stops at "seed=*", so the row holds
             // whatever seed the call carries. The table number 5001 comes before the star and is
             // compared.
             Ovani::ActuateSkillParam p;
             p.isEnemy = true;
             p.skillTableID = 5001;
             p.targetGroupIndices = std::vector<int32_t>{1};
             r.EnemyTurnAction(p);
         },
         {"SkillManager.ActuateEnemySkill(12,table=5001,seed=*"}},
        {"GetSkillItemFinish", C::GetSkillItemFinish, To::All, [](R r, F) { r.GetSkillItemFinish(); }, {"GameManager.EndGetSkillItem()"}},
        {"GetSkillItemFadeFinish", C::GetSkillItemFadeFinish, To::All, [](R r, F) { r.GetSkillItemFadeFinish(); },
         {"GameManager.GetSkillItemFadeFinish()"}},
        {"StashObstacle", C::StashObstacle, To::All, [](R r, F f) { r.StashObstacle(Object<FakeWarpHole>(f, kWarp)); },
         {"PlacementObjectManager.StashObstacle(Warp)"}},
        {"RestoreObstacle", C::RestoreObstacle, To::All, [](R r, F) { r.RestoreObstacle(); }, {"PlacementObjectManager.RestoreObstacle()"}},
        {"InitShotAll", C::InitShotAll, To::Others, [](R r, F) { r.InitShotAll(); },
         {"BallManager.InitShotAll()", "EffectManager.Create(19,(0,0.2,0),(0,0,0),(1,1,1),TransparentFX)"}},
        {"BallDecTransfixCounter", C::BallDecTransfixCounter, To::All, [](R r, F f) { r.DecTransfixCounter(Object<FakeBall>(f, kBall)); },
         {"Ball.DecTransfixCounterSub()"}},
        {"ShotStopSimulated", C::ShotStopSimulated, To::Others, [](R r, F) { r.ShotStopSimulated(); }, {"GameShotController.StopSimulated()"}},
        {"ReviveEnemyGroup", C::ReviveEnemyGroup, To::All, [](R r, F) { r.ReviveEnemyGroup(3, true); }, {"EnemyManager.ReviveGroup(3)"}},
        {"EliminationEnemyGroup", C::EliminationEnemyGroup, To::All,
         [](R r, F) {
             // Both group indices are among the four groups that the field sets up. The list and
             // isAfterRemove come back in the expected call as [1,2] and true; its last argument,
             // false, is nothing this row sets.
             Ovani::EnemyEliminationParam p;
             p.targetGroupIndices = std::vector<int32_t>{1, 2};
             p.isAfterRemove = true;
             r.EliminationEnemyGroup(p);
         },
         {"EnemyManager.ReviveEliminationGroup([1,2],true,false)"}},
        {"EliminationMultiEnemyGroup", C::EliminationMultiEnemyGroup, To::All,
         [](R r, F) {
             // Three candidate groups and a count of two, so the list's length and the count
             // cannot be mistaken for each other in the log. As with the enemy's turn action, the
             // seed is left open; the star also covers whatever the line holds after it.
             Ovani::EnemyEliminationMultiParam p;
             p.targetGroupIndices = std::vector<int32_t>{0, 1, 2};
             p.eliminationCount = 2;
             p.isReviveEffect = true;
             r.EliminationMultiEnemyGroup(p);
         },
         {"EnemyManager.ReviveEliminationMultiGroup([0,1,2],2,seed=*"}},
        {"SpiderBossAttack", C::SpiderBossAttack, To::All,
         [](R r, F) {
             // The boss is named by guid and not by pointer, so a receiver can match it to its own
             // world's object. The expected line shows the guid and the table number but not the
             // target groups, so a change to the groups would not alter this row's result.
             Ovani::EnemySpiderBossAttackParam p;
             p.guid = kEnemy;
             p.skillTableID = 700;
             p.targetGroupIndices = std::vector<int32_t>{0};
             r.SpiderBossAttack(p);
         },
         {"EnemyManager.SpiderBossAttack(e0000000,700)"}},
        {"UndergroundBossSink", C::UndergroundBossSink, To::All,
         [](R r, F) {
             // The remaining life travels with the guid: 333 must arrive as it was sent, which
             // shows that the value comes from the event and not from the receiver's own enemy.
             Ovani::EnemyUndergroundBossSinkParam p;
             p.guid = kEnemy;
             p.Life = 333;
             r.UndergroundBossSink(p);
         },
         {"EnemyManager.UndergroundBossSink(e0000000,333)"}},
        {"RootTopLoopEnemyGroup", C::RootTopLoopEnemyGroup, To::All, [](R r, F) { r.RootTopLoopEnemyGroup(); },
         {"EnemyManager.RootTopLoopAllGroup()"}},
        {"RootTopShuffleEnemyGroup", C::RootTopShuffleEnemyGroup, To::All, [](R r, F) { r.RootTopShuffleEnemyGroup(); },
         {"EnemyManager.RootTopShuffleAllGroup()"}},
        {"SendTouchInfomation", C::SendTouchInfomation, To::All, [](R r, F) { r.SendTouchInfomation(V3(1, 0, 5)); },
         {"BulletManager.SetTouchInfomation((1,0,5))"}},
        {"MissJudgeDamage", C::MissJudgeDamage, To::All, [](R r, F f) { r.MissJudgeDamage(Object<FakeBall>(f, kBall)); },
         {"Ball.MissJudgeDamage()", "BGFenceWallController.Show(1.5)"}},
        {"OnBeginBossApper", C::OnBeginBossApper, To::All, [](R r, F) { r.OnBeginBossAppear(); }, {"GameManager.PlayBossBattleBGM()"}},
        {"DecrementDeckHp", C::DecrementDeckHp, To::All, [](R r, F) { r.DecrementDeckHp(100, 3, -1, false); },
         {"GameManager.DecDeckHp(100,3,-1)"}},
        {"RecoverDeckHp", C::RecoverDeckHp, To::All, [](R r, F) { r.RecoverDeckHp(50); }, {"GameManager.AddDeckHp(499,1)"}},
        {"ExitItemNextPosition", C::ExitItemNextPosition, To::All, [](R r, F) { r.ExitItemNextPosition(17); },
         {"GameManager.ExitItemNextPosition(17)"}},
        {"DispGuardUI", C::DispGuardUI, To::All,
         [](R r, F) {
             // A guarded hit shows a damage number of 0 at the hit point, and then the enemy found
             // by the guid is told of the guard. The three coordinates differ, so mixed-up axes
             // would show in the first line.
             Ovani::DispGuardUIParameter p;
             p.guid = kEnemy;
             p.hitPoint = V3(1, 2, 3);
             r.SendDispGuardUI(p);
         },
         {"InGameUIManager.CreateDamageNum((1,2,3),0,2)", "Enemy.OnDamageGuard()"}},
        {"SealedSkillItem", C::SealedSkillItem, To::All,
         [](R r, F) {
             // The 1 in the pair is the number that the field's panel was built with, and the
             // field lists that panel in items->panels. The expected calls link both sides, the
             // sealer to the panel and the panel to the sealer, before the game manager is told.
             Ovani::SealedSkillItemParameter p;
             p.pairList = std::vector<Ovani::SealedSkillItemPair>{{kSealer, 1}};
             r.SendSealedSkillItem(p);
         },
         {"Sealer.PairingSkillPanel(Panel)", "Panel.PairingEnemy(Sealer)", "GameManager.SetCompleteEnemyPrank(2)"}},
        {"SyncEnemyPositionGroup", C::SyncEnemyPositionGroup, To::Others,
         [](R r, F) {
             // The group index has to stay below 4, the number of formation groups the field
             // creates. Group and root get different numbers, so the line EnemyPositionGroup[2]
             // with root=4 shows that they were not exchanged.
             Ovani::SyncEnemyPositionGroupParameter p;
             p.groupIndex = 2;
             p.rootIndex = 4;
             r.SyncEnemyPositionGroup(p);
         },
         {"EnemyPositionGroup[2].OnSyncEnemyPositionGroup(root=4)"}},
        {"SetEnemyActiveSkillTriggerSign", C::SetEnemyActiveSkillTriggerSign, To::All, [](R r, F) { r.SetEnemyActiveSkillTriggerSign(); },
         {"GameManager.SetEnemyActiveSkillTriggerSign()"}},
        {"EnemyGhostHitLight", C::EnemyGhostHitLight, To::All, [](R r, F f) { r.SendEnemyGhostHitLight(Object<FakeGhost>(f, kGhost)); },
         {"Ghost.HitLight()"}},
        {"EnemyGolemRotationParam", C::EnemyGolemRotationParam, To::All,
         [](R r, F) {
             // The two rates differ, so swapping them would be noticed. Both are exact in binary
             // floating point, and print as 0.25 and 0.5 with no rounding tail.
             Ovani::EnemyGolemRotationParameter p;
             p.guid = kGolem;
             p.prevRadRate = 0.25f;
             p.prevRotRate = 0.5f;
             r.SendGolemHandRotateParameter(p);
         },
         {"Golem.RaiseRotateParameter(0.25,0.5)"}},
        {"EnemyRaijinThunder", C::EnemyRaijinThunder, To::All,
         [](R r, F) {
             // The guid selects which fake receives the call: it has to be the thunderer's, as the
             // expected line begins with that object's name. The table number and the command then
             // follow in the order in which they are set here.
             Ovani::EnemyRaijinThunderParam p;
             p._guidRaijin = kThunderer;
             p._followerSkillTableId = 300;
             p._command = 1;
             r.SendEnemyRaijinThunder(p);
         },
         {"Thunderer.AddEnemyRaijinThunderParam(300,1)"}},
        {"EnemyXmasTreeGauge", C::EnemyXmasTreeGauge, To::All,
         [](R r, F) {
             // The value is expected to reach the tree as an absolute setting,
             // SetGaugeValue(5000), and not as an amount to add to what the receiver already has.
             Ovani::EnemyXmasTreeGaugeParam p;
             p.guid = kTree;
             p.gaugeValue = 5000;
             r.SendXmasTreeGaugeValueParameter(p);
         },
         {"Tree.SetGaugeValue(5000)"}},
        {"FloorCountdown", C::FloorCountdown, To::All, [](R r, F) { r.FloorCountdown(Ovani::BGSignatureID::LastCount0, true); },
         {"BGSignatureController.Begin(4,false)", "AppSoundManager.PlaySEOneShotPan(70005,0,0,1)"}},
        {"RandaDamage", C::RandaDamage, To::All, [](R r, F f) { r.RandaDamage(Object<FakeEnemy>(f, kEnemy), 15, true, false, Hit(3)); },
         {"AbilityManager.EnemyHitInfomation=power 3", "Enemy.ApplyRandaDamage(15,true,false)"}},
        {"BallClearTransfixCounter", C::BallClearTransfixCounter, To::All,
         [](R r, F f) { r.ClearTransfixCounter(Object<FakeBall>(f, kBall)); }, {"Ball.ClearTransfixCounterSub()"}},
        {"BallSpecialMoveEnd", C::BallSpecialMoveEnd, To::All, [](R r, F f) { r.SpecialMoveEnd(Object<FakeBall>(f, kBall)); },
         {"GameManager.RecvSpecialMoveEnd()", "Ball.EndSpecialMoveSub()"}},
        {"StageKindStep", C::StageKindStep, To::All, [](R r, F f) { r.StageKindStep(Object<FakeEnemy>(f, kEnemy), 3); },
         {"Enemy.ApplyStep(3,(0,0,0))"}},
        {"EnemyTimeIncrease", C::EnemyTimeIncrease, To::All, [](R r, F f) { r.EnemyTimeIncrease(Object<FakeEnemy>(f, kEnemy), 2); },
         {"Enemy.ApplyTimeIncrease(2)"}},
    };
}

}  // namespace

// The table is built at the first call and lives until the program ends, so references to its rows
// stay valid between tests. Building it inside the function also avoids depending on the order in
// which the globals of other source files are initialised.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = MakeRows();
    return rows;
}

}  // namespace OvaniTest::Catalogue

namespace OvaniTest {

namespace {

// Stands in for a client's real event handler and keeps the payload in place of acting on it. It
// writes into a map owned by its creator, which must outlive the recorder and the executor that
// shares it.
class PayloadRecorder final : public Ovani::AppNetworkRaiseEventBase {
public:
    explicit PayloadRecorder(std::map<int, std::vector<uint8_t>>& out) : out_(out) {}
    // The payload may arrive in its LZ4 wrapping; unwrapping it here gives callers plain
    // MessagePack to compare. The map holds one payload per code, so if a code arrives twice the
    // later payload replaces the earlier one.
    void OnRaiseEventBytes(Ovani::AppNetworkEventCode code, std::span<const uint8_t> bytes, const std::string&) override {
        out_[static_cast<int>(code)] = Ovani::MessagePack::Lz4Block::Unwrap(bytes);
    }
    // An event delivered this way brings a pointer and a type instead of bytes, so there is
    // nothing to record.
    void OnRaiseEventObject(Ovani::AppNetworkEventCode, const void*, std::type_index, const std::string&) override {}

private:
    std::map<int, std::vector<uint8_t>>& out_;
};

}  // namespace

// Plays the whole table once in a room of two clients and collects what the second one receives.
// The result is keyed by the number of the event code.
std::map<int, std::vector<uint8_t>> CapturePayloads() {
    // Declared before the room so that it is destroyed after it: the room's executor still holds
    // the recorder, which refers to this map.
    std::map<int, std::vector<uint8_t>> out;
    CatalogueRoom room;
    // A room that cannot be set up gives an empty map, which a caller has to tell apart from a
    // complete capture.
    if (!room.Start()) return out;
    // Client 0 raises the events, and those sent to the others do not come back to it. Client 1 is
    // a receiver for both kinds, so its executor sees the codes of both.
    auto& executor = room.client(1).room->EventExecutor();
    auto recorder = std::make_shared<PayloadRecorder>(out);
    for (const auto& row : Catalogue::Rows()) {
        // The real handler goes before the recorder is added, so that the event is recorded
        // without also being acted out on this client's fakes. The swap is finished for the whole
        // table before the first event is raised; a code that turns up as a side effect of another
        // row thus meets the recorder too.
        executor.Remove(row.code);
        executor.Add(row.code, recorder);
    }
    // Raise steps the room six frames after each event, so a payload has time to arrive before the
    // next row is raised and before the map is returned.
    for (const auto& row : Catalogue::Rows()) room.Raise(row);
    return out;
}

}  // namespace OvaniTest
