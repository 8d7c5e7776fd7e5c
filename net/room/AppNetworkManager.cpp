#include "net/room/AppNetworkManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "net/ports/AppPorts.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/RoomUserPort.h"
#include "net/room/AppNetworkRaiseEvent.h"
#include "net/room/AppNetworkSend.h"
#include "net/room/BarrierHolds.h"
#include "net/room/CombinedEventsWire.h"
#include "net/room/FirstWaveHold.h"
#include "net/room/PlayStartStep.h"
#include "net/room/TurnHandOver.h"
#include "net/room/RoomUserData.h"
#include "serialization/Lz4Block.h"
#include "serialization/MapRecordCodec.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace Ovani {

using Engine::Debug;
namespace MP = Ovani::MessagePack;
using Network::Ports::IAttribution;
using Network::Ports::IBattleDirector;
using Network::Ports::IBattleOrder;
using Network::Ports::IBattleScreen;
using Network::Ports::IRoomDialogs;
using Network::Ports::IRoomUser;
using Network::Ports::ISceneTransition;
using SocketType = Network::SocketManager::SocketType;

// ---------------------------------------------------------------------------------------------
// The event-code table and the registry

std::string EventCodeName(AppNetworkEventCode code) {
    static constexpr const char* kGameEvents[] = {
        "CreateObject", "CreateChildObject", "ReappearChild", "WaveTime", "WaveTurn", "Stamp", "DestroyObject", "AddCardChargeValue",
        "FinishGame", "GoPlay", "WaitWaveResult", "WaveResult", "BallState", "CheckNextTurn", "ShotSimulated", "ExitShot",
        "BallDispScale", "IncWaveIndex", "BallInfo", "BallPosition", "SetMoveParam", "TeamSkillPerformance", "TeamSkillJudge",
        "ReturnShotEvent", "ReturnShotCutin", "ObstacleTrigger", "ClearBall", "AddScore", "EffectCreate", "HitStopTime",
        "PlayerAttack", "PlayerStateChange", "CharacterStateChange", "EnemyDamage", "EnemyDamageRenda", "CharacterDisappear",
        "PlayerMove", "ItemGet", "AssistInfo", "BallReturn", "SSInfo", "SpecialShotPerformance", "Turnover", "EnemyAppearFinish",
        "Continue", "ContinueYes", "Gameover", "TurnAnnounce", "WaitNextTurn", "PlayerMoveJoyStick", "EnemyTurnAction",
        "GetSkillItemFinish", "GetSkillItemFadeFinish", "StashObstacle", "RestoreObstacle", "InitShotAll", "BallDecTransfixCounter",
        "ShotStopSimulated", "ReviveEnemyGroup", "EliminationEnemyGroup", "EliminationMultiEnemyGroup", "SpiderBossAttack",
        "UndergroundBossSink", "RootTopLoopEnemyGroup", "RootTopShuffleEnemyGroup", "SendTouchInfomation", "MissJudgeDamage",
        "OnBeginBossApper", "DecrementDeckHp", "RecoverDeckHp", "ExitItemNextPosition", "DispGuardUI", "SealedSkillItem",
        "SyncEnemyPositionGroup", "SetEnemyActiveSkillTriggerSign", "EnemyGhostHitLight", "EnemyGolemRotationParam",
        "EnemyRaijinThunder", "EnemyXmasTreeGauge", "FloorCountdown", "RandaDamage", "BallClearTransfixCounter",
        "PlayerMovePosition", "BallSpecialMoveEnd", "StageKindStep", "EnemyTimeIncrease"};
    static_assert(std::size(kGameEvents) == 86);
    const int n = static_cast<int>(code);
    switch (n) {
        case 0: return "Invalid";
        case 1: return "CombinedEvents";
        case 2: return "StartWaitingState";
        case 3: return "DebugCompare";
        default: break;
    }
    if (n >= 1000 && n <= 1085) return kGameEvents[n - 1000];
    return std::to_string(n);
}

bool AppNetworkEventExecutor::Add(AppNetworkEventCode eventCode, std::shared_ptr<AppNetworkRaiseEventBase> handler) {
    const auto [it, added] = handlers_.emplace(static_cast<int>(eventCode), std::move(handler));
    if (const int slot = DirectSlot(static_cast<int>(eventCode)); added && slot >= 0) direct_[static_cast<size_t>(slot)] = it->second;
    return added;
}

void AppNetworkEventExecutor::Remove(AppNetworkEventCode eventCode) {
    handlers_.erase(static_cast<int>(eventCode));
    if (const int slot = DirectSlot(static_cast<int>(eventCode)); slot >= 0) direct_[static_cast<size_t>(slot)].reset();
}

const std::shared_ptr<AppNetworkRaiseEventBase>* AppNetworkEventExecutor::Find(AppNetworkEventCode eventCode) const {
    if (const int slot = DirectSlot(static_cast<int>(eventCode)); slot >= 0) {
        const auto& handler = direct_[static_cast<size_t>(slot)];
        return handler ? &handler : nullptr;
    }
    const auto it = handlers_.find(static_cast<int>(eventCode));
    return it == handlers_.end() || !it->second ? nullptr : &it->second;
}

void AppNetworkEventExecutor::Unregistered(AppNetworkEventCode eventCode) const {
    const std::string line = fmt::format("[WS] 未登録のEvent eventCode: {}", EventCodeName(eventCode));
    if (log_) log_->Write("unregistered code", line, Engine::LogType::Error);
    else Debug::LogError(line);
}

void AppNetworkEventExecutor::ExecuteBytes(AppNetworkEventCode eventCode, std::span<const uint8_t> bytes,
                                           const std::string& senderId) const {
    const auto* found = Find(eventCode);
    if (!found) {
        Unregistered(eventCode);
        return;
    }
    const auto handler = *found;  // a handler may replace registrations
    Engine::Coverage::NoteCodeInCurrent(Engine::Coverage::Family::EventHandled, static_cast<int>(eventCode));
    handler->OnRaiseEventBytes(eventCode, bytes, senderId);
}

void AppNetworkEventExecutor::ExecuteObject(AppNetworkEventCode eventCode, const void* content, std::type_index type,
                                            const std::string& senderId) const {
    const auto* found = Find(eventCode);
    if (!found) {
        Unregistered(eventCode);
        return;
    }
    const auto handler = *found;
    Engine::Coverage::NoteCodeInCurrent(Engine::Coverage::Family::EventHandled, static_cast<int>(eventCode));
    handler->OnRaiseEventObject(eventCode, content, type, senderId);
}

bool AppNetworkEventExecutor::MaySend(AppNetworkEventCode eventCode, const void* content, std::type_index type) const {
    const auto* found = Find(eventCode);
    return !found || (*found)->MaySend(eventCode, content, type);
}

namespace {

// The most a batch can hold once expanded: 64000 payload bytes of events of at least one byte
// each, every event with its entry in the list, and the record's own headers. A wrap that
// states more is refused before anything is expanded.
size_t MaxCombinedEventsBytes() {
    static const size_t most = [] {
        const CombinedEventsParameter::EventParameter widest{0xffff, 0xffff};
        Framework::MsgPackWriter w;
        widest.PackMap(w);
        const size_t payload = static_cast<size_t>(AppNetworkManager::kCombinedEventsBufferSize);
        constexpr size_t kRecordHeaders = 32;  // the map, its two keys, the array and bin headers
        return payload + payload * w.Written().size() + kRecordHeaders;
    }();
    return most;
}

// Code 1: several events in one message, run in order with their sender's id.
class AppNetworkRaiseEventCombinedEvents final : public AppNetworkRaiseEventBase {
public:
    AppNetworkRaiseEventCombinedEvents(AppNetworkEventExecutor& executor, RoomLog& log, Engine::World& world)
        : executor_(executor), roomLog_(log), world_(world) {}

    void OnRaiseEventBytes(AppNetworkEventCode, std::span<const uint8_t> bytes, const std::string& senderId) override {
        MP::ByteBuffer plain;
        CombinedEventsParameter batch;
        std::optional<CombinedEventsView> view;
        try {
            plain = MP::Lz4Block::Unwrap(bytes, MaxCombinedEventsBytes());
            // The form every client writes is read in place; any other goes through the map codec.
            view = ReadWrittenCombinedEvents(plain);
            if (!view) batch = MP::MessagePackSerializer::Deserialize<CombinedEventsParameter>(plain);
        } catch (const std::exception& e) {
            // A batch that does not decode is lost whole; the frame and the queue go on.
            roomLog_.Write("undecodable batch", fmt::format("[WS] CombinedEvents could not be read: {}", LogText(e.what(), 240)),
                          Engine::LogType::Error);
            return;
        }
        if (!view && !batch.events) return;
        const std::span<const uint8_t> all = view ? view->bytes : batch.bytes.span();
        size_t offset = 0;
        for (const auto& entry : view ? view->events : *batch.events) {
            // Each slice is checked before it is read: one that runs past the end stops the batch.
            if (offset + entry.length > all.size()) {
                roomLog_.Write("batch slice", fmt::format("[WS] CombinedEvents slice out of range: eventCode: {} offset: {} length: {} size: {}",
                                                          entry.eventCode, offset, entry.length, all.size()),
                               Engine::LogType::Error);
                return;
            }
            try {
                executor_.ExecuteBytes(static_cast<AppNetworkEventCode>(entry.eventCode), all.subspan(offset, entry.length), senderId);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
            // An event that gave this battle its play: the rest of the batch runs within it.
            world_.Get<PlayStartStep>().BeginGivenPlay();
            if (FirstWaveHold& hold = world_.Get<FirstWaveHold>(); hold.holdRequested) {
                // That event waits for the first wave, and the rest of the batch behind it.
                hold.holdRequested = false;
                HoldRest(hold, view ? view->events : *batch.events, all, offset, senderId);
                return;
            }
            offset += entry.length;
        }
    }
    void OnRaiseEventObject(AppNetworkEventCode, const void*, std::type_index, const std::string&) override {
        throw std::logic_error("CombinedEvents never runs locally");
    }

private:
    // The events of the batch from `offset` on, each kept whole for the hold (a slice past the
    // end is not kept: the batch stopped there anyway).
    template <class Events>
    static void HoldRest(FirstWaveHold& hold, const Events& events, std::span<const uint8_t> all, size_t offset,
                         const std::string& senderId) {
        size_t at = 0;
        for (const auto& entry : events) {
            if (at >= offset) {
                if (at + entry.length > all.size()) break;
                const auto slice = all.subspan(at, entry.length);
                hold.held.push_back({static_cast<uint16_t>(entry.eventCode), {slice.begin(), slice.end()}, senderId});
            }
            at += entry.length;
        }
    }

    AppNetworkEventExecutor& executor_;
    RoomLog& roomLog_;
    Engine::World& world_;
};

// Code 2: a member's arrival at a barrier; the content is the barrier's name.
class AppNetworkRaiseEventStartWaitingState final : public AppNetworkRaiseEvent<std::string> {
public:
    explicit AppNetworkRaiseEventStartWaitingState(AppNetworkManager& room) : room_(room) {}
    void OnRaiseEventBytes(AppNetworkEventCode eventCode, std::span<const uint8_t> bytes, const std::string& senderId) override {
        std::string name;
        try {
            name = MP::LZ4MessagePackSerializer::Deserialize<std::string>(bytes);
        } catch (const std::exception& e) {
            room_.roomLog().Write("barrier name", fmt::format("[WS] StartWaitingState dropped: the barrier name is not a string: {}",
                                                              LogText(e.what())));
            return;
        }
        OnRaiseEvent(eventCode, name, senderId);
    }
    void OnRaiseEvent(AppNetworkEventCode, const std::string& stateName, const std::string& senderId) override {
        room_.OnStartWaitingState(senderId, stateName);
    }

private:
    AppNetworkManager& room_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

AppNetworkManager::AppNetworkManager(Engine::World& world)
    : world_(world), socketManager_(world.Get<Network::SocketManager>()), roomLog_(world) {
    executor_.SetLog(&roomLog_);
    RegisterRoomEventFormatters();
    if (&MP::MessagePackSerializer::DefaultResolver() != &MessagePackResolverSetup::Composite()) {
        MessagePackResolverSetup::RegisterResolver();
    }
    mCombinedEventsBuffer = std::make_shared<std::vector<uint8_t>>(kCombinedEventsBufferSize);
    mCombinedEventsParameter.events = std::vector<CombinedEventsParameter::EventParameter>{};
    executor_.Add(AppNetworkEventCode::CombinedEvents, std::make_shared<AppNetworkRaiseEventCombinedEvents>(executor_, roomLog_, world_));
    executor_.Add(AppNetworkEventCode::StartWaitingState, std::make_shared<AppNetworkRaiseEventStartWaitingState>(*this));
    RegisterEventCatalogue(*this);
    auto& loop = world_.Get<Engine::PlayerLoop>();
    updateHandler_ = loop.AddHandler(Engine::LoopPhase::Update, [this] { ProcessReceivedEvents(); });
    lateHandler_ = loop.AddHandler(Engine::LoopPhase::LateUpdate, [this] { LateFlush(world_.Get<Engine::FrameClock>().deltaTime()); });
    socketManager_.SetRoomLeaveHandler([this] { OnRoomLeave(); });
    if (!world_.FindOptional<IRoomUser>()) {
        // No player of the world's own (a test's): the user data's, whose account and profile
        // changes the own member record follows.
        defaultUser_ = std::make_unique<RoomUserData>();
        RoomUserData::Subscribe(*this);
    }
    CreateGamePlayer();
}

AppNetworkManager::~AppNetworkManager() {
    socketManager_.SetRoomLeaveHandler(nullptr);
    if (defaultUser_) {
        Engine::World::Scope scope(world_);
        RoomUserData::Unsubscribe(*this);
    }
    if (auto* loop = world_.Find<Engine::PlayerLoop>()) {
        loop->RemoveHandler(updateHandler_);
        loop->RemoveHandler(lateHandler_);
    }
}

IRoomUser* AppNetworkManager::User() const {
    if (auto* given = world_.FindOptional<IRoomUser>()) return given;
    return defaultUser_.get();
}

AppNetworkManager& AppNetworkManager::Of(Engine::World& world) { return world.Get<AppNetworkManager>(); }
AppNetworkManager& AppNetworkManager::Current() { return Of(Engine::World::Current()); }

template <class... A, class F>
void AppNetworkManager::Fire(std::vector<F>& subscribers, const char* what, A&&... args) {
    const auto snapshot = subscribers;
    for (const auto& s : snapshot) {
        try {
            s(args...);
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("[WS] {} subscriber failed", what));
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError(fmt::format("[WS] {} subscriber failed", what));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool AppNetworkManager::IsOnline() const { return IsMultiplay() && socketManager_.IsConnectSocket(SocketType::User); }

bool AppNetworkManager::IsHost() const { return !IsMultiplay() || mSelfPlayer.UserId == mHostUserId; }

bool AppNetworkManager::IsMyTurn() const {
    if (mState != State::Play) return false;
    if (!IsMultiplay()) return true;
    const std::string_view holder = TurnHolderOf(world_);
    return !holder.empty() && holder == mSelfPlayer.UserId;
}

bool AppNetworkManager::IsRoomPrivate() const { return IsMultiplay() && mJoinedGameChannel->Room && mJoinedGameChannel->Room->Private; }
std::string AppNetworkManager::RoomID() const {
    return IsMultiplay() && mJoinedGameChannel->Room ? mJoinedGameChannel->Room->Id : std::string();
}
uint32_t AppNetworkManager::QuestID() const { return IsMultiplay() && mJoinedGameChannel->Room ? mJoinedGameChannel->Room->QuestId : 0; }

const AppNetworkManager::Player* AppNetworkManager::OwnGamePlayer() const {
    if (!IsMultiplay()) return &mSelfPlayer;
    for (const auto& p : *mJoinedGameChannel->Players) {
        if (p.UserId == mSelfPlayer.UserId) return &p;
    }
    return nullptr;
}

PlayerGameState AppNetworkManager::SelfPlayerState() const {
    const Player* p = OwnGamePlayer();
    return p ? p->State : PlayerGameState::Disconnected;
}

int AppNetworkManager::SelfPlayerID() const {
    const Player* p = OwnGamePlayer();
    auto* order = world_.Find<IBattleOrder>();
    return p && order ? order->PlayerIdOf(p->UserId) : -1;
}

const AppNetworkManager::Player* AppNetworkManager::HostPlayer() const {
    if (!IsMultiplay()) return nullptr;
    for (const auto& p : *mJoinedGameChannel->Players) {
        if (p.UserId == mHostUserId) return &p;
    }
    return nullptr;
}

// Without a host among the members (no room, or the host gone) both answer the empty string.
std::string AppNetworkManager::HostPlayerName() const { return HostPlayer() ? HostPlayer()->UserName : std::string(); }
std::string AppNetworkManager::HostPlayerUserId() const { return HostPlayer() ? HostPlayer()->UserId : std::string(); }

bool AppNetworkManager::IsMember(const std::string& userId) const {
    return std::any_of(players_->begin(), players_->end(), [&](const Player& p) { return p.UserId == userId; });
}

bool AppNetworkManager::PresentAmong(const std::vector<std::string>& members, const std::string& userId) const {
    return std::find(members.begin(), members.end(), userId) != members.end() || IsMember(userId);
}

std::string AppNetworkManager::PlayedBy(const std::string& userId) const {
    if (PresentAmong(mReachedMembers, userId)) return userId;
    return PresentAmong(mReachedMembers, mHostUserId) ? mHostUserId : std::string();
}

// ---------------------------------------------------------------------------------------------
// Own record and room operations

void AppNetworkManager::CreateGamePlayer() {
    if (IsOnline()) return;
    auto* user = User();
    Player p;
    p.Index = 1;
    if (user) {
        p.UserId = user->MyId();
        p.UserName = user->UserName();
        p.ProfileTitleId = user->MyProfileTitleId();
    }
    p.State = PlayerGameState::Disconnected;
    mSelfPlayer = p;
    players_ = std::make_shared<PlayerList>(PlayerList{mSelfPlayer});
}

void AppNetworkManager::OnUserProfileChanged() {
    auto* user = User();
    if (mSelfPlayer.UserId.empty()) {
        CreateGamePlayer();
        return;
    }
    if (user) mSelfPlayer.ProfileTitleId = user->MyProfileTitleId();
}

void AppNetworkManager::SetPlayerParameter() {
    mSelfPlayer.Property.ObjectId = 1;
    auto* user = User();
    mSelfPlayer.UserDeckId = user ? user->SelectedUserDeckId() : std::string();
}

bool AppNetworkManager::JoinChannel(const std::shared_ptr<Socket::Channel::GameChannel>& channel) {
    mJoinedGameChannel = channel;
    if (!socketManager_.AddChannel(SocketType::User, channel)) {
        // No socket could be made: nothing is joined and nothing is remembered.
        mJoinedGameChannel.reset();
        return false;
    }
    return true;
}

bool AppNetworkManager::EnterRoom(const std::string& roomId,
                                  const std::function<std::shared_ptr<Socket::Channel::GameChannel>()>& makeChannel) {
    if (IsMultiplay()) {
        Debug::LogWarning("[WS] すでに接続中です");
        return false;
    }
    if (!Socket::Channel::IsValidRoomId(roomId)) {
        Debug::LogWarning("[WS] Room id is not usable: it must be 1 to 64 of A-Z a-z 0-9 - _");
        return false;
    }
    try {
        SetPlayerParameter();
        return JoinChannel(makeChannel());
    } catch (const std::exception& e) {
        Debug::LogException(e);
        mJoinedGameChannel.reset();
        return false;
    }
}

bool AppNetworkManager::CreateRoom(const std::string& roomId, uint32_t questId, bool isPrivate) {
    return EnterRoom(roomId, [&] {
        Room room;
        room.Id = roomId;
        room.HostUserId = mSelfPlayer.UserId;
        room.PlayerMax = MAX_PLAYERS;
        room.QuestId = questId;
        room.Private = isPrivate;
        return std::make_shared<Socket::Channel::GameChannel>(*this, room, mSelfPlayer);
    });
}

bool AppNetworkManager::JoinRoom(const std::string& roomId) {
    return EnterRoom(roomId, [&] { return std::make_shared<Socket::Channel::GameChannel>(*this, roomId, mSelfPlayer); });
}

void AppNetworkManager::UpdatePlayerParameter() {
    if (!IsMultiplay()) {
        Debug::LogWarning("[WS] Roomに入っていません");
        return;
    }
    SetPlayerParameter();
    // The record goes out whole and the server keeps it whole: it carries this member's state as
    // the room last showed it, not the default of a record never told one (that would mark the
    // member disconnected until a state change followed).
    for (const Player& p : Players()) {
        if (p.UserId == mSelfPlayer.UserId) {
            mSelfPlayer.State = p.State;
            break;
        }
    }
    mJoinedGameChannel->UpdatePlayer(mSelfPlayer);
}

void AppNetworkManager::SetPlayerState(PlayerGameState state) {
    if (!IsMultiplay()) {
        Debug::LogWarning("[WS] Roomに入っていません");
        return;
    }
    mJoinedGameChannel->UpdatePlayerGameState(state);
}

void AppNetworkManager::UpdateDeckOrder(const OrderList& order) {
    if (IsMultiplay()) mJoinedGameChannel->UpdateDeckOrder(order);
}

void AppNetworkManager::SetRoomPrivate(bool isPrivate) {
    if (!IsMultiplay() || !mJoinedGameChannel->Room) {
        Debug::LogWarning("[WS] Roomに入っていません");
        return;
    }
    if (!IsHost()) {
        Debug::LogWarning("[WS] Hostではありません");
        return;
    }
    mJoinedGameChannel->Room->Private = isPrivate;
    mJoinedGameChannel->UpdateRoom(*mJoinedGameChannel->Room);
}

void AppNetworkManager::OutGameSendStamp(int32_t stampId) {
    if (!IsMultiplay()) {
        Debug::LogWarning("[WS] Roomに入っていません");
        return;
    }
    mJoinedGameChannel->SendStamp(stampId);
}

void AppNetworkManager::Disconnect() {
    onRoomCreate.clear();
    onRoomJoin.clear();
    onRoomMemberUpdate.clear();
    onRoomStamp.clear();
    onRoomUpdate.clear();
    onRoomLeave.clear();
    if (mJoinedGameChannel) {
        socketManager_.CloseAllSocket();
        mJoinedGameChannel.reset();
    }
    players_ = std::make_shared<PlayerList>(PlayerList{mSelfPlayer});
    playerCards_ = std::make_shared<CardList>();
    deckOrders_ = std::make_shared<OrderList>();
    mWaitingStateReadyUserIds.clear();
    mHeardCompleteStates.clear();
    mMemberChanges.clear();
    mReachedMembers.clear();
    mOwnArrivalAt.clear();
    world_.Get<TurnHandOver>().Clear();
    mFloodingUserIds.clear();
    mTakenOverSlots.clear();
    if (mIngameRestartDialog != 0) {
        if (auto* dialogs = world_.Find<IRoomDialogs>()) dialogs->HideDialog(mIngameRestartDialog);
        mIngameRestartDialog = 0;
    }
    ClearBatch();
    // Events of the room left behind never run in what follows (a solo battle, the next room).
    mProcessingGameEventBinaries.clear();
    mQueuedPerSender.clear();
    mPendProcessingGameEventBinary = false;
    {
        FirstWaveHold& waveHold = world_.Get<FirstWaveHold>();
        waveHold.held.clear();
        waveHold.holdRequested = false;
        waveHold.framesLeft = 0;
        waveHold.givenUp = false;
    }
    mState = State::Wait;
}

// ---------------------------------------------------------------------------------------------
// Battle hooks and member loss

void AppNetworkManager::OnLoadingBegin() {
    Debug::Log("[WS] ロードを開始します");
    mState = State::Load;
    mTakenOverSlots.clear();
    if (IsOnline()) socketManager_.IgnoreAsystole(mJoinedGameChannel->ChannelId, true);
}

void AppNetworkManager::OnLoadingEnd() {
    Debug::Log("[WS] ロードが終了しました");
    mState = State::Play;
    if (IsMultiplay()) CheckMultiplayState(false);
    if (IsOnline()) socketManager_.IgnoreAsystole(mJoinedGameChannel->ChannelId, false);
}

void AppNetworkManager::OnGameEnd() {
    Debug::Log("[WS] ゲームが終了しました");
    mState = State::End;
    if (IsOnline()) socketManager_.IgnoreAsystole(mJoinedGameChannel->ChannelId, true);
}

void AppNetworkManager::OpenRestartDialog(const char* message) {
    auto* dialogs = world_.Find<IRoomDialogs>();
    if (!dialogs) {
        Debug::LogWarning(std::string("[WS] No dialog service: ") + message);
        return;
    }
    mIngameRestartDialog = dialogs->CreateOkDialog(TITLE_RESTART_INGAME, message, [this] { RestartIngame(); });
}

void AppNetworkManager::LoseRoom(const char* warning, const char* message, bool playing) {
    Debug::LogWarning(warning);
    Disconnect();
    if (playing) {
        if (auto* director = world_.Find<IBattleDirector>()) director->PauseAll();
    }
    OpenRestartDialog(message);
}

void AppNetworkManager::CheckMultiplayState(bool playing) {
    if (!IsMultiplay()) return;
    if (!IsOnline()) {
        LoseRoom("[WS] サーバから切断されました", MSG_DISCONNECTED, playing);
        return;
    }
    std::vector<std::string> members;
    for (const Player& p : *mJoinedGameChannel->Players) members.push_back(p.UserId);
    TakeOverLeavers(members, playing);
}

void AppNetworkManager::TakeOverLeavers(const std::vector<std::string>& members, bool playing) {
    auto* order = world_.Find<IBattleOrder>();
    if (!order || !IsMultiplay()) return;
    auto& slots = order->OrderList();
    // Present: among the members at the change's place, or a member now (who joined since).
    const auto present = [&](const std::string& id) { return PresentAmong(members, id); };
    // A lost host is looked for across every slot before any slot is taken over: a take-over
    // needs the host.
    const size_t count = std::min<size_t>(slots.size(), MAX_PLAYERS);
    for (size_t k = 0; k < count; ++k) {
        if (slots[k].UserId.empty() || present(slots[k].UserId)) continue;
        if (slots[k].UserId == mHostUserId || !present(mHostUserId)) {
            LoseRoom("[WS] ホストプレイヤーが離脱しました", MSG_HOST_PLAYER_LEFT, playing);
            return;
        }
    }
    // The host's name as the room lists it now, or as its slot does when it has left since (its
    // own departure comes later in the queue).
    std::string hostName;
    if (const Player* host = HostPlayer()) hostName = host->UserName;
    for (size_t k = 0; k < count && hostName.empty(); ++k) {
        if (slots[k].UserId == mHostUserId) hostName = slots[k].UserName;
    }
    auto* director = world_.Find<IBattleDirector>();
    for (size_t k = 0; k < count; ++k) {
        if (slots[k].UserId.empty() || present(slots[k].UserId)) continue;
        if (playing && director && static_cast<size_t>(director->playerTurnIndex()) == k) {
            LoseRoom("[WS] ターンアクティブなプレイヤーが離脱しました", MSG_TURN_PLAYER_LEFT, playing);
            return;
        }
        const std::string leaver = slots[k].UserId;
        Debug::Log("[WS] " + LogText(slots[k].UserName) + "さんが離脱したのでホストが代行します");
        if (playing) {
            if (auto* screen = world_.Find<IBattleScreen>()) {
                for (size_t j = 0; j < count; ++j) {
                    if (slots[j].UserId == leaver) screen->SetPlayerName(static_cast<int>(j), hostName);
                }
            }
        }
        mTakenOverSlots.try_emplace(k, TakenOverSlot{slots[k], mHostUserId});
        slots[k].UserId = mHostUserId;
        slots[k].UserName = hostName;
    }
}

std::vector<Api::Game::PlayerInfo> AppNetworkManager::DealtOrder() const {
    std::vector<Api::Game::PlayerInfo> slots;
    DealtOrder(slots);
    return slots;
}

void AppNetworkManager::DealtOrder(std::vector<Api::Game::PlayerInfo>& slots) const {
    auto* order = world_.Find<IBattleOrder>();
    if (!order) {
        slots.clear();
        return;
    }
    // Copied over what `slots` held: its names' room is reused.
    const std::vector<Api::Game::PlayerInfo>& dealt = order->OrderList();
    slots.assign(dealt.begin(), dealt.end());
    for (const auto& [k, taken] : mTakenOverSlots) {
        // Only a slot still as the take-over left it: an order set up since is as dealt already.
        if (k < slots.size() && slots[k].UserId == taken.takenBy) slots[k] = taken.dealt;
    }
}

void AppNetworkManager::RestartIngame() {
    auto* director = world_.Find<IBattleDirector>();
    if (!director) return;
    Debug::Log("[WS] オフラインモードでゲームを再開します");
    mIngameRestartDialog = 0;
    Disconnect();
    director->Exit();
    if (auto* transition = world_.Find<ISceneTransition>()) transition->TransitionInGameScene();
}

// ---------------------------------------------------------------------------------------------
// From the game channel and the socket manager

void AppNetworkManager::TakeChannelLists() {
    players_ = mJoinedGameChannel->Players;
    playerCards_ = mJoinedGameChannel->PlayerCards;
    deckOrders_ = mJoinedGameChannel->DeckOrders;
    // A member who left may have been the last one a barrier waited for; that is heard once the
    // events the server relayed before the change have run (ProcessReceivedEvents).
    MemberChange change{mQueueTaken + mProcessingGameEventBinaries.size(), {}};
    for (const Player& p : *players_) change.members.push_back(p.UserId);
    mMemberChanges.push_back(std::move(change));
}

void AppNetworkManager::OnRoomCreate() {
    if (!IsMultiplay()) return;
    Debug::Log("[WS] OnRoomCreate roomId: " + LogText(RoomID()));
    TakeChannelLists();
    if (mJoinedGameChannel->Room) mHostUserId = mJoinedGameChannel->Room->HostUserId;
    Fire(onRoomCreate, "onRoomCreate");
}

void AppNetworkManager::OnRoomJoin() {
    if (!IsMultiplay()) return;
    Debug::Log("[WS] OnRoomJoin roomId: " + LogText(RoomID()));
    TakeChannelLists();
    if (mJoinedGameChannel->Room) mHostUserId = mJoinedGameChannel->Room->HostUserId;
    Fire(onRoomJoin, "onRoomJoin");
}

void AppNetworkManager::OnRoomMemberUpdate(const PlayerList& players, const CardList& cards, const OrderList& order,
                                           ViewPlayerUpdatedType viewType, const std::string& userId) {
    if (!IsMultiplay()) return;
    // A room lost is lost now; a leaver's slots go to the host at the departure's place in the
    // queue (ReachMemberChanges), once what it sent before leaving has run against the order it
    // sent it in.
    if (mState == State::Play && !IsOnline()) CheckMultiplayState(true);
    else if (mState == State::Wait && mJoinedGameChannel && mJoinedGameChannel->Room) mHostUserId = mJoinedGameChannel->Room->HostUserId;
    if (IsMultiplay()) TakeChannelLists();
    Fire(onRoomMemberUpdate, "onRoomMemberUpdate", players, cards, order, viewType,
         viewType == ViewPlayerUpdatedType::None ? std::string() : userId);
}

void AppNetworkManager::OnRoomStamp(const Player& sender, int32_t stampId) { Fire(onRoomStamp, "onRoomStamp", sender, stampId); }

void AppNetworkManager::OnRoomUpdate(const Room& room) {
    Debug::Log(fmt::format("[WS] OnRoomUpdate private: {}", room.Private ? "True" : "False"));
    Fire(onRoomUpdate, "onRoomUpdate", room);
}

void AppNetworkManager::OnRoomLeave() {
    ClearBatch();
    if (mState == State::Play) CheckMultiplayState(true);
    Fire(onRoomLeave, "onRoomLeave");
    onRoomLeave.clear();
}

namespace {

// Slot k's owner: the member at place k of the deck order; none at all when a place names a seat
// no member holds.
std::vector<Api::Game::PlayerInfo> SlotOwnersOf(const AppNetworkManager::OrderList& order, const AppNetworkManager::PlayerList& members) {
    std::vector<Api::Game::PlayerInfo> slots;
    for (uint32_t seat : order) {
        const auto p = std::find_if(members.begin(), members.end(), [seat](const auto& m) { return m.Index == static_cast<int32_t>(seat); });
        if (p == members.end()) return {};
        Api::Game::PlayerInfo owner;
        owner.UserId = p->UserId;
        owner.UserName = p->UserName;
        slots.push_back(std::move(owner));
    }
    return slots;
}

}  // namespace

void AppNetworkManager::OnGameStarted(const std::string& gameId) {
    // Taken in the order of the room's notifications, before any departure after the start.
    mGameStartSlots = SlotOwnersOf(*deckOrders_, *players_);
    if (auto* attribution = world_.Find<IAttribution>()) attribution->LogMultiBattleStart(IsRoomPrivate());
    auto fail = [this](const std::string& why) {
        // The battle start is lost: the room is treated as lost and the player is told.
        Debug::LogError("[WS] The room battle could not start: " + LogText(why, 240));
        OnRoomLeave();
        OpenRestartDialog(MSG_GAME_START_FAILED);
    };
    auto* user = User();
    if (!user) {
        fail("no user data");
        return;
    }
    try {
        user->SetAndSaveGameData(gameId, !IsHost(), [this, fail](bool saved) {
            if (!saved) {
                fail("the game could not be saved");
                return;
            }
            auto* transition = world_.Find<ISceneTransition>();
            if (!transition || !transition->TransitionInGameScene()) fail("the battle scene could not be entered");
        });
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Game-event transport

void AppNetworkManager::ClearBatch() {
    if (mCombinedEventsParameter.events) mCombinedEventsParameter.events->clear();
    mCombinedEventsParameter.bytes = {};
    mCombinedEventsBufferCount = 0;
    mCombinedEventsSendTimer = 0;
}

void AppNetworkManager::RunLocal(AppNetworkEventCode eventCode, const void* content, std::type_index type) {
    try {
        executor_.ExecuteObject(eventCode, content, type, mSelfPlayer.UserId);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError(fmt::format("[WS] Local run of {} failed", EventCodeName(eventCode)));
    }
}

void AppNetworkManager::SendGameEventCore(AppNetworkEventCode eventCode, ChannelMessageReceiverGroup receiverGroup, const void* content,
                                          std::type_index type, int (*serialize)(const void*, std::vector<uint8_t>&)) {
    // What the receivers would refuse is neither sent nor run here: sender and receivers agree.
    try {
        if (!executor_.MaySend(eventCode, content, type)) return;
    } catch (const std::exception& e) {
        Debug::LogException(e);
        return;
    }
    Engine::Coverage::NoteCodeInCurrent(Engine::Coverage::Family::EventSent, static_cast<int>(eventCode));
    if (!IsMultiplay()) {
        if (receiverGroup != ChannelMessageReceiverGroup::OtherUsers) RunLocal(eventCode, content, type);
        return;
    }
    int length = 0;
    try {
        length = serialize(content, mSerializeScratch);
    } catch (const std::exception& e) {
        Debug::LogException(e);
        return;
    }
    if (receiverGroup == ChannelMessageReceiverGroup::Sender) {
        RunLocal(eventCode, content, type);
        return;
    }
    if (length > kCombinedEventsBufferSize) {
        Debug::LogError(fmt::format("[WS] イベントサイズが大きすぎます size: {}", length));
        return;
    }
    if (mCombinedEventsBufferCount + length > kCombinedEventsBufferSize) FlushCombinedEvents();
    mCombinedEventsParameter.events->push_back({static_cast<uint16_t>(eventCode), static_cast<uint16_t>(length)});
    if (length > 0) std::memcpy(mCombinedEventsBuffer->data() + mCombinedEventsBufferCount, mSerializeScratch.data(), static_cast<size_t>(length));
    mCombinedEventsBufferCount += length;
    if (receiverGroup == ChannelMessageReceiverGroup::AllUsers) RunLocal(eventCode, content, type);
}

void AppNetworkManager::FlushCombinedEvents() {
    auto& events = *mCombinedEventsParameter.events;
    if (events.empty()) return;
    const std::span<const uint8_t> batched(mCombinedEventsBuffer->data(), static_cast<size_t>(mCombinedEventsBufferCount));
    std::vector<uint8_t> content;
    int code;
    if (events.size() == 1) {
        code = events[0].eventCode;
        content = MP::Lz4Block::Wrap(batched);
    } else {
        code = static_cast<int>(AppNetworkEventCode::CombinedEvents);
        Framework::MsgPackWriter w;
        WriteCombinedEvents(w, events, batched);
        content = MP::Lz4Block::Wrap(w.Written());
    }
    events.clear();
    mCombinedEventsBufferCount = 0;
    GameEventBinaryInternal(code, std::move(content), ChannelMessageReceiverGroup::OtherUsers);
}

void AppNetworkManager::GameEventBinaryInternal(int eventCode, std::vector<uint8_t> bytes, ChannelMessageReceiverGroup receiverGroup) {
    if (!mJoinedGameChannel) return;
    mJoinedGameChannel->GameEventBinary(mSelfPlayer.UserId, eventCode, std::move(bytes), receiverGroup);
}

void AppNetworkManager::LateFlush(float deltaTime) {
    if (!IsOnline()) return;
    mCombinedEventsSendTimer += deltaTime;
    if (mCombinedEventsSendTimer >= COMBINED_EVENT_SEND_INTERVAL) {
        mCombinedEventsSendTimer = std::min(mCombinedEventsSendTimer - COMBINED_EVENT_SEND_INTERVAL, COMBINED_EVENT_SEND_INTERVAL);
        FlushCombinedEvents();
    }
}

void AppNetworkManager::OnGameEventCodeOutOfRange(int32_t eventCode, const std::string& senderId) {
    roomLog_.Write("code out of range", fmt::format("[WS] Event dropped: the code {} is outside 16 bits: senderId: {}", eventCode,
                                                    LogText(senderId)),
                   Engine::LogType::Error);
}

void AppNetworkManager::OnGameEventBinary(uint16_t eventCode, std::vector<uint8_t> bytes, const std::string& senderId) {
    const auto code = static_cast<AppNetworkEventCode>(eventCode);
    // Events come only from members, and whether the sender is one is decided here, in the order
    // of the room's notifications: a message the server relayed before a member's departure runs
    // on every client, however the frames fall between its arrival and its turn in the queue.
    if (!IsMember(senderId)) {
        roomLog_.Write("not a member", fmt::format("[WS] Event from a user who is not a member dropped: eventCode: {} senderId: {}",
                                                   EventCodeName(code), LogText(senderId)));
        return;
    }
    auto queued = mQueuedPerSender.find(senderId);
    if (queued == mQueuedPerSender.end()) queued = mQueuedPerSender.emplace(senderId, 0).first;
    if (queued->second >= kMaxReceiveQueuePerMember) {
        // One member's flood is that member's loss: the others' events still have their room.
        roomLog_.Write("member queue", fmt::format("[WS] Event of {} dropped: {} of its events already wait to run: eventCode: {}",
                                                   LogText(senderId), queued->second, EventCodeName(code)));
        return;
    }
    if (mProcessingGameEventBinaries.size() >= kMaxReceiveQueue) {
        LoseRoom("[WS] 受信キューがあふれました", MSG_DISCONNECTED, mState == State::Play);
        return;
    }
    ++queued->second;
    mProcessingGameEventBinaries.push_back({code, std::move(bytes), senderId});
}

void AppNetworkManager::ProcessReceivedEvents() {
    // A change of the members heard after everything queued now takes effect before the rest.
    ReachMemberChanges();
    // Events held for this client's first wave wait for it, and the queue behind them; once it is
    // in place (or the wait is over) they run first, in the order they came.
    FirstWaveHold& waveHold = world_.Get<FirstWaveHold>();
    if (!waveHold.held.empty()) {
        const auto* director = world_.Find<IBattleDirector>();
        const bool gone = director && director->IsExit();
        if (waveHold.Awaited() && !gone && --waveHold.framesLeft > 0) {
            mPendProcessingGameEventBinary = false;
            return;
        }
        if (waveHold.Awaited()) {
            waveHold.givenUp = true;
            roomLog_.Write("first wave hold", "[WS] the first wave did not come in time: the held creations run now",
                           Engine::LogType::Warning);
        }
        waveHold.framesLeft = 0;
        std::deque<FirstWaveHold::Held> held;
        held.swap(waveHold.held);
        for (FirstWaveHold::Held& h : held) {
            try {
                executor_.ExecuteBytes(static_cast<AppNetworkEventCode>(h.eventCode), h.bytes, h.senderId);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
            world_.Get<PlayStartStep>().BeginGivenPlay();
            // What comes after the wait is not held again.
            waveHold.holdRequested = false;
        }
        // A change heard while they were held came after them.
        ReachMemberChanges();
    }
    while (!mPendProcessingGameEventBinary && !mProcessingGameEventBinaries.empty()) {
        GameEventBinary entry = std::move(mProcessingGameEventBinaries.front());
        mProcessingGameEventBinaries.pop_front();
        if (auto queued = mQueuedPerSender.find(entry.senderId); queued != mQueuedPerSender.end() && --queued->second == 0) {
            mQueuedPerSender.erase(queued);
        }
        ++mQueueTaken;
        try {
            executor_.ExecuteBytes(entry.eventCode, entry.bytes, entry.senderId);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        // What comes after an event that gave this battle its play runs within the play.
        world_.Get<PlayStartStep>().BeginGivenPlay();
        if (waveHold.holdRequested) {
            // A single event: it is held whole (a batch keeps its own rest itself).
            waveHold.holdRequested = false;
            waveHold.held.push_back({static_cast<uint16_t>(entry.eventCode), std::move(entry.bytes), std::move(entry.senderId)});
        }
        ReachMemberChanges();
        if (!waveHold.held.empty()) {
            waveHold.framesLeft = FirstWaveHold::kMaxFrames;
            break;
        }
    }
    mPendProcessingGameEventBinary = false;
}

// ---------------------------------------------------------------------------------------------
// Waiting barriers

void AppNetworkManager::StartWaitingState(std::string_view stateName) {
    if (!IsMultiplay()) return;
    SendGameEventBinary(AppNetworkEventCode::StartWaitingState, std::string(stateName), ChannelMessageReceiverGroup::AllUsers);
    FlushCombinedEvents();
}

bool AppNetworkManager::IsWaitingStateReady(std::string_view stateName) {
    if (mState == State::Wait || mState == State::End) return false;
    if (auto* director = world_.Find<IBattleDirector>(); director && director->IsExit()) return false;
    if (!IsMultiplay() || !IsOnline()) return true;
    auto it = mWaitingStateReadyUserIds.find(stateName);
    if (it == mWaitingStateReadyUserIds.end()) {
        Debug::LogWarning("WaitingStateが開始されていません stateName: " + std::string(stateName));
        ++world_.Get<BarrierHolds>().polls;
        return false;
    }
    if (EveryMemberAmong(it->second)) return true;
    ++world_.Get<BarrierHolds>().polls;
    return false;
}

bool AppNetworkManager::EveryMemberAmong(const std::vector<std::string>& arrived) const {
    const auto among = [&](const std::string& id) { return std::find(arrived.begin(), arrived.end(), id) != arrived.end(); };
    // The members now, and every member a change not yet reached still counts: one who left is
    // waited for until the departure's place in the queue.
    if (!std::all_of(players_->begin(), players_->end(), [&](const Player& p) { return among(p.UserId); })) return false;
    if (!std::all_of(mReachedMembers.begin(), mReachedMembers.end(), among)) return false;
    return std::all_of(mMemberChanges.begin(), mMemberChanges.end(),
                       [&](const MemberChange& c) { return std::all_of(c.members.begin(), c.members.end(), among); });
}

bool AppNetworkManager::HasEveryMemberArrived(std::string_view stateName) const {
    const auto it = mWaitingStateReadyUserIds.find(stateName);
    return it != mWaitingStateReadyUserIds.end() && !it->second.empty() && EveryMemberAmong(it->second);
}

bool AppNetworkManager::HasEveryRemainingMemberArrived(std::string_view stateName) const {
    const auto it = mWaitingStateReadyUserIds.find(stateName);
    if (it == mWaitingStateReadyUserIds.end() || it->second.empty()) return false;
    return std::all_of(players_->begin(), players_->end(), [&](const Player& p) {
        return std::find(it->second.begin(), it->second.end(), p.UserId) != it->second.end();
    });
}

void AppNetworkManager::EndWaitingState(std::string_view stateName) {
    if (!IsMultiplay()) return;
    auto it = mWaitingStateReadyUserIds.find(stateName);
    if (it == mWaitingStateReadyUserIds.end()) return;
    // A complete barrier was heard so at the last arrival or at the departure's place; should one
    // be passed without that, it is heard as it is passed: one line per barrier passed.
    if (!it->second.empty() && EveryMemberAmong(it->second)) HearComplete(stateName);
    it->second.clear();
    mHeardCompleteStates.erase(it->first);
    Debug::Log("EndWaitingState " + std::string(stateName));
}

// The open barriers a member has arrived at.
size_t AppNetworkManager::BarriersWaitedAt(const std::string& userId) const {
    size_t count = 0;
    for (const auto& [name, arrived] : mWaitingStateReadyUserIds) {
        count += std::find(arrived.begin(), arrived.end(), userId) != arrived.end();
    }
    return count;
}

void AppNetworkManager::OnStartWaitingState(const std::string& userId, const std::string& stateName) {
    if (!IsMultiplay()) return;
    // A member arriving at a barrier has gone on from the turn it last sent in.
    if (mState == State::Play) world_.Get<TurnHandOver>().Arrived(TurnHolderOf(world_), userId);
    auto it = mWaitingStateReadyUserIds.find(stateName);
    if (userId != mSelfPlayer.UserId && (it == mWaitingStateReadyUserIds.end() ||
                                         std::find(it->second.begin(), it->second.end(), userId) == it->second.end())) {
        // A member is ahead of this client by a barrier or two at most; arrivals at many barriers
        // nobody else has reached are a flood: those are forgotten, so that they cost no memory.
        const size_t pending = BarriersWaitedAt(userId);
        if (pending >= kMaxPendingArrivalsPerMember) {
            roomLog_.Write("barrier flood", fmt::format("[WS] StartWaitingState: {} arrived at {} barriers nobody else has reached; "
                                                        "those arrivals are forgotten",
                                                        LogText(userId), pending));
            std::erase_if(mWaitingStateReadyUserIds, [&](const auto& entry) {
                return entry.second.size() == 1 && entry.second.front() == userId;
            });
            if (std::find(mFloodingUserIds.begin(), mFloodingUserIds.end(), userId) == mFloodingUserIds.end()) {
                mFloodingUserIds.push_back(userId);
            }
            it = mWaitingStateReadyUserIds.find(stateName);
        }
    }
    if (it == mWaitingStateReadyUserIds.end()) it = mWaitingStateReadyUserIds.emplace(stateName, std::vector<std::string>{}).first;
    auto& list = it->second;
    if (std::find(list.begin(), list.end(), userId) != list.end()) {
        roomLog_.Write("barrier again", "このユーザはすでにWaitingStateReadyしています " + LogText(stateName));
        return;
    }
    list.push_back(userId);
    if (userId == mSelfPlayer.UserId) mOwnArrivalAt[it->first] = ++mOwnArrivals;
    // The last member's arrival, in the room's one order of events: every event sent before any
    // member arrived has run here, and none sent after a member went on (no member goes on before
    // the last arrival), whichever frame this client's own state notices it in.
    const bool complete = EveryMemberAmong(list);
    // What a member sends after its arrival belongs behind it: the queue stops after another
    // member's arrival, so that the battle has seen the arrival before those events run (the
    // room's clients agree on the shared state only so). A member already waiting at more
    // barriers than a battle is ever ahead by, or whose arrivals were forgotten as a flood, holds
    // nothing, so that a flood costs the others no frames.
    const size_t waitingAt = BarriersWaitedAt(userId);
    const auto flooder = std::find(mFloodingUserIds.begin(), mFloodingUserIds.end(), userId);
    const bool flooding = flooder != mFloodingUserIds.end();
    if (complete && flooding) mFloodingUserIds.erase(flooder);
    const bool holds = complete || (!flooding && waitingAt <= kHoldingArrivalsPerMember);
    if (userId != mSelfPlayer.UserId && holds) mPendProcessingGameEventBinary = true;
    if (complete) HearComplete(stateName);
}

bool AppNetworkManager::HearComplete(std::string_view stateName) {
    if (!mHeardCompleteStates.emplace(stateName).second) return false;
    Fire(onWaitingStateComplete, "onWaitingStateComplete", stateName);
    return true;
}

// The members' changes whose places in the queue have been reached: a barrier that now waits for
// nobody is complete there, as it would be at the last arrival (a leaver's arrival relayed before
// its departure has run by then, and completed it already). The queue stops behind it, as behind
// a completing arrival, so that the battle passes it before what came after runs. Events held for
// the first wave were taken before any change not yet reached, and run first.
void AppNetworkManager::ReachMemberChanges() {
    if (mMemberChanges.empty() || mMemberChanges.front().queuedAt > mQueueTaken) return;
    if (!world_.Get<FirstWaveHold>().held.empty()) return;
    while (!mMemberChanges.empty() && mMemberChanges.front().queuedAt <= mQueueTaken) {
        mReachedMembers = std::move(mMemberChanges.front().members);
        mMemberChanges.pop_front();
        if (mState == State::Play) TakeOverLeavers(mReachedMembers, true);
    }
    if (!IsMultiplay()) return;
    std::vector<std::string> complete;
    for (const auto& [name, arrived] : mWaitingStateReadyUserIds) {
        if (!arrived.empty() && EveryMemberAmong(arrived) && !mHeardCompleteStates.contains(name)) complete.push_back(name);
    }
    // In the order this battle arrived at them (every complete barrier has the own arrival): the
    // battle's order, where the names' would part this client from one that heard them one by one.
    const auto ownArrival = [this](const std::string& name) {
        const auto at = mOwnArrivalAt.find(name);
        return at == mOwnArrivalAt.end() ? uint64_t{0} : at->second;
    };
    std::stable_sort(complete.begin(), complete.end(),
                     [&](const std::string& x, const std::string& y) { return ownArrival(x) < ownArrival(y); });
    for (const std::string& name : complete) {
        if (HearComplete(name)) mPendProcessingGameEventBinary = true;
    }
}

}  // namespace Ovani
