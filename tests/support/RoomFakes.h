#pragma once
// Recording fakes of what the room asks of the battle, the application services and the user
// data (net/ports), for tests that run a room without those layers. Give them to a world with
// Install(world); each records what it was asked in order.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "net/ports/AppPorts.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/RoomUserPort.h"
#include "support/BattleFakes.h"

namespace OvaniTest {

namespace Ports = Ovani::Network::Ports;

// The director of the room tests: the battle fakes' recording one, over a log of its own.
using FakeBattleDirector = FakeDirector;

// A player's id is its position in the list, so reordering or erasing entries changes the ids.
class FakeBattleOrder final : public Ports::IBattleOrder {
public:
    std::vector<Ovani::Api::Game::PlayerInfo> slots;
    // Replaces the whole list. Each pair is user id, then name; the other fields of a player keep
    // their defaults.
    void Set(const std::vector<std::pair<std::string, std::string>>& idsAndNames) {
        slots.clear();
        for (const auto& [id, name] : idsAndNames) {
            Ovani::Api::Game::PlayerInfo p;
            p.UserId = id;
            p.UserName = name;
            slots.push_back(p);
        }
    }
    // Hands out the list itself, not a copy: what the caller changes here shows in the next id
    // lookup.
    std::vector<Ovani::Api::Game::PlayerInfo>& OrderList() override { return slots; }
    // With users "a" and "b" in the list, "b" gives 1 and "c" gives -1. If a user id appears
    // twice, the first position wins.
    int PlayerIdOf(const std::string& userId) const override {
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].UserId == userId) return static_cast<int>(i);
        }
        return -1;
    }
};

// Names are appended, not stored by slot, so naming one slot twice leaves two entries in call
// order.
class FakeBattleScreen final : public Ports::IBattleScreen {
public:
    std::vector<std::pair<int, std::string>> names;
    void SetPlayerName(int slot, const std::string& name) override { names.emplace_back(slot, name); }
};

class FakeRoomDialogs final : public Ports::IRoomDialogs {
public:
    struct Dialog {
        uint64_t handle;
        std::string title, message;
        std::function<void()> onOk;
        bool hidden = false;
    };
    std::vector<Dialog> dialogs;
    // The handle is the list's size before the push plus one: the first dialog gets 1, the second
    // 2. Handles stay unique only while nothing is erased from the list, which is why hiding
    // merely sets a flag.
    uint64_t CreateOkDialog(const std::string& title, const std::string& message, std::function<void()> onOk) override {
        dialogs.push_back({dialogs.size() + 1, title, message, std::move(onOk)});
        return dialogs.back().handle;
    }
    // An unknown handle changes nothing. The entry and its callback stay, so a test can still read
    // a hidden dialog's text.
    void HideDialog(uint64_t handle) override {
        for (auto& d : dialogs) {
            if (d.handle == handle) d.hidden = true;
        }
    }
    // The message of the last dialog, "" when none was shown.
    std::string last() const { return dialogs.empty() ? std::string() : dialogs.back().message; }
    void PressOk() {
        if (!dialogs.empty() && dialogs.back().onOk) dialogs.back().onOk();
    }
};

// One switch covers both directions: while accept is false, a transition returns false, is not
// counted and runs no hook.
class FakeSceneTransition final : public Ports::ISceneTransition {
public:
    int transitions = 0;
    bool accept = true;
    std::function<void()> onTransition;  // the battle scene's OnLoadingBegin, for instance
    // The count rises before the hook runs, so the hook already sees this transition counted. The
    // hook finishes before the caller gets its answer.
    bool TransitionInGameScene() override {
        if (!accept) return false;
        ++transitions;
        if (onTransition) onTransition();
        return true;
    }
    int outGameTransitions = 0;
    bool TransitionOutGameScene() override {
        if (!accept) return false;
        ++outGameTransitions;
        return true;
    }
};

class FakeAttribution final : public Ports::IAttribution {
public:
    // One entry for each logged start, so the size is the number of starts and each value tells
    // whether that one was private.
    std::vector<bool> starts;
    void LogMultiBattleStart(bool isPrivate) override { starts.push_back(isPrivate); }
};

class FakeRoomUser final : public Ports::IRoomUser {
public:
    std::string id, name, token, deckId;
    uint32_t profileTitleId = 0;
    bool saveSucceeds = true;
    std::vector<std::pair<std::string, bool>> savedGames;
    std::string MyId() const override { return id; }
    std::string UserName() const override { return name; }
    uint32_t MyProfileTitleId() const override { return profileTitleId; }
    std::string Token() const override { return token; }
    std::string SelectedUserDeckId() const override { return deckId; }
    // The attempt is recorded even when saveSucceeds is false; the flag only decides what the
    // callback is told. The callback runs before this returns and must not be empty, since calling
    // an empty std::function throws.
    void SetAndSaveGameData(const std::string& gameId, bool isGuestGame, std::function<void(bool)> done) override {
        savedGames.emplace_back(gameId, isGuestGame);
        done(saveSucceeds);
    }
};

// A list of real-time addresses walked in turn.
class FakeSocketEndpoints final : public Ports::ISocketEndpoints {
public:
    std::vector<std::string> urls;
    size_t index = 0;
    // The modulo keeps the lookup in range when a test shortens the list or sets a larger index:
    // index 4 of three addresses reads entry 1. The empty check also prevents a modulo by zero.
    std::string GetSocketUrl() const override { return urls.empty() ? std::string() : urls[index % urls.size()]; }
    // Three addresses are walked 0, 1, 2, then 0 again; an empty list leaves the index alone.
    void NextSocketEndpoint() override {
        if (!urls.empty()) index = (index + 1) % urls.size();
    }
};

// One client's set of fakes, given to its world.
struct RoomFakes {
    // The fakes are held by shared pointers, so a copy of this struct refers to the same fakes,
    // not to fresh ones.
    std::shared_ptr<FakeRoomUser> user = std::make_shared<FakeRoomUser>();
    std::shared_ptr<FakeSocketEndpoints> endpoints = std::make_shared<FakeSocketEndpoints>();
    std::shared_ptr<FakeRoomDialogs> dialogs = std::make_shared<FakeRoomDialogs>();
    std::shared_ptr<FakeSceneTransition> transition = std::make_shared<FakeSceneTransition>();
    std::shared_ptr<FakeAttribution> attribution = std::make_shared<FakeAttribution>();
    // The director gets a log made here for it alone, so its lines do not mix with those of
    // another client's fakes.
    std::shared_ptr<FakeBattleDirector> director = std::make_shared<FakeBattleDirector>(std::make_shared<CallLog>());
    std::shared_ptr<FakeBattleOrder> order = std::make_shared<FakeBattleOrder>();
    std::shared_ptr<FakeBattleScreen> screen = std::make_shared<FakeBattleScreen>();

    // Passing false leaves the director, order and screen unregistered, for a room that runs
    // before its battle exists; InstallBattle can add them afterwards.
    void Install(Engine::World& world, bool withBattle = true) const {
        world.Provide<Ports::IRoomUser>(user);
        world.Provide<Ports::ISocketEndpoints>(endpoints);
        world.Provide<Ports::IRoomDialogs>(dialogs);
        world.Provide<Ports::ISceneTransition>(transition);
        world.Provide<Ports::IAttribution>(attribution);
        if (withBattle) InstallBattle(world);
    }
    void InstallBattle(Engine::World& world) const {
        world.Provide<Ports::IBattleDirector>(director);
        world.Provide<Ports::IBattleOrder>(order);
        world.Provide<Ports::IBattleScreen>(screen);
    }
};

}  // namespace OvaniTest
