/*
 * Sends links to DeepLinkManager and checks which route runs, what it is handed and what the log
 * shows. The fixture registers three routes in a World of its own; when one runs, it writes its
 * name, link and parameters into `received`, which the test reads back straight after the
 * activation. A refused link leaves `received` as it was, so it must be reset before its emptiness
 * proves anything. An Engine::LogCapture has to be open before the call whose lines it should
 * hold.
 */
#include "framework/deeplink/DeepLinkManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/device/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

using Framework::DeepLinkManager;

namespace {

// Holds copies of what a route was called with, so a test can still examine them after the call
// has returned.
struct Received {
    std::string method;
    std::string url;
    DeepLinkManager::Parameters parameters;
};

class DeepLinkManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two of the names end in `friend`, so a link to `x/friend` shows that the whole path
        // after the host picks the route, not its last segment.
        for (const char* method : {"friend", "x/friend", "room"}) {
            std::string name = method;
            // `name` is captured by value because the callback runs long after this loop variable
            // has gone. `this` is a bare pointer, so the route must not be called once the fixture
            // is destroyed.
            DeepLinkManager::RegisterMethod(
                name,
                [this, name](const std::string& url, DeepLinkManager::Parameters parameters) {
                    received = Received{name, url, std::move(parameters)};
                },
                "OnRoute");
        }
    }

    // The order of these two members matters: `scope` needs a finished `world`, and on destruction
    // it closes before the world goes. Both exist before SetUp, so the routes land in this world.
    Engine::World world;
    Engine::World::Scope scope{world};
    std::optional<Received> received;
};

TEST_F(DeepLinkManagerTest, ParsesLinksAsTheTableSays) {
    struct Case {
        const char* url;
        const char* method;  // nullptr: nothing is called
        // Compared only when a method is expected; in rows for refused links it stays empty and
        // unused.
        DeepLinkManager::Parameters parameters;
        const char* error;   // an error line that must appear, or nullptr for none
        const char* logged;  // the link as the activation line shows it (query values masked)
    };
    // A bad piece of the query does not stop the route. In `?a=1&&b=2` the empty piece between the
    // ampersands is logged and dropped, and a and b still arrive; in `?a=1=2` the pair has two
    // equals signs, so the route runs with no parameters. An empty key or an empty value is
    // accepted, `%41` is passed on undecoded, and `Friend` does not match `friend`.
    const Case cases[] = {
        {"scheme://host/friend", "friend", {}, nullptr, "scheme://host/friend"},
        {"scheme://host/friend?", "friend", {}, "[DeepLink] invalid parameter. url=?, parameter=",
         "scheme://host/friend?"},
        {"scheme://host/friend?a=1&&b=2", "friend", {{"a", "1"}, {"b", "2"}},
         "[DeepLink] invalid parameter. url=?a=***&&b=***, parameter=", "scheme://host/friend?a=***&&b=***"},
        {"scheme://host/friend?a=1=2", "friend", {}, "[DeepLink] invalid parameter. url=?a=***, parameter=a=***",
         "scheme://host/friend?a=***"},
        {"scheme://host/friend?a=", "friend", {{"a", ""}}, nullptr, "scheme://host/friend?a="},
        {"scheme://host/friend?=v", "friend", {{"", "v"}}, nullptr, "scheme://host/friend?=***"},
        {"scheme://host/friend?a=%41", "friend", {{"a", "%41"}}, nullptr, "scheme://host/friend?a=***"},
        {"scheme://host/x/friend?a=1", "x/friend", {{"a", "1"}}, nullptr, "scheme://host/x/friend?a=***"},
        {"scheme://host/room?roomid=42&_tr=3", "room", {{"roomid", "42"}, {"_tr", "3"}}, nullptr,
         "scheme://host/room?roomid=***&_tr=***"},
        {"scheme://host/Friend", nullptr, {}, "[DeepLink] invalid method. url=Friend, methodName=Friend",
         "scheme://host/Friend"},
        {"scheme://host/nope?a=1", nullptr, {}, "[DeepLink] invalid method. url=?a=***, methodName=nope",
         "scheme://host/nope?a=***"},
        {"scheme://host", nullptr, {}, "[DeepLink] is not exist host. url=host", "scheme://host"},
        {"host/friend?a=1", nullptr, {}, "[DeepLink] is not exist scheme. url=host/friend?a=***",
         "host/friend?a=***"},
        {"", nullptr, {}, "[DeepLink] is not exist scheme. url=", ""},
        // A repeated key is refused as a whole, without reaching the route.
        {"scheme://host/room?roomid=1&roomid=2", nullptr, {},
         "[DeepLink] duplicate parameter. url=?roomid=***&roomid=***, parameter=roomid=***",
         "scheme://host/room?roomid=***&roomid=***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Without this, a refused link would seem to have reached the route of the row before.
        received.reset();
        // A new capture for each row keeps an earlier row's errors out of the zero count below.
        Engine::LogCapture log;
        EXPECT_NO_THROW(DeepLinkManager::OnDeepLinkActivated(c.url));
        EXPECT_TRUE(log.Contains(Engine::LogType::Log, std::string("[DeepLink] OnDeepLinkActivated. url:") + c.logged));
        if (c.method == nullptr) {
            EXPECT_FALSE(received.has_value());
        } else {
            // Must be an ASSERT, since the lines below read through the optional.
            ASSERT_TRUE(received.has_value());
            EXPECT_EQ(received->method, c.method);
            EXPECT_EQ(received->url, c.url);
            EXPECT_EQ(received->parameters, c.parameters);
        }
        // A row without an error demands that no error line appears at all; a row with one passes
        // as soon as that line is found, even beside others.
        if (c.error == nullptr) {
            EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
        } else {
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.error)) << c.error;
        }
    }
}

TEST_F(DeepLinkManagerTest, NoLogLineCarriesAQueryValue) {
    // Warnings and errors become crash-report breadcrumbs that leave the device: user codes and
    // room ids must not be in them, whatever is wrong with the link. The route still gets them.
    const char* links[] = {
        "scheme://host/friend?usercode=SECRETCODE&_tr=1",
        "scheme://host/nope?usercode=SECRETCODE",
        "scheme://host/friend?usercode=SECRETCODE&SECRETBARE",
        "scheme://host/room?roomid=SECRETROOM&roomid=SECRETROOM2",
        "host/friend?usercode=SECRETCODE",
        "scheme://host?roomid=SECRETROOM",
        "scheme://host/friend?usercode=SECRET=CODE",
    };
    Engine::LogCapture log;
    for (const char* link : links) DeepLinkManager::OnDeepLinkActivated(link);
    // This well-formed link goes last and overwrites what earlier links left in `received`, so the
    // checks below concern it alone.
    DeepLinkManager::OnDeepLinkActivated("scheme://host/friend?usercode=SECRETCODE");
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->url, "scheme://host/friend?usercode=SECRETCODE");
    EXPECT_EQ(received->parameters.at("usercode"), "SECRETCODE");
    // Six of the links above are faulty. Demanding at least five error lines keeps the search
    // below from passing on a log that holds hardly anything.
    ASSERT_GT(log.Count(Engine::LogType::Error), 4u);
    for (const Engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.message.find("SECRET"), std::string::npos) << e.message;
    // The key stays readable, which shows that values are masked rather than the query being left
    // out.
    EXPECT_TRUE(log.Contains("usercode=***"));
}

TEST_F(DeepLinkManagerTest, RegistrationKeepsTheFirstCallback) {
    Engine::LogCapture log;
    bool second = false;
    DeepLinkManager::RegisterMethod("friend", [&](const std::string&, DeepLinkManager::Parameters) { second = true; },
                                    "Other");
    // The attempt is logged with the new callback's name even though it is then refused with a
    // warning.
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[DeepLink] RegisterMethod. method=friend, callback=Other"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[DeepLink] Register failed. method=friend"));
    DeepLinkManager::OnDeepLinkActivated("s://h/friend");
    EXPECT_FALSE(second);
    EXPECT_TRUE(received.has_value());

    DeepLinkManager::UnregisterMethod("friend");
    DeepLinkManager::UnregisterMethod("friend");  // no error
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[DeepLink] UnregisterMethod. method=friend"));
    // The activation before the removal filled this, so it has to be emptied first.
    received.reset();
    DeepLinkManager::OnDeepLinkActivated("s://h/friend");
    EXPECT_FALSE(received.has_value());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[DeepLink] invalid method."));
}

TEST_F(DeepLinkManagerTest, AThrowingRouteIsLoggedAndDoesNotEscape) {
    DeepLinkManager::RegisterMethod("boom", [](const std::string&, DeepLinkManager::Parameters) {
        throw std::runtime_error("bad route");
    });
    Engine::LogCapture log;
    EXPECT_NO_THROW(DeepLinkManager::OnDeepLinkActivated("s://h/boom?a=1"));
    // The exception ends inside the manager, which logs the method's name and the exception's own
    // text.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[DeepLink] route failed. method=boom"));
    EXPECT_TRUE(log.Contains("bad route"));
}

TEST_F(DeepLinkManagerTest, StartReceiveHandlesTheLaunchLinkThenLaterOnes) {
    Engine::ApplicationState& app = Engine::Application::state();
    // Nothing listens yet, so the link has to wait in the application state until StartReceive
    // picks it up.
    app.ActivateDeepLink("scheme://host/room?roomid=7");  // the app was opened through this link
    ASSERT_FALSE(received.has_value());
    Engine::LogCapture log;
    DeepLinkManager::StartReceive();
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[DeepLink] StartReceive."));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->method, "room");
    // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
    // its comma into further macro arguments.
    EXPECT_EQ(received->parameters, (DeepLinkManager::Parameters{{"roomid", "7"}}));

    received.reset();
    app.ActivateDeepLink("scheme://host/friend?usercode=aeaaaaaaaaaaa");
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->method, "friend");
    // A malformed link arriving while running is refused without escaping into the engine.
    received.reset();
    EXPECT_NO_THROW(app.ActivateDeepLink("scheme://host/room?roomid=1&roomid=2"));
    EXPECT_FALSE(received.has_value());
}

// Also fails if the launch link of the test before were to carry over into this one.
TEST_F(DeepLinkManagerTest, StartReceiveWithoutALaunchLinkCallsNothing) {
    DeepLinkManager::StartReceive();
    EXPECT_FALSE(received.has_value());
}

TEST_F(DeepLinkManagerTest, EachWorldHasItsOwnRoutes) {
    Engine::World other;
    // Makes `other` the current world while the fixture's scope is still open, so the lookup no
    // longer finds the routes from SetUp.
    Engine::World::Scope otherScope(other);
    EXPECT_FALSE(DeepLinkManager::IsRegistered("friend"));
}

}  // namespace
