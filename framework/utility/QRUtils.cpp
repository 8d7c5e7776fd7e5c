/*
 * Turns text into a QR picture: the text is converted to the bytes of the requested character set,
 * libqrencode makes the module grid, and the grid is enlarged into a white pixel buffer. The
 * texture is created last, once every check has passed. Errors thrown on the way end in one
 * handler, which logs them and returns null, and the sprite version passes that null on.
 */
#include "framework/utility/QRUtils.h"

#include <qrencode.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"

namespace Ovani::Utility {
namespace {

constexpr int kQuietZone = 4;

std::string Upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 0x7F may have, hence the
    // unsigned cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The bytes to encode in the character set asked for.
std::string EncodeText(const std::string& utf8, const std::string& charSet) {
    // Names are compared without regard to case. UTF-8 text is passed through as it is, with no
    // check that it is well formed.
    const std::string set = Upper(charSet);
    if (set == "UTF-8" || set == "UTF8") return utf8;
    if (!set.empty() && set != "ISO-8859-1" && set != "LATIN1") {
        throw std::invalid_argument("unsupported character set: " + charSet);
    }
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            // Joins a two-byte sequence into one Latin-1 byte: C3 A9 gives 0xC0 + 0x29 = 0xE9. Two
            // bytes can carry values up to 0x7FF, so the result must be tested against 0xFF.
            const unsigned value = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            if (value > 0xFF) throw std::invalid_argument("text does not fit ISO-8859-1");
            out.push_back(static_cast<char>(value));
            i += 2;
        } else {
            // Longer sequences, stray continuation bytes and a sequence cut off at the end all
            // arrive here.
            throw std::invalid_argument("text does not fit ISO-8859-1");
        }
    }
    return out;
}

// The grid is allocated by the C library and must go back through its own free function, also when
// an exception leaves the block.
struct QRcodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::shared_ptr<Engine::Texture2D> QRUtils::CreateQRTexture(const std::string& contents, const std::string& charSet,
                                                            int width, int height) {
    if (contents.empty()) {
        Engine::Debug::LogError("Invalid contets");
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        Engine::Debug::LogError("Invalid size");
        return nullptr;
    }
    try {
        const std::string bytes = EncodeText(contents, charSet);
        // Version 0 lets the library pick the smallest symbol that holds the data; level L is the
        // lowest error correction and leaves the most room for text.
        std::unique_ptr<QRcode, QRcodeDeleter> code(QRcode_encodeData(
            static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_L));
        if (!code) throw std::runtime_error("QR encoding failed: the text is too long for a QR code");

        const int modules = code->width;
        const int full = modules + 2 * kQuietZone;
        if (full > width || full > height) {
            throw std::runtime_error("QR code of " + std::to_string(full) + " modules does not fit " +
                                     std::to_string(width) + "x" + std::to_string(height));
        }
        // The fit test above guarantees a scale of at least 1. For 21 modules in 256 x 256, full
        // is 29, scale is 8 and the margin is (256 - 168) / 2 = 44 pixels. The margin cannot fall
        // below 4 modules, as full * scale fits both sides.
        const int scale = std::min(width / full, height / full);
        const int left = (width - modules * scale) / 2;
        const int top = (height - modules * scale) / 2;

        const Engine::Color32 white(255, 255, 255, 255);
        const Engine::Color32 black(0, 0, 0, 255);
        // Starting all white supplies the quiet zone and the light modules, so the loops paint
        // dark ones alone.
        std::vector<Engine::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), white);
        for (int row = 0; row < modules; ++row) {
            for (int column = 0; column < modules; ++column) {
                // The lowest bit of a module's byte tells dark from light; the other bits hold
                // details of the symbol's structure and must be masked off.
                if ((code->data[row * modules + column] & 1) == 0) continue;
                for (int dy = 0; dy < scale; ++dy) {
                    // The code's top row goes to the picture's top; pictures count rows from the bottom.
                    const int y = height - 1 - (top + row * scale + dy);
                    for (int dx = 0; dx < scale; ++dx) {
                        const int x = left + column * scale + dx;
                        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = black;
                    }
                }
            }
        }
        auto texture = std::make_shared<Engine::Texture2D>(width, height, Engine::TextureFormat::ARGB32, false);
        texture->SetPixels32(pixels);
        texture->Apply(false, true);
        return texture;
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e);
        return nullptr;
    }
}

std::shared_ptr<Engine::Sprite> QRUtils::CreateQRSprite(const std::string& contents, const std::string& charSet,
                                                        int width, int height) {
    std::shared_ptr<Engine::Texture2D> texture = CreateQRTexture(contents, charSet, width, height);
    // The failure has already been logged by CreateQRTexture, so nothing is reported again.
    if (!texture) return nullptr;
    return Engine::Sprite::Create(std::move(texture), Engine::Rect(0.0f, 0.0f, float(width), float(height)),
                                  Engine::Vector2(0.0f, 0.0f));
}

}  // namespace Ovani::Utility
