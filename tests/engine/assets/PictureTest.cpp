// Pictures decode through libpng into readable textures, pixel for pixel as the fixture script
// wrote them, and bytes that are not a PNG are refused with a reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/assets/Picture.h"

namespace {

std::string DecodeBase64(const std::string& in) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int value = 0, bits = -8;
    for (char c : in) {
        const size_t at = chars.find(c);
        if (at == std::string::npos) break;
        value = (value << 6) + static_cast<int>(at);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

// The PNG bytes the fixture bundle holds for an address.
std::string FixturePng(const std::string& key) {
    std::ifstream in(std::string(OVANI_FIXTURES_DIR) + "/icons/packaged/bundles/icons.bundle");
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = nlohmann::json::parse(text.str());
    return DecodeBase64(doc.at("assets").at(key).at("base64").get<std::string>());
}

TEST(PictureTest, FixturePicturesDecodePixelForPixel) {
    struct Case {
        const char* key;
        int seed;
    };
    for (const Case& c : {Case{"cards/cad000009501/tmb_cad000009501.png", 9501},
                          Case{"items/itm0000000/tmb_itm0000000.png", 7},
                          Case{"charmeffecticons/chme007/ico_chme007.png", 77}}) {
        SCOPED_TRACE(c.key);
        auto sprite = Engine::DecodePngSprite(c.key, FixturePng(c.key));
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->name(), c.key);
        const auto& t = *sprite->texture();
        ASSERT_EQ(t.width(), 8);
        ASSERT_EQ(t.height(), 8);
        EXPECT_TRUE(t.isReadable());
        EXPECT_EQ(sprite->rect().width, 8.0f);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The script counts rows from the top; a texture's row 0 is the bottom one.
                const Engine::Color32 p = t.GetPixel32(x, 7 - y);
                ASSERT_EQ(p.r, c.seed % 251) << x << "," << y;
                ASSERT_EQ(p.g, 16 + 28 * x) << x << "," << y;
                ASSERT_EQ(p.b, 16 + 28 * y) << x << "," << y;
                ASSERT_EQ(p.a, 255) << x << "," << y;
            }
        }
    }
}

TEST(PictureTest, BytesThatAreNoPngAreRefusedWithAReason) {
    const std::string good = FixturePng("cards/cad000000000/tmb_cad000000000.png");
    for (const std::string& bad : {std::string(), std::string("not a picture"), good.substr(0, good.size() / 2)}) {
        try {
            Engine::DecodePngTexture(bad);
            ADD_FAILURE() << "decoded " << bad.size() << " bytes";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("PNG"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
