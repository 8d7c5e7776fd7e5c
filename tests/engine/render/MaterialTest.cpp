// A material's named values: each kind read back by the name it was set under, names long and
// short alike, set again in place, and a copy's values its own.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Material.h"

namespace {

using Engine::Color;
using Engine::Material;
using Engine::Vector2;
using Engine::Vector4;

TEST(Material, ValuesReadBackByNameAndASecondSetReplacesTheFirst) {
    Material m("Outline", {"_Declared"});
    // Names longer than a short string's buffer and names that share a prefix stay apart.
    m.SetColor("_OutlineBeginColor", Color(1, 0, 0, 1));
    m.SetColor("_OutlineEndColor", Color(0, 1, 0, 1));
    m.SetColor("_Outline", Color(0, 0, 1, 1));
    m.SetColor("_OutlineBeginColor", Color(0.5f, 0.5f, 0.5f, 1));
    m.SetFloat("_OutlineWidthInPixels", 2.5f);
    m.SetInt("_Stencil", 3);
    m.SetVector("_HalftoneLightDirection", Vector4(1, 2, 3, 0));
    m.SetTextureOffset("_MainTex", Vector2(0.25f, 0.5f));
    m.SetTextureScale("_DetailAlbedoMapScale", Vector2(2, 3));

    EXPECT_EQ(m.GetColor("_OutlineBeginColor"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m.GetColor(std::string("_OutlineEndColor")), Color(0, 1, 0, 1));
    EXPECT_EQ(m.GetColor("_Outline"), Color(0, 0, 1, 1));
    EXPECT_EQ(m.GetColor("_OutlineMiddleColor"), Color::clear());
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidthInPixels"), 2.5f);
    EXPECT_EQ(m.GetInt("_Stencil"), 3);
    EXPECT_EQ(m.GetVector("_HalftoneLightDirection"), Vector4(1, 2, 3, 0));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(m.GetTextureScale("_DetailAlbedoMapScale"), Vector2(2, 3));
    EXPECT_EQ(m.mainTextureScale(), Vector2::one());
    for (const char* name : {"_Declared", "_OutlineEndColor", "_OutlineWidthInPixels", "_HalftoneLightDirection"})
        EXPECT_TRUE(m.HasProperty(name)) << name;
    EXPECT_FALSE(m.HasProperty("_OutlineEnd"));

    Material copy(m);
    copy.SetColor("_OutlineEndColor", Color(1, 1, 1, 1));
    copy.SetColor("_OutlineAddedColor", Color(0, 0, 0, 1));
    EXPECT_EQ(m.GetColor("_OutlineEndColor"), Color(0, 1, 0, 1));
    EXPECT_FALSE(m.HasProperty("_OutlineAddedColor"));
    EXPECT_EQ(copy.GetColor("_OutlineBeginColor"), Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace
