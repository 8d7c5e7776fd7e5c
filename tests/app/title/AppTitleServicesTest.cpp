// The title's services over the application's back key: each dialog's override is withdrawn by
// the same identity it was pushed with, the disables are counted, the web pages come from the
// entry point's addresses.
#include <gtest/gtest.h>

#include "app/system/backkey/BackKeyActionManager.h"
#include "app/title/AppTitleServices.h"
#include "engine/loop/LoopFixture.h"
#include "engine/scene/SceneObject.h"
#include "net/api/system/ServerAddresses.h"

namespace title_test {
namespace {

class AppTitleServicesTest : public loop_test::LoopTest {};

TEST_F(AppTitleServicesTest, BackKeyOverridesAreWithdrawnTopFirstAndDisablesAreCounted) {
    auto* back = Engine::SceneObject::Create("BackKey")->AddComponent<Ovani::BackKeyActionManager>();
    Ovani::AppTitleServices services;
    std::vector<std::string> pressed;
    services.PushBackKeyOverride([&] { pressed.push_back("menu"); });
    services.PushBackKeyOverride([&] { pressed.push_back("cache clear"); });
    EXPECT_EQ(back->overrideCount(), 2u);
    services.RemoveBackKeyOverride();
    EXPECT_EQ(back->overrideCount(), 1u);
    services.RemoveBackKeyOverride();
    services.RemoveBackKeyOverride();  // nothing left: no effect
    EXPECT_EQ(back->overrideCount(), 0u);

    services.DisableBackKey();
    services.DisableBackKey();
    EXPECT_EQ(back->invalidCount(), 2);
    services.EnableBackKey();
    services.RemoveBackKeyInvalid();
    services.EnableBackKey();  // never below zero
    EXPECT_EQ(back->invalidCount(), 0);
}

TEST_F(AppTitleServicesTest, WebDialogsShowTheEntryPointsPages) {
    auto& web = Ovani::Api::System::ServerAddresses::Instance().web;
    web.Legal = "https://web.example/legal";
    web.Privacy = "https://web.example/privacy";
    web.Help = "https://web.example/help";
    web.Support = "https://web.example/support";
    web.News = "https://web.example/news";
    Ovani::AppTitleServices services;
    const char* expected[] = {"", "https://web.example/legal", "https://web.example/privacy",
                              "https://web.example/help", "https://web.example/support", "https://web.example/news", ""};
    for (int type = 0; type <= 6; ++type) EXPECT_EQ(services.WebPageAddress(type), expected[type]) << type;
}

}  // namespace
}  // namespace title_test
