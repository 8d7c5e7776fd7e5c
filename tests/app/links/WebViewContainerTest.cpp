#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/links/UIWebViewContainer.h"
#include "app/links/WebUrl.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;
using namespace Ovani;

namespace {

class WebViewContainerTest : public ::testing::Test {
protected:
    WebViewContainerTest() : scope_(world_) {
        world_.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(1.0 / 60.0));
        WebUrlFields f;
        f.WebUrlHelp = "https://help.example/faq";
        WebUrl::Initialize(f);
        WebUrl::RegisterServerAddress("https://news.example/notice/12");

        SceneObject* screen = SceneObject::Create("WebViewDialog");
        SceneObject* tmpl = screen->CreateChild("WebViewTemplate");
        tmpl->AddComponent<WebView>();
        tmpl->SetActive(false);
        SceneObject* root = screen->CreateChild("WebViewRoot");
        container_ = screen->AddComponent<UIWebViewContainer>();
        container_->webViewTemplate = tmpl;
        container_->webViewRoot = root;
    }
    void Step(int n = 1) { world_.Get<PlayerLoop>().Run(n); }
    // The back-key service, which a shown page holds.
    BackKeyActionManager* StartBackKey() {
        return SceneObject::Create("BackKeyActionManager")->AddComponent<BackKeyActionManager>();
    }
    World world_;
    World::Scope scope_;
    UIWebViewContainer* container_ = nullptr;
};

TEST_F(WebViewContainerTest, LoadsServerAddressesInOneViewWithTheAppUserAgent) {
    ASSERT_TRUE(container_->Load("https://help.example/faq"));
    WebView* view = container_->webView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sceneObject()->parent(), container_->webViewRoot.get());
    const std::string agent = view->GetUserAgent();
    EXPECT_EQ(agent.rfind(WebView::DefaultUserAgent(), 0), 0u);
    EXPECT_EQ(agent.substr(agent.size() - 11), " appwebview");
    ASSERT_TRUE(container_->Load("https://news.example/notice/12"));
    EXPECT_EQ(container_->webView(), view);  // the same view loads the next page
    EXPECT_EQ(view->loads(), (std::vector<std::string>{"https://help.example/faq", "https://news.example/notice/12"}));
}

TEST_F(WebViewContainerTest, RefusesAddressesNoServerReplyGave) {
    LogCapture log;
    const char* refused[] = {
        "javascript:alert(1)", "file:///data/data/app/shared_prefs/prefs.xml", "intent://scan#Intent;end",
        "data:text/html,<b>x</b>", "https://evil.example/phish", "http://help.example/faq",
        "https://help.example/faq?token=1",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(container_->Load(url));
    }
    EXPECT_EQ(container_->webView(), nullptr);  // not even a view was made
    EXPECT_EQ(log.Count(LogType::Warning), std::size(refused));
    EXPECT_FALSE(log.Contains("evil.example"));
    EXPECT_FALSE(container_->Load(""));  // ignored without a word
    EXPECT_EQ(log.Count(LogType::Warning), std::size(refused));
}

TEST_F(WebViewContainerTest, ShowSetsTheViewUpAndAClosingPageRunsTheCloseAction) {
    int closed = 0;
    container_->ActionOnWebViewClose = [&] { ++closed; };
    container_->Load("https://help.example/faq");
    container_->Show();
    WebView* view = container_->webView();
    EXPECT_TRUE(view->isShown());
    EXPECT_FALSE(view->showSettings().fade);
    EXPECT_FALSE(view->showSettings().edgeAnimation);
    EXPECT_FLOAT_EQ(view->showSettings().duration, 0.4f);
    EXPECT_FALSE(view->horizontalScrollBarEnabled());
    EXPECT_FALSE(view->bouncesEnabled());
    EXPECT_TRUE(view->backButtonEnabled());

    EXPECT_TRUE(view->RequestClose());
    EXPECT_EQ(closed, 1);
    Step();
    EXPECT_EQ(container_->webView(), nullptr);
}

TEST_F(WebViewContainerTest, HideDestroysTheViewAndTheNextLoadMakesANewOne) {
    BackKeyActionManager* backKey = StartBackKey();
    container_->Load("https://help.example/faq");
    container_->Load("https://news.example/notice/12");
    container_->Show();
    EXPECT_EQ(backKey->registeredWebView(), container_) << "a shown page holds the back key";
    container_->Hide();
    EXPECT_EQ(backKey->registeredWebView(), nullptr);
    EXPECT_EQ(container_->webView(), nullptr);
    Step();
    ASSERT_TRUE(container_->Load("https://help.example/faq"));
    // A fresh view: only this page in its history.
    EXPECT_EQ(container_->webView()->loads().size(), 1u);
    // Hide without a Show does not release a back key it never held.
    int other = 0;
    backKey->RegisterWebView(&other, [](std::function<void()>) {});
    container_->Hide();
    EXPECT_EQ(backKey->registeredWebView(), &other);
}

TEST_F(WebViewContainerTest, TheBackKeyClosesAShownPageAndAGoingContainerLetsItGo) {
    BackKeyActionManager* backKey = StartBackKey();
    container_->Load("https://help.example/faq");
    container_->Show();
    ASSERT_EQ(backKey->registeredWebView(), container_);
    // The page's own close now goes to the back key, which holds no dialog here: nothing breaks.
    ASSERT_TRUE(container_->ActionOnWebViewClose);
    EXPECT_TRUE(container_->webView()->RequestClose());
    Engine::DestroyImmediate(container_->sceneObject());
    EXPECT_EQ(backKey->registeredWebView(), nullptr) << "the back key is not left held";
}

}  // namespace
