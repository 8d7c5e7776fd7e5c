/*
 * Takes a turn from the enemies' appearance to the point where shots are checked. The director's
 * part runs EnemyAppear, then the trigger sign unless this is the first appearance or the
 * tutorial, and both lead to ItemAppear, which hands over to EnemyPrank, which calls CheckShot.
 * States join a room barrier on entry, poll it in their updates and end it once it is ready; the
 * exits end it again for a state that is left early. The turn, the wave row and flags such as
 * isCheckShot live in the GameManager, while the enemies, items and cards are reached through
 * ports that may be absent.
 */
#include "battle/flow/GameStatesAppear.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSuspend.h"
#include "battle/flow/GameStatesItemMove.h"
#include "battle/flow/GameWaveController.h"
#include "battle/player/CardManager.h"
#include "battle/ports/AppearPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/standin/TutorialScriptStandIn.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/BarrierNames.h"

namespace Ovani {

using Engine::Debug;
using BattlePorts::EnemyAppearCondition;

namespace {

AppNetworkManager& Room(GameManager& gm) { return AppNetworkManager::Of(gm.sceneObject()->world()); }
BattlePorts::IEnemyAppear* Enemies(GameManager& gm) { return gm.sceneObject()->world().Find<BattlePorts::IEnemyAppear>(); }
BattlePorts::IItemAppear* Items(GameManager& gm) { return gm.sceneObject()->world().Find<BattlePorts::IItemAppear>(); }

// Without a script the step reads as ServiceShot, which matches none of the steps tested in this
// code: no union souls are placed and the panels take the AppearNext branch.
Battle::TutorialProgress TutorialStep(GameManager& gm) {
    const auto* script = gm.sceneObject()->world().Find<Battle::TutorialScriptStandIn>();
    return script ? script->tutorialProgress : Battle::TutorialProgress::ServiceShot;
}

}  // namespace

std::string_view OvaniBarrierTypeName(ItemAppearState) { return BarrierTypeName::ItemAppearState; }

// The switch has no default, so a compiler can warn when a new state lacks a name here. OnExit of
// ItemAppear also uses these names in its error log.
std::string_view OvaniBarrierMemberName(ItemAppearState state) {
    switch (state) {
        case ItemAppearState::Wait: return "Wait";
        case ItemAppearState::AppearSupplyItem: return "AppearSupplyItem";
        case ItemAppearState::AppearSupplyItemWait: return "AppearSupplyItemWait";
        case ItemAppearState::Appear: return "Appear";
        case ItemAppearState::AppearWait: return "AppearWait";
        case ItemAppearState::AppearNext: return "AppearNext";
        case ItemAppearState::AppearNextWait: return "AppearNextWait";
        case ItemAppearState::AppearNextOther: return "AppearNextOther";
        case ItemAppearState::AppearNextOtherWait: return "AppearNextOtherWait";
        case ItemAppearState::EnemyPrank: return "EnemyPrank";
        case ItemAppearState::Exit: return "Exit";
    }
    return "Unknown";
}

std::string_view OvaniBarrierTypeName(EnemyPrankState) { return BarrierTypeName::EnemyPrankState; }

std::string_view OvaniBarrierMemberName(EnemyPrankState state) {
    switch (state) {
        case EnemyPrankState::Wait: return "Wait";
        case EnemyPrankState::EnableCheck: return "EnableCheck";
        case EnemyPrankState::ExecutionPrank: return "ExecutionPrank";
        case EnemyPrankState::CompleteWait: return "CompleteWait";
        case EnemyPrankState::ExitWait: return "ExitWait";
        case EnemyPrankState::Exit: return "Exit";
    }
    return "Unknown";
}

// ----- the director: EnemyAppear ---------------------------------------------------------------

void GameManager::InitEnemyAppear() {
    auto* enemies = Enemies(*this);
    auto* items = Items(*this);
    if (enemies) {
        enemies->ActivateFormation();
        enemies->CheckBossListCount();
    }
    // The wave's row by pointer: a conditional with std::nullopt would copy the whole item.
    const Table::WaveItem* wave =
        gameWaveController.get() && gameWaveController->CurrentWaveItem() ? &*gameWaveController->CurrentWaveItem() : nullptr;
    // With no wave controller or no current row, nothing is positioned and the wave is not begun,
    // yet the rest of the entry still runs.
    if (wave) {
        // The boss brought on by its warning already stands in its formation.
        if (enemies && !isBossOnlyAppear && !isSilkHatOnlyAppear) enemies->SetupEnemyPosition(*wave);
        if (items) items->SetupSupplyItemPosition(*wave);
        gameWaveController->BeginWave();
    }
    isPerfectClear = true;
    const bool myTurn = IsMyTurn();
    if (myTurn) {
        // The boss flag is tested first, so if both flags were set the request would be
        // WithoutBoss. Only the turn player's client computes the condition and makes the request.
        enemyAppearCondition = isBossOnlyAppear      ? EnemyAppearCondition::WithoutBoss
                               : isSilkHatOnlyAppear ? EnemyAppearCondition::WithoutSilkHat
                                                     : EnemyAppearCondition::All;
        if (enemies) enemies->Request(enemyAppearCondition);
    }
    // Both flags hold for one appearance. They are cleared on each client, and only after the
    // position setup and the condition above have read them.
    isBossOnlyAppear = false;
    isSilkHatOnlyAppear = false;
    // Cleared so that the update may go on to the trigger sign; EnemyPrank sets it again once the
    // shot check has been called.
    isCheckShot = false;
    // The others take the end of the appearance from the turn player's notice, which may come
    // before they enter this state; each takes one notice as it leaves, so only the turn player
    // clears it here.
    if (auto* cameras = sceneObject()->world().Find<BattlePorts::IBattleCameras>()) cameras->SwitchGameCamera();
    if (enemies && myTurn) enemies->set_isFinishAppear(false);
    Room(*this).StartWaitingState(GameStateID::EnemyAppear);
}

void GameManager::UpdateEnemyAppear(float /*deltaTime*/) {
    auto* enemies = Enemies(*this);
    // The local appearance comes before the room: the barrier is not even asked while the request
    // is pending or the enemies are still coming in.
    if (!enemies || enemies->isRequest() || !enemies->isFinishAppear()) return;
    AppNetworkManager& room = Room(*this);
    if (!room.IsWaitingStateReady(GameStateID::EnemyAppear)) return;
    room.EndWaitingState(GameStateID::EnemyAppear);
    const bool myTurn = IsMyTurn();
    // The first appearance and the tutorial skip the trigger sign and go straight to the items. In
    // later waves the sign state calls ItemAppear itself when it is done.
    if (isTutorialPlay_ || isFirstEnemyAppear) {
        ItemAppear();
        isFirstEnemyAppear = false;
    } else if (!isCheckShot) {
        EnemyActiveSkillTriggerSign();
    }
    // The others took this appearance's notice as they left it.
    if (myTurn || isTutorialPlay_) enemies->set_isFinishAppear(false);
}

void GameManager::ExitEnemyAppear() {
    if (!IsMyTurn() && !isTutorialPlay_) {
        // Repeated from the update, because a client without the turn can be moved on before its
        // own update has got that far; the first appearance must still count as over.
        isFirstEnemyAppear = false;
        isCheckShot = true;
        // One notice is taken per appearance, as it is left.
        if (auto* enemies = Enemies(*this)) enemies->set_isFinishAppear(false);
    }
    // Covers leaving before the update has ended the barrier, so that no wait of this state is
    // left open.
    Room(*this).EndWaitingState(GameStateID::EnemyAppear);
}

// ----- the director: the active-skill trigger sign ---------------------------------------------

void GameManager::InitEnemyActiveSkillTriggerSign() {
    Room(*this).StartWaitingState(GameStateID::EnemyActiveSkillTriggerSign);
}

void GameManager::UpdateEnemyActiveSkillTriggerSign(float deltaTime) {
    if (!Room(*this).IsWaitingStateReady(GameStateID::EnemyActiveSkillTriggerSign)) return;
    // This is the way out in both cases: at once when no sign was set, and on the update after the
    // timer has run out, since finishing only clears the sign.
    if (!isTriggerSignStart || !triggerStateTimer) {
        isTriggerSignNotify = false;
        ItemAppear();
        return;
    }
    triggerStateTimer->Update(deltaTime);
    // The enemies are notified once per sign, when the rate first goes above the threshold; a rate
    // exactly equal to it does not count. The test comes before the finish test, so one long frame
    // that passes both points still notifies before the sign is cleared.
    if (!isTriggerSignNotify && triggerStateTimer->GetRate() > enemyActiveSkillTriggerSignCreateNotifyTimeRate) {
        isTriggerSignNotify = true;
        if (auto* enemies = Enemies(*this)) enemies->NotifyGameStateInitEnemyActiveSkillTriggerSign();
    }
    if (triggerStateTimer->IsFinish()) ClearEnemyActiveSkillTriggerSign();
}

void GameManager::ExitEnemyActiveSkillTriggerSign() {
    Room(*this).EndWaitingState(GameStateID::EnemyActiveSkillTriggerSign);
}

void GameManager::SetEnemyActiveSkillTriggerSign() {
    // A second request while a sign is running is ignored; otherwise it would restart the timer
    // and allow a second notice.
    if (isTriggerSignStart) return;
    triggerStateTimer.emplace(enemyActiveSkillTriggerSignStateTime, false, 0.0f);
    isTriggerSignStart = true;
    isTriggerSignNotify = false;
}

void GameManager::ClearEnemyActiveSkillTriggerSign() {
    triggerStateTimer.reset();
    isTriggerSignStart = false;
    isTriggerSignNotify = false;
}

void GameManager::SetCompleteEnemyPrank(PrankList prank) {
    // A completion counts only while EnemyPrank is the current state. The bit it sets is the one
    // CompleteWait compares with the enabled pranks.
    if (stateMachine.GetCurrentState() != GameStateID::EnemyPrank || !gameStateController) return;
    if (auto* state = dynamic_cast<GameStateEnemyPrank*>(&gameStateController->GetGameState(GameStateID::EnemyPrank))) {
        state->SetCompleteFlgs(prank);
    }
}

// The flag lives in the state object, so it is reached through the controller. Before the
// controller exists the answer is false and setting it does nothing.
bool GameManager::IsAppearSupplyItem() const {
    if (!gameStateController) return false;
    auto* state = dynamic_cast<GameStateItemAppear*>(&gameStateController->GetGameState(GameStateID::ItemAppear));
    return state && state->isAppearSupplyItem;
}

void GameManager::SetAppearSupplyItem(bool flag) {
    if (!gameStateController) return;
    if (auto* state = dynamic_cast<GameStateItemAppear*>(&gameStateController->GetGameState(GameStateID::ItemAppear))) {
        // Setting it to true before ItemAppear updates makes that state skip the creation of
        // supply items; its exit sets it back to false.
        state->isAppearSupplyItem = flag;
    }
}

// ----- ItemAppear ------------------------------------------------------------------------------

void GameStateItemAppear::OnInit() {
    // The entry leaves isAppearSupplyItem as it is. Resetting it here would lose a value set
    // before the state was entered, and the items would be created a second time.
    if (auto* enemies = Enemies(*gameManager())) enemies->set_IsRecvPositionGroupParam(false);
    Room(*gameManager()).StartWaitingState(GameStateID::ItemAppear);
    itemAppearState_ = ItemAppearState::Wait;
}

void GameStateItemAppear::AppearSupplyItem() {
    GameManager& gm = *gameManager();
    if (!gm.isTutorialPlay_) {
        if (auto* items = Items(gm)) items->CreateRandomSupplyItem();
        return;
    }
    if (TutorialStep(gm) != Battle::TutorialProgress::UnionVorchAndUnionSoul) return;
    // The tutorial's two union souls; created once, by the client that has the turn.
    if (gm.IsMyTurn()) {
        if (auto* items = Items(gm)) {
            items->CreateSupplyItem(ObjectIDs::Item_UnionSoul, -3.0f, 0.0f, -6.0f);
            items->CreateSupplyItem(ObjectIDs::Item_UnionSoul, 3.0f, 0.0f, -6.0f);
        }
    }
    // Outside the turn check, so each client sets the same charge. The result is 3 unless the
    // maximum is lower: a maximum of 5 gives 3, a maximum of 2 gives 2. The maximum must not be
    // negative, as std::clamp needs ordered bounds.
    gm.unionVorchParameter.ChargeNumber = std::clamp(3, 0, gm.unionVorchParameter.ChargeMaxNumber);
    gm.RefreshUnionVorchGauge();
}

void GameStateItemAppear::WaitPanels(ItemAppearState barrier, ItemAppearState next) {
    GameManager& gm = *gameManager();
    auto* items = Items(gm);
    // A missing item port counts as panels already standing, so only the room's barrier holds the
    // state then.
    if (items && !items->IsSkillItemAppeared()) return;
    AppNetworkManager& room = Room(gm);
    if (!room.IsWaitingStateReady(barrier)) return;
    room.EndWaitingState(barrier);
    itemAppearState_ = next;
}

void GameStateItemAppear::OnUpdate(float /*deltaTime*/) {
    GameManager& gm = *gameManager();
    AppNetworkManager& room = Room(gm);
    auto* cards = Battle::CardManager::Instance();
    // One step is taken per update, as each case returns. A wait is therefore first tested on the
    // update after the one that dealt the panels and joined its barrier.
    switch (itemAppearState_) {
        case ItemAppearState::Wait:
            if (!room.IsWaitingStateReady(GameStateID::ItemAppear)) return;
            room.EndWaitingState(GameStateID::ItemAppear);
            itemAppearState_ = ItemAppearState::AppearSupplyItem;
            return;
        case ItemAppearState::AppearSupplyItem: {
            if (!isAppearSupplyItem) AppearSupplyItem();
            // Set before the snapshot is saved, so a battle resumed from it knows the items exist
            // and does not create them twice.
            isAppearSupplyItem = true;
            Battle::SavePlaySnapshot(gm);
            itemAppearState_ = ItemAppearState::AppearSupplyItemWait;
            return;
        }
        case ItemAppearState::AppearSupplyItemWait:
            if (gm.isTutorialPlay_) {
                const auto step = TutorialStep(gm);
                // Only these two tutorial steps deal a full set of panels; the others move the
                // next panels up.
                const bool deal = step == Battle::TutorialProgress::BallTime ||
                                  step == Battle::TutorialProgress::SpecialShotGaugeAndItem;
                itemAppearState_ = deal ? ItemAppearState::Appear : ItemAppearState::AppearNext;
            } else {
                const BallManager* balls = BallManager::Instance();
                // A missing ball manager is treated like a ball without isFastShot, and a full set
                // is dealt.
                itemAppearState_ = balls && balls->isFastShot ? ItemAppearState::AppearNext : ItemAppearState::Appear;
            }
            return;
        case ItemAppearState::Appear:
            if (cards) {
                if (gm.isTutorialPlay_) {
                    cards->CreateTutorialCards(gm.cardIndex_);
                } else {
                    cards->CreateRandomCards(gm.cardIndex_);
                }
            }
            itemAppearState_ = ItemAppearState::AppearWait;
            // This wait is keyed by Appear, not AppearWait, unlike the two below. The AppearWait
            // case and OnExit must name the same value, or the wait would never be matched.
            room.StartWaitingState(ItemAppearState::Appear);
            return;
        case ItemAppearState::AppearNext:
            if (cards) {
                // The next panels come in two rounds, each with its own barrier: places 0, 1 and 2
                // here, then places 1 and 2 in AppearNextOther. The second round starts only when
                // the whole room has finished the first.
                for (int p = 0; p < 3; ++p) cards->CreateSkillCardNextFirst(gm.cardIndex_, p);
            }
            itemAppearState_ = ItemAppearState::AppearNextWait;
            room.StartWaitingState(ItemAppearState::AppearNextWait);
            return;
        case ItemAppearState::AppearNextOther:
            if (auto* marker = LastBallMarkerOf(gm)) marker->SetActive(false);
            if (cards) {
                for (int p = 1; p < 3; ++p) cards->CreateSkillCardNextOhter(gm.cardIndex_, p);
            }
            itemAppearState_ = ItemAppearState::AppearNextOtherWait;
            room.StartWaitingState(ItemAppearState::AppearNextOtherWait);
            return;
        case ItemAppearState::AppearWait: WaitPanels(ItemAppearState::Appear, ItemAppearState::EnemyPrank); return;
        case ItemAppearState::AppearNextWait: WaitPanels(ItemAppearState::AppearNextWait, ItemAppearState::AppearNextOther); return;
        case ItemAppearState::AppearNextOtherWait:
            WaitPanels(ItemAppearState::AppearNextOtherWait, ItemAppearState::EnemyPrank);
            return;
        case ItemAppearState::EnemyPrank:
            // Set before the next state is asked for, because OnExit reports any other value as an
            // unfinished state.
            itemAppearState_ = ItemAppearState::Exit;
            gm.EnemyPrank();
            return;
        case ItemAppearState::Exit: return;
    }
}

void GameStateItemAppear::OnExit() {
    GameManager& gm = *gameManager();
    // Cleared on leaving so that the next turn places its supply items again.
    isAppearSupplyItem = false;
    if (itemAppearState_ != ItemAppearState::Exit) {
        Debug::LogError(fmt::format("ステート遷移が完了していません: {0}", OvaniBarrierMemberName(itemAppearState_)));
    }
    if (auto* enemies = Enemies(gm)) enemies->MoveUnPausedAll(0);
    AppNetworkManager& room = Room(gm);
    // The full deal and the next-panel branch use different barriers, so all of them are ended
    // here whichever branch ran and however far it got.
    room.EndWaitingState(GameStateID::ItemAppear);
    room.EndWaitingState(ItemAppearState::Appear);
    room.EndWaitingState(ItemAppearState::AppearNextWait);
    room.EndWaitingState(ItemAppearState::AppearNextOtherWait);
}

// ----- EnemyPrank ------------------------------------------------------------------------------

void GameStateEnemyPrank::OnInit() {
    Room(*gameManager()).StartWaitingState(GameStateID::EnemyPrank);
    enemyPrankState_ = EnemyPrankState::Wait;
    // Both masks start empty, so a completion from an earlier turn cannot satisfy this one.
    enablePrank_ = 0;
    completePrank_ = 0;
}

void GameStateEnemyPrank::ExecutionPrank() {
    GameManager& gm = *gameManager();
    Engine::World& world = gm.sceneObject()->world();
    SealedSkillItemParameter param;
    // The optional is filled with an empty list at the start: the loop pushes into it, and without
    // pairs the event still carries a list.
    param.pairList = std::vector<SealedSkillItemPair>{};
    auto* enemiesPort = Enemies(gm);
    auto* items = world.Find<Network::Ports::IItemManager>();
    std::vector<ObjectBaseController*> enemies =
        enemiesPort ? enemiesPort->GetEnemiesByObjectID(kEnemySealedSkillPanel) : std::vector<ObjectBaseController*>{};
    Network::Ports::IItemManager::SkillItems panels = items ? items->skillItemLists() : Network::Ports::IItemManager::SkillItems{};
    Engine::Random& random = Engine::Random::Current();
    // Draws without putting back, until either side runs out, so no enemy or panel is paired
    // twice. With three sealing enemies, one of them at life 0, and two panels, the dead one is
    // dropped if drawn and the other two take one panel each: two pairs.
    while (!panels.empty() && !enemies.empty()) {
        const int e = random.Range(0, static_cast<int>(enemies.size()));
        ObjectBaseController* enemy = enemies[static_cast<size_t>(e)];
        // Removed before the checks, so a skipped enemy still shortens the list and the loop must
        // end. A panel is drawn only after the checks and is not used up by a skipped enemy.
        enemies.erase(enemies.begin() + e);
        if (!enemy || enemy->life == 0) continue;
        if (!dynamic_cast<Network::Ports::IEnemySkillSealed*>(enemy)) {
            Debug::LogError("スキル封印くんとして生成されているが、Controllerが取れません");
            continue;
        }
        const int p = random.Range(0, static_cast<int>(panels.size()));
        Network::Ports::ISkillItem* panel = panels[static_cast<size_t>(p)];
        panels.erase(panels.begin() + p);
        param.pairList->push_back({enemy->guid(), panel->cardIndex()});
    }
    // Sent even when no pair was made (the sealing enemies gone, or no panel left): the room's
    // clients complete their wait on this event alone.
    AppNetworkManager::Of(world).SendSealedSkillItem(param);
}

void GameStateEnemyPrank::OnUpdate(float /*deltaTime*/) {
    GameManager& gm = *gameManager();
    AppNetworkManager& room = Room(gm);
    switch (enemyPrankState_) {
        case EnemyPrankState::Wait:
            if (!room.IsWaitingStateReady(GameStateID::EnemyPrank)) return;
            room.EndWaitingState(GameStateID::EnemyPrank);
            enemyPrankState_ = EnemyPrankState::EnableCheck;
            Debug::Log(" * GameState:EnemyPrank To:EnableCheck");
            return;
        case EnemyPrankState::EnableCheck: {
            auto* enemies = Enemies(gm);
            const auto sealers =
                enemies ? enemies->GetEnemiesByObjectID(kEnemySealedSkillPanel) : std::vector<ObjectBaseController*>{};
            // Each client judges this from its own enemies. With no living sealing enemy the
            // enabled mask stays 0 and CompleteWait passes at once, since 0 & 0 equals 0.
            if (std::any_of(sealers.begin(), sealers.end(), [](const ObjectBaseController* e) { return e && e->life != 0; })) {
                SetEnebleFlgs(PrankList::SealedSkillPanel);
            }
            // Only the turn player goes through the random pairing; the others go straight to
            // waiting for its result.
            if (gm.IsMyTurn()) {
                enemyPrankState_ = EnemyPrankState::ExecutionPrank;
                Debug::Log(" * GameState:EnemyPrank To:ExecutionPrank");
            } else {
                enemyPrankState_ = EnemyPrankState::CompleteWait;
                Debug::Log(" * GameState:EnemyPrank To:CompleteWait");
            }
            return;
        }
        case EnemyPrankState::ExecutionPrank:
            if (IsEnebleFlgs(static_cast<int32_t>(PrankList::SealedSkillPanel))) ExecutionPrank();
            enemyPrankState_ = EnemyPrankState::CompleteWait;
            return;
        case EnemyPrankState::CompleteWait:
            // Waits until each enabled bit has also been completed; completed bits that were not
            // enabled are masked out and do not matter.
            if ((completePrank_ & enablePrank_) != enablePrank_) return;
            // A second barrier, joined only after the local completion, so that no client calls
            // the shot check while another still waits for its pranks.
            room.StartWaitingState(EnemyPrankState::ExitWait);
            enemyPrankState_ = EnemyPrankState::ExitWait;
            Debug::Log(" * GameState:EnemyPrank To:ExitWait");
            return;
        case EnemyPrankState::ExitWait:
            if (!room.IsWaitingStateReady(EnemyPrankState::ExitWait)) return;
            room.EndWaitingState(EnemyPrankState::ExitWait);
            enemyPrankState_ = EnemyPrankState::Exit;
            Debug::Log(" * GameState:EnemyPrank Exit");
            gm.CheckShot();
            gm.isCheckShot = true;
            return;
        case EnemyPrankState::Exit: return;
    }
}

void GameStateEnemyPrank::OnExit() {
    AppNetworkManager& room = Room(*gameManager());
    // Ends both barriers, as the state may be left during either wait.
    room.EndWaitingState(GameStateID::EnemyPrank);
    room.EndWaitingState(EnemyPrankState::ExitWait);
}

}  // namespace Ovani
