#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "app/tables/TextManager.h"
#include "app/tables/UIColorManager.h"

namespace {

using Ovani::TextManager;
using Ovani::UIColorManager;

class TextManagerTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        auto* host = Engine::SceneObject::Create("Texts");
        texts_ = host->AddComponent<TextManager>();
        texts_->refLocalTable = Engine::AssetReference("text-local");
        texts_->refRemoteTable = Engine::AssetReference("text-remote");
    }
    TextManager* texts_ = nullptr;
};

TEST_F(TextManagerTest, FirstFrameLoadsTheLocalTableOnceTheAssetServiceIsUp) {
    Frames(3);
    EXPECT_FALSE(texts_->GetText(1).has_value()) << "nothing before the service";
    StartManager();
    ASSERT_TRUE(StepUntil([&] { return texts_->GetText(1).has_value(); }));
    EXPECT_EQ(texts_->GetText(1), "local one") << "the earlier entity of one table wins";
    EXPECT_FALSE(texts_->GetText(9).has_value());
    EXPECT_FALSE(texts_->GetText(404).has_value());
    EXPECT_FALSE(texts_->GetText(404, {"x"}).has_value());
}

TEST_F(TextManagerTest, LocalTextsWinOverRemoteOnesWhicheverLoadsFirst) {
    StartManager();
    ASSERT_TRUE(StepUntil([&] { return texts_->GetText(1).has_value(); }));
    Run(texts_->LoadRemote());
    EXPECT_EQ(texts_->GetText(5), "shared: local");
    EXPECT_EQ(texts_->GetText(9), "remote only");

    // A refresh: release, the remote load first, the local one later.
    texts_->Release();
    EXPECT_TRUE(texts_->textDic.empty());
    EXPECT_EQ(texts_->localTable, nullptr);
    Run(texts_->LoadRemote());
    EXPECT_EQ(texts_->GetText(5), "shared: remote") << "until the local table is back";
    Run(texts_->Load());
    EXPECT_EQ(texts_->GetText(5), "shared: local");

    texts_->Release();
    Run(texts_->Load());
    EXPECT_FALSE(texts_->GetText(9).has_value()) << "remote texts wait for the next remote load";
}

TEST(TextPlaceholders, OnePassOverTheStoredText) {
    struct Case {
        std::string text;
        std::vector<std::string> params;
        std::string expected;
    };
    const Case cases[] = {
        {"{0} and {0} meet {1}", {"A", "B"}, "A and A meet B"},
        {"hello {0}, from {1}", {"{1}", "Bo"}, "hello {1}, from Bo"},  // a name holding "{1}" stays
        {"{0}", {"a", "b", "c"}, "a"},
        {"{0} {1} {2}", {"a"}, "a {1} {2}"},
        {"[{0}]", {""}, "[]"},
        {"{x} {} {0 } {00} {-0} {+0}", {"a"}, "{x} {} {0 } {00} {-0} {+0}"},
        {"{01}{1}{10}", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}, "{01}bk"},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
        {"end {", {"a"}, "end {"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ovani::FillPlaceholders(c.text, c.params), c.expected) << c.text;
}

TEST_F(TextManagerTest, GetTextWithParametersFillsTheTable) {
    StartManager();
    ASSERT_TRUE(StepUntil([&] { return texts_->GetText(2).has_value(); }));
    EXPECT_EQ(texts_->GetText(2, {"Ann", "{1}"}), "Ann and Ann meet {1}");
}

TEST_F(TextManagerTest, ColoursResolveWithBlackForMissingIdsAndWhiteForDefaults) {
    auto* host = Engine::SceneObject::Create("Colours");
    auto* colors = host->AddComponent<UIColorManager>();
    colors->refColorTable = Engine::AssetReference("color-ui");
    colors->refPartsColorTable = Engine::AssetReference("color-parts");
    colors->refFontColorTable = Engine::AssetReference("color-font");
    StartManager();
    ASSERT_TRUE(StepUntil([&] { return colors->IsLoaded(); }));
    auto same = [](Engine::Color c, float r, float g, float b, float a) {
        return c.r == r && c.g == g && c.b == b && c.a == a;
    };
    EXPECT_TRUE(same(colors->GetColor(Ovani::UIColorID::Red), 1, 0, 0, 1));
    EXPECT_TRUE(same(colors->GetColor(Ovani::UIColorID::Green), 1, 1, 1, 1)) << "an entity left at its default";
    EXPECT_TRUE(same(colors->GetColor(Ovani::UIColorID::White), 0, 0, 0, 1)) << "absent: opaque black";
    EXPECT_TRUE(same(colors->GetPartsColor(7), 0, 0.5f, 0, 0.5f));
    EXPECT_TRUE(same(colors->GetFontColor(3), 0.25f, 0.25f, 0.25f, 1));
    EXPECT_TRUE(same(colors->GetFontColor(4), 0, 0, 0, 1));
    colors->Release();
    EXPECT_FALSE(colors->IsLoaded());
    EXPECT_TRUE(same(colors->GetColor(Ovani::UIColorID::Red), 0, 0, 0, 1));
    const size_t base = LiveOps();
    Run(colors->Load());
    EXPECT_TRUE(colors->IsLoaded());
    EXPECT_EQ(LiveOps(), base + 3) << "three table loads held";
    colors->Release();
    EXPECT_EQ(LiveOps(), base);
}

}  // namespace
