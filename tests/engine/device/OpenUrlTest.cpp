// Addresses opened outside the app come from servers: only https and the stores open.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"

namespace {

using Engine::Application;
using Engine::ApplicationState;

// Each address is tried in the same world, and both the returned value and the list of opened
// addresses must agree with its row.
TEST(OpenUrl, OpensOnlyHttpsAndStorePages) {
    Engine::World world;
    Engine::World::Scope scope(world);
    Engine::LogCapture logs;
    struct Row {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case. An https address also needs a host and may
    // hold no space or line break.
    const Row rows[] = {
        {"https://web.example/help", true},
        {"HTTPS://web.example/", true},
        {"market://details?id=app.example", true},
        {"itms-apps://apps.example/app/id1", true},
        {"http://web.example/help", false},
        {"http://127.0.0.1/help", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan#Intent;scheme=zxing;end", false},
        {"ovani-korva://oauth/callback?code=secret", false},
        {"https:/web.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://web.example/a b", false},
        {"https://web.example/\n", false},
        {"", false},
        {"web.example/help", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        const size_t before = world.Get<ApplicationState>().openedUrls().size();
        EXPECT_EQ(Application::OpenURL(row.url), row.opens);
        // The list grows by one on success and stays the same on refusal.
        EXPECT_EQ(world.Get<ApplicationState>().openedUrls().size(), before + (row.opens ? 1 : 0));
    }
    // One warning for each of the 13 refused rows; the 4 opened ones log none.
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 13u);
    // A refused address may carry a login code in its query, so the warning must not repeat it.
    EXPECT_FALSE(logs.Contains("secret"));
}

}  // namespace
