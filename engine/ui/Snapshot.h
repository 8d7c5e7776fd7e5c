#pragma once
// A picture of the canvases, for looking at a screen and for keeping one when a test fails:
// boxes of images with their sprite's pixels scaled into them (a one-pixel sprite fills its colour, a
// checker where the sprite has no
// readable pixels), raw images as a checker (a render target a camera cleared in its clear
// colour), texts with their real glyphs (Japanese included)
// from a font file on the machine, or in a small built-in 5 x 7 font when there is none,
// canvas-group alpha and masks applied; controls get a thin outline. Encoded as PNG (RGBA, zlib).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

class Canvas;

class CanvasSnapshot {
public:
    // Every root canvas of the current world in draw order, at screen size times scale.
    static CanvasSnapshot Render(float scale = 1.0f);
    // One canvas only.
    static CanvasSnapshot Render(Canvas& canvas, float scale = 1.0f);

    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the bottom, as screen points are.
    Color32 At(int x, int y) const;
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    std::vector<uint8_t> EncodePng() const;
    // False (with an error in the log) when the file cannot be written.
    bool WritePng(const std::string& path) const;
    // Every pixel the same colour (nothing drawn, or a screen covered by one colour).
    bool IsOneColour() const;

    // The font file texts are drawn with; empty when the built-in font is used. The first
    // snapshot looks for one: the usual Japanese-capable font packages, then fontconfig's
    // choice for Japanese, then any font fontconfig offers.
    static std::string FontFile();
    // Draws with this font file from now on (empty: the built-in font); false, and the built-in
    // font, when the file is not a font.
    static bool UseFontFile(const std::string& path);
    // Looks for a font again as the first snapshot does.
    static void UseDefaultFont();

private:
    friend struct SnapshotPainter;
    CanvasSnapshot(int w, int h);
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;  // rows top first
};

// PNG of an RGBA image, rows top first.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace Engine
