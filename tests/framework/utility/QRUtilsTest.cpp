/*
 * Checks that a text becomes a QR picture as a texture or a sprite, and that bad input gives null
 * and a log entry. The drawing tests read the uploaded pixels back: Black looks up one pixel and
 * FinderAt compares a whole corner pattern. Uploaded rows start at the bottom while the geometry
 * is worked out from the top, so each lookup flips y. LogCapture objects collect what the calls
 * report.
 */
#include "framework/utility/QRUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Debug.h"

using Ovani::Utility::QRUtils;

namespace {

constexpr const char* kLink = "https://example.invalid/invite?code=aeaaaaaaaaaaa";

TEST(QRUtils, MakesAnUploadedPictureAndASpriteOverIt) {
    Engine::LogCapture log;
    auto texture = QRUtils::CreateQRTexture(kLink, "ISO-8859-1", 256, 256);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 256);
    EXPECT_EQ(texture->height(), 256);
    EXPECT_EQ(texture->format(), Engine::TextureFormat::ARGB32);
    EXPECT_EQ(texture->mipmapCount(), 1);
    EXPECT_EQ(texture->applyCount(), 1);
    EXPECT_FALSE(texture->isReadable());  // the readable copy is dropped after the upload

    auto sprite = QRUtils::CreateQRSprite(kLink, "ISO-8859-1", 256, 200);
    ASSERT_NE(sprite, nullptr);
    // The sprite covers the whole picture, also when it is not square, and its pivot is the corner
    // at (0, 0).
    EXPECT_EQ(sprite->rect(), Engine::Rect(0, 0, 256, 200));
    EXPECT_EQ(sprite->pivot(), Engine::Vector2(0, 0));
    EXPECT_EQ(log.Count(Engine::LogType::Error) + log.Count(Engine::LogType::Exception), 0u);
}

// The picture as drawn: row 0 at the bottom. Returns true for a black pixel.
bool Black(const Engine::Texture2D& t, int x, int y) {
    // Rows are stored one after another, so the index is y * width + x. Red alone is enough to
    // tell black from white.
    return t.uploadedPixels()[static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)].r == 0;
}

// A finder pattern (7 x 7 modules: dark ring, light ring, dark 3 x 3 core) whose top-left module
// is at (x, yTop) in display order (y counted down from the top of the picture).
bool FinderAt(const Engine::Texture2D& t, int x, int yTop, int module) {
    for (int my = 0; my < 7; ++my) {
        for (int mx = 0; mx < 7; ++mx) {
            const bool ring = mx == 0 || my == 0 || mx == 6 || my == 6;
            const bool core = mx >= 2 && mx <= 4 && my >= 2 && my <= 4;
            // Samples the middle of each module, so the edges between modules do not matter: with
            // 6 pixels a module the offset is 3.
            const int px = x + mx * module + module / 2;
            // Turns a row counted from the top into a stored row: in a picture 256 high, row 0
            // from the top is stored row 255.
            const int py = t.height() - 1 - (yTop + my * module + module / 2);
            // Light modules are compared as well, so a solid dark square does not pass as a
            // finder.
            if (Black(t, px, py) != (ring || core)) return false;
        }
    }
    return true;
}

TEST(QRUtils, CodeIsCentredUprightAndScaledByAWholeFactor) {
    auto texture = QRUtils::CreateQRTexture(kLink, "ISO-8859-1", 256, 256);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->uploadedPixels().size(), 256u * 256u);
    // The dark area's bounding box, in display order.
    int left = 256, right = -1, top = 256, bottom = -1;
    for (int yTop = 0; yTop < 256; ++yTop) {
        for (int x = 0; x < 256; ++x) {
            if (!Black(*texture, x, 255 - yTop)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, yTop);
            bottom = std::max(bottom, yTop);
        }
    }
    // The finders touch three corners of the code, so the dark box spans all of it. A picture
    // without dark pixels gives -1 - 256 + 1 = -256, which none of the module counts below
    // divides, so module stays 0 and the test stops.
    const int size = right - left + 1;
    ASSERT_EQ(size, bottom - top + 1);
    // A version-n code has 17 + 4n modules, drawn at a whole scale with at least the quiet zone.
    int module = 0;
    // Looks for a module count that divides the width and leaves room for four light modules on
    // each side. A 33-module code at 6 pixels is 198 wide, and (33 + 8) * 6 = 246 fits into 256.
    for (int m = 21; m <= 177; m += 4) {
        if (size % m == 0 && (m + 8) * (size / m) <= 256) module = size / m;
    }
    ASSERT_GT(module, 0);
    // An odd number of spare pixels cannot be split evenly, so the two margins may differ by one.
    EXPECT_LE(std::abs(left - (255 - right)), 1);
    EXPECT_LE(std::abs(top - (255 - bottom)), 1);
    const int modules = size / module;
    EXPECT_TRUE(FinderAt(*texture, left, top, module));
    EXPECT_TRUE(FinderAt(*texture, left + (modules - 7) * module, top, module));
    EXPECT_TRUE(FinderAt(*texture, left, top + (modules - 7) * module, module));
    // A QR code has no finder at the bottom right, so a mirrored or turned picture would fail one
    // of these four checks.
    EXPECT_FALSE(FinderAt(*texture, left + (modules - 7) * module, top + (modules - 7) * module, module));
}

TEST(QRUtils, RefusesBadArgumentsWithTheirErrorLine) {
    struct Case {
        const char* contents;
        int width, height;
        const char* error;
    };
    const Case cases[] = {
        {"", 256, 256, "Invalid contets"},
        {kLink, 0, 256, "Invalid size"},
        {kLink, 256, -1, "Invalid size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A new capture for each case keeps the error line of an earlier case from satisfying this
        // one.
        Engine::LogCapture log;
        EXPECT_EQ(QRUtils::CreateQRTexture(c.contents, "ISO-8859-1", c.width, c.height), nullptr);
        EXPECT_EQ(QRUtils::CreateQRSprite(c.contents, "ISO-8859-1", c.width, c.height), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.error));
    }
}

TEST(QRUtils, AFailedEncodingGivesNoPicture) {
    struct Case {
        const char* name;
        std::string contents;
        const char* charSet;
        int size;
    };
    // Each case fails for one reason. 20 pixels are fewer than the 21 modules of the smallest
    // code, whereas the 8000 characters get a 4096-pixel picture, so there it is the text's length
    // that fails and not the space.
    const Case cases[] = {
        {"code larger than the picture", kLink, "ISO-8859-1", 20},
        {"text too long for any QR code", std::string(8000, 'x'), "ISO-8859-1", 4096},
        {"text outside the character set", "日本語", "ISO-8859-1", 256},
        {"unknown character set", kLink, "EBCDIC", 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        EXPECT_EQ(QRUtils::CreateQRTexture(c.contents, c.charSet, c.size, c.size), nullptr);
        // The failure is logged as one exception and does not reach the caller, who sees only
        // null.
        EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
    }
    // The same text fits as UTF-8.
    EXPECT_NE(QRUtils::CreateQRTexture("日本語", "UTF-8", 256, 256), nullptr);
    // An accented letter that ISO-8859-1 contains is accepted, so the refusal above depends on the
    // character set and not on being outside ASCII.
    EXPECT_NE(QRUtils::CreateQRTexture("café", "ISO-8859-1", 256, 256), nullptr);
}

}  // namespace
