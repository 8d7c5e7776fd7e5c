#pragma once
// Takes over one event code of a solo world: records each payload the world runs for it, and
// then does what the test asks in place of the handler. Solo events run locally as objects;
// bytes never come.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "net/room/AppNetworkEvents.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {

template <class T>
struct EventTap final : Ovani::AppNetworkRaiseEventBase {
    std::vector<T> seen;
    std::function<void(const T&)> then;

    // Installs a tap for `code` in the current world's room.
    static std::shared_ptr<EventTap> On(Ovani::AppNetworkEventCode code, std::function<void(const T&)> then = {}) {
        auto tap = std::make_shared<EventTap>();
        tap->then = std::move(then);
        auto& executor = Ovani::AppNetworkManager::Current().EventExecutor();
        executor.Remove(code);
        executor.Add(code, tap);
        return tap;
    }

    void OnRaiseEventBytes(Ovani::AppNetworkEventCode, std::span<const uint8_t>, const std::string&) override {
        ADD_FAILURE() << "a solo world received bytes";
    }
    void OnRaiseEventObject(Ovani::AppNetworkEventCode, const void* content, std::type_index type,
                            const std::string&) override {
        ASSERT_EQ(type, std::type_index(typeid(T)));
        seen.push_back(*static_cast<const T*>(content));
        if (then) then(seen.back());
    }
};

}  // namespace battle_test
