/*
 * Paints the user interface of the current world into an RGBA image on the CPU and encodes it as
 * PNG. Render brings the layout up to date, then SnapshotPainter::Node walks the canvas trees,
 * passing group alpha and a clip rectangle down, and turns graphics into fills, sampled sprites or
 * text that end in Blend. Text comes from a FreeType face held by the shared GlyphFont, or from a
 * built-in bitmap font when no face is open. Painting uses coordinates that count up from the
 * bottom, while the pixel rows are stored top first, so Blend and At flip y.
 */
#include "engine/ui/Snapshot.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {
// 5 x 7 glyphs, one byte a row (bit 4 is the left column).
struct Glyph {
    char c;
    uint8_t rows[7];
};
// Letters are stored in upper case; GlyphFor folds lower case onto them and scans the table in
// order.
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},                      {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
    {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},             {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0, 0x04}},    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0, 0x04}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},                   {'+', {0, 0x04, 0x04, 0x1F, 0x04, 0x04, 0}},
    {'/', {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0}},       {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'=', {0, 0, 0x1F, 0, 0x1F, 0, 0}},                {'_', {0, 0, 0, 0, 0, 0, 0x1F}},
    {'\'', {0x04, 0x04, 0x08, 0, 0, 0, 0}},            {'"', {0x0A, 0x0A, 0, 0, 0, 0, 0}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}}, {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}}, {'*', {0, 0x04, 0x15, 0x0E, 0x15, 0x04, 0}},
};
constexpr uint8_t kUnknown[7] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

// Returns seven rows in static storage and never null: a character without an entry gets kUnknown,
// so missing text stays visible.
const uint8_t* GlyphFor(char32_t c) {
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    for (const Glyph& g : kGlyphs)
        if (static_cast<char32_t>(static_cast<unsigned char>(g.c)) == c) return g.rows;
    return kUnknown;
}

// Turns UTF-8 into code points without rejecting bad input: a stray byte becomes a code point of
// its own value, and a sequence cut off by the end of the string yields the bits read so far.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The leading bits of the first byte give the sequence length, and 0x7F >> n keeps its
        // payload. For E3 81 82, n is 3, the mask is 0x0F, and the parts 3, 1 and 2 join to
        // 0x3042.
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(n);
    }
    return out;
}

// PNG stores its integers with the high byte first, whatever the byte order of the machine.
void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 24));
    v.push_back(static_cast<uint8_t>(x >> 16));
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}

// Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data, which is why start is taken after the length is written. An empty
// chunk takes 12 bytes.
void Chunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<uint32_t>(crc));
}

// Edges in screen points, not pixels; the painter multiplies by the scale when it draws. Node
// passes it by value, so narrowing it for one subtree leaves the siblings alone.
struct ClipRect {
    float x0, y0, x1, y1;
};

// Font files of the Debian packages with Japanese glyphs, the preferred first.
constexpr const char* kKnownFonts[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
};

// One rendered glyph: coverage rows top first, placed from the pen on the baseline.
struct GlyphImage {
    // left runs from the pen to the first column, and top from the baseline up to the upper edge
    // of the first row. coverage holds width * rows bytes, or none when there is nothing to blend.
    int width = 0, rows = 0, left = 0, top = 0;
    float advance = 0;  // pixels
    std::vector<uint8_t> coverage;
};

// The FreeType face texts are drawn with, and the glyphs rendered so far. Main thread in
// practice; the lock keeps two worlds on two threads apart.
class GlyphFont {
public:
    static GlyphFont& Instance() {
        static GlyphFont font;
        return font;
    }
    ~GlyphFont() {
        // The face belongs to the library, so it has to be released first.
        Close();
        if (library_) FT_Done_FreeType(library_);
    }

    // The methods don't lock it themselves. A caller holds it over the whole use, because the face
    // has one current size and Glyph hands out references into the cache.
    std::mutex mutex;

    // Nothing when the built-in font is in use.
    bool Ready() {
        // The search may start a process and open several files, so it waits until text is first
        // needed and runs once until Reset.
        if (!searched_) Search();
        return face_ != nullptr;
    }
    const std::string& path() const { return path_; }

    // Replaces the current face. Setting searched_ first makes the choice final, so Ready won't
    // search again after a failure or after an empty path, which selects the built-in font and
    // counts as success.
    bool Open(const std::string& path) {
        Close();
        searched_ = true;
        if (path.empty()) return true;
        if (!library_ && FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return false;
        }
        if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
            face_ = nullptr;
            return false;
        }
        // Makes the character codes passed to the face Unicode code points, which is what Decode
        // produces.
        FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
        path_ = path;
        return true;
    }
    void Reset() {
        Close();
        searched_ = false;
    }

    // Ascender and line height in pixels at this size.
    std::pair<float, float> Metrics(int px) {
        SetSize(px);
        return {static_cast<float>(face_->size->metrics.ascender) / 64.0f,
                static_cast<float>(face_->size->metrics.height) / 64.0f};
    }
    // Renders a glyph once per character and pixel size. The map doesn't move its entries, so a
    // returned reference stays good while more glyphs are added, until Close clears them.
    const GlyphImage& Glyph(char32_t c, int px) {
        auto [it, fresh] = glyphs_.try_emplace({c, px});
        if (!fresh) return it->second;
        SetSize(px);
        GlyphImage& g = it->second;
        // The empty entry stays in the cache, so a glyph that fails to load isn't tried again; it
        // draws nothing and takes no width.
        if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) return g;
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;  // no coverage to blend: keep the advance only
        g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
        for (int r = 0; r < g.rows; ++r) {
            // The pitch is the step in bytes between rows and may differ from the width, so the
            // rows are copied one at a time into a packed array.
            const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
            std::copy(row, row + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(r) * g.width);
        }
        return g;
    }

private:
    void SetSize(int px) {
        // The face keeps a single size for both Metrics and Glyph, so each sets it before reading;
        // the stored value skips repeated calls. Close puts it back to 0, which forces the call on
        // a new face.
        if (px != size_) {
            FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px));
            size_ = px;
        }
    }
    // One hiragana and one kanji are looked up as a sample of the whole script; index 0 means that
    // the face has no such glyph.
    bool HasJapanese() const { return FT_Get_Char_Index(face_, 0x3042) != 0 && FT_Get_Char_Index(face_, 0x65E5) != 0; }

    // The known files, then fontconfig for Japanese, then fontconfig's default; a face without
    // Japanese glyphs is kept only when nothing better turns up.
    void Search() {
        searched_ = true;
        std::vector<std::string> candidates(std::begin(kKnownFonts), std::end(kKnownFonts));
        for (const char* pattern : {":lang=ja", ""}) {
            if (auto found = FontConfigMatch(pattern)) candidates.push_back(*found);
        }
        std::string fallback;
        for (const std::string& file : candidates) {
            std::error_code ec;
            // The overload with an error code reports a missing or unreadable path as false
            // instead of throwing.
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            if (!Open(file)) continue;
            if (HasJapanese()) return;
            // The next Open closes this face, so just the path of the first usable file is
            // remembered.
            if (fallback.empty()) fallback = file;
        }
        // Opens the remembered file again, since a later candidate may have replaced it. With no
        // usable candidate the path is empty and the built-in font is used.
        Open(fallback);
    }
    static std::optional<std::string> FontConfigMatch(const char* pattern) {
        std::error_code ec;
        // Without the tool there is nothing to ask, so no shell is started.
        if (!std::filesystem::exists("/usr/bin/fc-match", ec)) return std::nullopt;
        // A fixed command line: the pattern is one of ours, never outside input.
        const std::string command = std::string("/usr/bin/fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return std::nullopt;
        std::string out;
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
        if (out.empty()) return std::nullopt;
        return out;
    }
    // Cached glyphs belong to the face that rendered them and go with it. The library and
    // searched_ are kept: opening another face needs the first, and Reset clears the second.
    void Close() {
        glyphs_.clear();
        if (face_) FT_Done_Face(face_);
        face_ = nullptr;
        size_ = 0;
        path_.clear();
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int size_ = 0;
    // Tells that a font has been chosen, which is not the same as having a face: it is also true
    // when the choice ended in the built-in font.
    bool searched_ = false;
    std::string path_;
    std::map<std::pair<char32_t, int>, GlyphImage> glyphs_;

    GlyphFont() = default;

public:
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;
};
}  // namespace

// Expects at least width * height * 4 bytes, top row first. PNG wants a filter byte before each
// row, so a 2 x 2 image becomes 2 * (2 * 4 + 1) = 18 bytes before compression.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        const auto* row = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        raw.insert(raw.end(), row, row + static_cast<size_t>(width) * 4);
    }
    // compressBound gives the largest size the result can have; compress2 then writes the real
    // size into the same variable, and the buffer is cut down to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    PutU32(ihdr, static_cast<uint32_t>(width));
    PutU32(ihdr, static_cast<uint32_t>(height));
    // Completes the 13 bytes of the header: two sizes of 4 bytes and these 5.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

// Sizes below 1 are raised to 1, so there is at least one pixel to encode and for IsOneColour to
// compare with.
CanvasSnapshot::CanvasSnapshot(int w, int h)
    : width_(std::max(1, w)), height_(std::max(1, h)), rgba_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = rgba_[i + 1] = rgba_[i + 2] = 32;  // a dark background
        // Blend leaves the alpha bytes alone, so the image stays opaque whatever is drawn on it.
        rgba_[i + 3] = 255;
    }
}

// y counts from the bottom: in an image 10 high, y 0 reads stored row 9. A point outside gives
// alpha 0, which no pixel inside has.
Color32 CanvasSnapshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
    const size_t i = (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Color32(rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]);
}

struct SnapshotPainter {
    CanvasSnapshot& img;
    // Image pixels per screen point; rectangles and clips stay in points until they are drawn.
    float scale;

    // Mixes a colour over the pixel by its alpha and drops points outside the image, so the
    // callers needn't clip to it. White at alpha 0.25 over the background 32 gives 63.75 + 24,
    // stored as 88.
    void Blend(int x, int y, const Color& c) {
        if (x < 0 || y < 0 || x >= img.width_ || y >= img.height_ || c.a <= 0) return;
        const size_t i = (static_cast<size_t>(img.height_ - 1 - y) * static_cast<size_t>(img.width_) + static_cast<size_t>(x)) * 4;
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        const float src[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            const float dst = img.rgba_[i + k] / 255.0f;
            const float v = std::clamp(src[k], 0.0f, 1.0f) * a + dst * (1 - a);
            img.rgba_[i + k] = static_cast<uint8_t>(std::lround(v * 255.0f));
        }
    }
    // Fills screen rectangle r (in screen points) inside the clip; `checker` paints every other
    // 8-pixel square darker.
    void Fill(const Rect& r, const ClipRect& clip, const Color& c, bool checker) {
        // Rounding outward covers each pixel the rectangle touches, so a thin one doesn't vanish
        // at a small scale. At scale 0.5 the span 3..5 becomes 1.5..2.5 and paints pixels 1 and 2.
        const int x0 = static_cast<int>(std::floor(std::max(r.xMin(), clip.x0) * scale));
        const int x1 = static_cast<int>(std::ceil(std::min(r.xMax(), clip.x1) * scale));
        const int y0 = static_cast<int>(std::floor(std::max(r.yMin(), clip.y0) * scale));
        const int y1 = static_cast<int>(std::ceil(std::min(r.yMax(), clip.y1) * scale));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Color p = c;
                if (checker && ((x / 8 + y / 8) % 2 == 1)) p = Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a);
                Blend(x, y, p);
            }
        }
    }
    // A sprite with more than one pixel is a picture: its rectangle is drawn scaled into the
    // image's rectangle (nearest pixel), tinted by the image's colour; `shown` is the part of
    // the rectangle a fill leaves.
    static bool HasPicture(const Sprite& sprite) {
        // The pixels are read on the CPU, so a texture that isn't readable doesn't count. A single
        // pixel is left to the flat colour path in Node.
        const auto& t = sprite.texture();
        return t && t->isReadable() && t->width() * t->height() > 1;
    }
    void DrawSprite(const Sprite& sprite, const Rect& r, const Rect& shown, const ClipRect& clip, const Color& c) {
        const Texture2D& t = *sprite.texture();
        const Rect sr = sprite.rect();
        const int x0 = static_cast<int>(std::floor(std::max(shown.xMin(), clip.x0) * scale));
        const int x1 = static_cast<int>(std::ceil(std::min(shown.xMax(), clip.x1) * scale));
        const int y0 = static_cast<int>(std::floor(std::max(shown.yMin(), clip.y0) * scale));
        const int y1 = static_cast<int>(std::ceil(std::min(shown.yMax(), clip.y1) * scale));
        // Guards the divisions by width and height below.
        if (r.width <= 0 || r.height <= 0) return;
        for (int y = y0; y < y1; ++y) {
            // Snapshot rows count from the bottom like screen points and texture rows.
            const float v = ((static_cast<float>(y) + 0.5f) / scale - r.y) / r.height;
            const int ty = std::clamp(static_cast<int>(std::floor(sr.y + v * sr.height)), 0, t.height() - 1);
            for (int x = x0; x < x1; ++x) {
                const float u = ((static_cast<float>(x) + 0.5f) / scale - r.x) / r.width;
                // Outward rounding can put a pixel centre just outside r; the clamp keeps the
                // lookup inside the texture.
                const int tx = std::clamp(static_cast<int>(std::floor(sr.x + u * sr.width)), 0, t.width() - 1);
                const Color p(t.GetPixel32(tx, ty));
                Blend(x, y, Color(c.r * p.r, c.g * p.g, c.b * p.b, c.a * p.a));
            }
        }
    }
    // A raw image of a render target a camera has cleared shows that colour (what a headless
    // render leaves in it), tinted by the image's colour.
    static bool RenderedColour(const RawImage& raw, Color& c) {
        const auto* target = dynamic_cast<const RenderTexture*>(raw.texture.get());
        if (!target || !target->IsCreated() || target->clearCount == 0) return false;
        const Color t = target->lastClearColor;
        c = Color(c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a);
        return true;
    }
    void Outline(const Rect& r, const ClipRect& clip, const Color& c) {
        // One image pixel expressed in points, so the line doesn't grow with the scale.
        const float t = 1.0f / scale;
        Fill(Rect(r.x, r.y, r.width, t), clip, c, false);
        Fill(Rect(r.x, r.yMax() - t, r.width, t), clip, c, false);
        Fill(Rect(r.x, r.y, t, r.height), clip, c, false);
        Fill(Rect(r.xMax() - t, r.y, t, r.height), clip, c, false);
    }
    // Returns at least one line, even for empty text, and a line end at the very end adds an empty
    // one. Nothing is wrapped: a long line runs on until the clip stops it.
    static std::vector<std::vector<char32_t>> Lines(const Text& text) {
        std::vector<std::vector<char32_t>> lines(1);
        for (char32_t ch : Decode(text.visibleText())) {
            if (ch == '\n') {
                lines.emplace_back();
            } else if (ch != '\r') {
                lines.back().push_back(ch);
            }
        }
        return lines;
    }
    // The top of the text block and the left of one line, in screen points, by the alignment.
    static float BlockTop(const Text& text, const Rect& r, float blockH) {
        // The alignment value counts row by row through a 3 x 3 grid: a / 3 picks top, middle or
        // bottom, and a % 3 left, centre or right. Value 5 is thus middle right.
        const int a = static_cast<int>(text.alignment);
        if (a / 3 == 1) return r.center().y + blockH / 2;
        if (a / 3 == 2) return r.yMin() + blockH;
        return r.yMax();
    }
    static float LineLeft(const Text& text, const Rect& r, float w) {
        const int a = static_cast<int>(text.alignment);
        if (a % 3 == 1) return r.center().x - w / 2;
        if (a % 3 == 2) return r.xMax() - w;
        return r.xMin();
    }
    void DrawText(const Text& text, const Rect& r, const ClipRect& clip, const Color& c) {
        GlyphFont& font = GlyphFont::Instance();
        // Held until the text is drawn, as another thread could otherwise change the face or clear
        // glyphs that are in use.
        std::lock_guard lock(font.mutex);
        if (font.Ready()) {
            DrawGlyphs(font, text, r, clip, c);
        } else {
            DrawBuiltIn(text, r, clip, c);
        }
    }
    void DrawGlyphs(GlyphFont& font, const Text& text, const Rect& r, const ClipRect& clip, const Color& c) {
        // The face is rendered at the size it has in the image, not enlarged afterwards: font size
        // 24 at scale 0.5 asks for 12 pixels.
        const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
        const auto [ascender, lineHeight] = font.Metrics(px);
        const auto lines = Lines(text);
        const float lineH = lineHeight / scale;  // in screen points
        const float top = BlockTop(text, r, lineH * static_cast<float>(lines.size()));
        // Glyph pixels go straight to Blend without passing Fill, so the clip is needed in pixels
        // here.
        const int cx0 = static_cast<int>(std::floor(clip.x0 * scale)), cx1 = static_cast<int>(std::ceil(clip.x1 * scale));
        const int cy0 = static_cast<int>(std::floor(clip.y0 * scale)), cy1 = static_cast<int>(std::ceil(clip.y1 * scale));
        for (size_t li = 0; li < lines.size(); ++li) {
            float width = 0;
            // The width has to be known before the first glyph is placed, because centred and
            // right-aligned lines start from it. The second pass finds the glyphs in the cache.
            for (char32_t ch : lines[li]) width += font.Glyph(ch, px).advance;
            float pen = std::round(LineLeft(text, r, width / scale) * scale);
            // y grows upward, so the baseline lies one ascender below the top of the line. With a
            // line top at pixel 100 and an ascender of 12 it is 88, and a glyph whose top is 9 has
            // its first row at y 96.
            const int baseline = static_cast<int>(std::lround((top - lineH * static_cast<float>(li)) * scale - ascender));
            for (char32_t ch : lines[li]) {
                const GlyphImage& g = font.Glyph(ch, px);
                const int x0 = static_cast<int>(pen) + g.left;
                for (int row = 0; row < g.rows && !g.coverage.empty(); ++row) {
                    const int y = baseline + g.top - 1 - row;
                    if (y < cy0 || y >= cy1) continue;
                    for (int col = 0; col < g.width; ++col) {
                        const int x = x0 + col;
                        const uint8_t cover = g.coverage[static_cast<size_t>(row) * static_cast<size_t>(g.width) + static_cast<size_t>(col)];
                        if (cover == 0 || x < cx0 || x >= cx1) continue;
                        Color p = c;
                        // Coverage weakens the alpha, which gives smooth glyph edges.
                        p.a *= static_cast<float>(cover) / 255.0f;
                        Blend(x, y, p);
                    }
                }
                // Advances also for glyphs without coverage, such as a space. The sum keeps its
                // fraction, so rounding errors don't build up along the line.
                pen += g.advance;
            }
        }
    }
    void DrawBuiltIn(const Text& text, const Rect& r, const ClipRect& clip, const Color& c) {
        // A glyph is 5 x 7 in a cell of 6 x 8, which leaves a gap of one column and one row. The
        // font pixel is a whole number of image pixels: size 24 at scale 1 gives 3, so a cell is
        // 18 wide and 24 high.
        const float px = std::max(1.0f, std::round(static_cast<float>(text.fontSize) * scale / 8.0f));  // one font pixel
        const float unit = px / scale;  // in screen points
        const auto lines = Lines(text);
        const float lineH = 8 * unit, charW = 6 * unit;
        const float top = BlockTop(text, r, lineH * static_cast<float>(lines.size()));
        for (size_t li = 0; li < lines.size(); ++li) {
            const float left = LineLeft(text, r, charW * static_cast<float>(lines[li].size()));
            const float rowTop = top - lineH * static_cast<float>(li);
            for (size_t ci = 0; ci < lines[li].size(); ++ci) {
                const uint8_t* g = GlyphFor(lines[li][ci]);
                for (int gy = 0; gy < 7; ++gy) {
                    for (int gx = 0; gx < 5; ++gx) {
                        if (!(g[gy] & (0x10 >> gx))) continue;
                        // Rows count down while a rectangle starts at its lower edge, hence gy +
                        // 1: row 0 lies between rowTop - unit and rowTop.
                        Fill(Rect(left + (static_cast<float>(ci) * 6 + gx) * unit, rowTop - (gy + 1) * unit, unit, unit),
                             clip, c, false);
                    }
                }
            }
        }
    }
    // Draws a node's own graphics, then its outline, then its children, so children cover their
    // parent and later siblings cover earlier ones. An inactive node ends the walk for its
    // subtree; one without a RectTransform draws nothing itself, but its children are still
    // visited.
    void Node(SceneObject& node, const Camera* cam, float parentAlpha, ClipRect clip) {
        if (!node.activeInHierarchy()) return;
        float alpha = parentAlpha;
        for (CanvasGroup* g : node.GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Group alphas multiply down the tree, 0.5 above and 0.8 here giving 0.4. A group that
            // ignores its parents starts afresh with its own 0.8.
            alpha = g->ignoreParentGroups ? g->alpha() : alpha * g->alpha();
        }
        RectTransform* rt = node.rectTransform();
        const Rect r = rt ? RectTransformUtility::ScreenRect(*rt, cam) : Rect();
        for (size_t i = 0; i < node.componentCount() && rt; ++i) {
            auto* g = dynamic_cast<Graphic*>(node.GetComponentAt(i));
            if (!g || !g->enabled() || dynamic_cast<NonDrawingGraphic*>(g)) continue;
            Color c = g->color();
            c.a *= alpha;
            if (auto* t = dynamic_cast<Text*>(g)) {
                DrawText(*t, r, clip, c);
            } else if (auto* im = dynamic_cast<Image*>(g)) {
                bool checker = false;
                const Sprite* pixels = im->sprite() && HasPicture(*im->sprite()) ? im->sprite().get() : nullptr;
                if (pixels) {
                    // drawn below, pixel by pixel
                } else if (im->sprite()) {
                    Color sc;
                    // A sprite that can be reduced to one colour tints the fill; otherwise the
                    // checker pattern marks a picture whose pixels can't be shown.
                    if (SpriteColor(*im->sprite(), sc)) {
                        c = Color(c.r * sc.r, c.g * sc.g, c.b * sc.b, c.a * sc.a);
                    } else {
                        checker = true;
                    }
                }
                Rect fr = r;
                // Methods other than vertical are drawn as a horizontal fill. A width of 200 at
                // fill amount 0.25 leaves 50, starting at the left, or 150 further right when the
                // origin is 1.
                if (im->type == ImageType::Filled) {
                    if (im->fillMethod == FillMethod::Vertical) {
                        fr.height *= im->fillAmount();
                        if (im->fillOrigin == 1) fr.y = r.yMax() - fr.height;
                    } else {
                        fr.width *= im->fillAmount();
                        if (im->fillOrigin == 1) fr.x = r.xMax() - fr.width;
                    }
                }
                // A mask may hide its own graphic and still clip the children further down.
                if (auto* m = node.GetComponent<Mask>(); !m || m->showMaskGraphic) {
                    if (pixels) {
                        DrawSprite(*pixels, r, fr, clip, c);
                    } else {
                        Fill(fr, clip, c, checker);
                    }
                }
            } else if (auto* raw = dynamic_cast<RawImage*>(g); raw && RenderedColour(*raw, c)) {
                Fill(r, clip, c, false);
            } else {
                // Graphics of other kinds, and raw images without a cleared render target, show as
                // a checkered block in their tint.
                Fill(r, clip, c, true);
            }
        }
        if (auto* s = node.GetComponent<Selectable>(); s && rt) Outline(r, clip, Color(1, 1, 1, 0.6f * alpha));
        // Narrowed after the node has drawn itself, so a mask limits its children and not its own
        // graphic or outline. The area is the overlap with the clip from above, so nested masks
        // can only shrink it.
        if (auto* m = node.GetComponent<Mask>(); m && m->enabled() && rt)
            clip = {std::max(clip.x0, r.xMin()), std::max(clip.y0, r.yMin()), std::min(clip.x1, r.xMax()), std::min(clip.y1, r.yMax())};
        for (size_t i = 0; i < node.childCount(); ++i) {
            SceneObject& child = *node.GetChild(i);
            auto* nested = child.GetComponent<Canvas>();
            // The full Render reaches such canvases through its sorted list, and drawing them here
            // as well would blend them twice. When a single canvas is rendered they are left out.
            if (nested && nested->enabled() && nested->overrideSorting) continue;  // drawn in its own place
            Node(child, cam, alpha, clip);
        }
    }
};

// Draws the sorted canvases back to back into one image the size of the screen times scale.
CanvasSnapshot CanvasSnapshot::Render(float scale) {
    const ScreenState& screen = World::Current().Get<ScreenState>();
    CanvasSnapshot img(static_cast<int>(std::lround(screen.width() * scale)), static_cast<int>(std::lround(screen.height() * scale)));
    // Rectangles are read during the walk, so pending layout has to be applied before it starts.
    Canvas::ForceUpdateCanvases();
    SnapshotPainter p{img, scale};
    for (Canvas* c : Canvas::SortingCanvasesInDrawOrder()) {
        SceneObject* parent = c->sceneObject()->parent();
        // A sorted canvas may sit deep in a tree, and the walk starts at the canvas itself, so the
        // alpha of the groups above it is fetched here.
        const float alpha = parent ? EffectiveGroupState(*parent).alpha : 1.0f;
        p.Node(*c->sceneObject(), c->eventCamera(), alpha, {-1e9f, -1e9f, 1e9f, 1e9f});
    }
    return img;
}

// Draws one canvas and its subtree on the background. The walk starts at alpha 1, so groups above
// the canvas don't fade it; layout is updated from its root canvas, since the sizes of a nested
// one can depend on it.
CanvasSnapshot CanvasSnapshot::Render(Canvas& canvas, float scale) {
    const ScreenState& screen = World::Current().Get<ScreenState>();
    CanvasSnapshot img(static_cast<int>(std::lround(screen.width() * scale)), static_cast<int>(std::lround(screen.height() * scale)));
    canvas.rootCanvas()->UpdateLayout();
    SnapshotPainter p{img, scale};
    p.Node(*canvas.sceneObject(), canvas.eventCamera(), 1.0f, {-1e9f, -1e9f, 1e9f, 1e9f});
    return img;
}

std::vector<uint8_t> CanvasSnapshot::EncodePng() const { return EncodePngRgba(width_, height_, rgba_); }

// Compares the pixels with the first one. A snapshot on which nothing was drawn is one colour, so
// this can tell an empty screen.
bool CanvasSnapshot::IsOneColour() const {
    for (size_t i = 4; i < rgba_.size(); i += 4) {
        if (!std::equal(rgba_.begin() + static_cast<ptrdiff_t>(i), rgba_.begin() + static_cast<ptrdiff_t>(i) + 4, rgba_.begin())) return false;
    }
    return true;
}

// Starts the font search if none has run yet. Returns a copy made under the lock, and an empty
// string for the built-in font.
std::string CanvasSnapshot::FontFile() {
    GlyphFont& font = GlyphFont::Instance();
    std::lock_guard lock(font.mutex);
    return font.Ready() ? font.path() : std::string();
}

// A file that can't be opened leaves the built-in font in use, not the face that was open before.
// The choice holds for later snapshots until it is changed or UseDefaultFont is called.
bool CanvasSnapshot::UseFontFile(const std::string& path) {
    GlyphFont& font = GlyphFont::Instance();
    std::lock_guard lock(font.mutex);
    if (font.Open(path)) return true;
    font.Open({});
    return false;
}

void CanvasSnapshot::UseDefaultFont() {
    GlyphFont& font = GlyphFont::Instance();
    std::lock_guard lock(font.mutex);
    // Just forgets the choice; the search runs when a font is next needed.
    font.Reset();
}

bool CanvasSnapshot::WritePng(const std::string& path) const {
    const auto png = EncodePng();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Catches both a file that didn't open and a failed write, as either leaves the stream in a
    // failed state.
    if (!out) {
        Debug::LogError("Snapshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace Engine
