#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/ui/Layout.h"
#include "engine/ui/Snapshot.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"

using namespace Engine;

namespace {

class SnapshotTest : public ui_test::UiTest {
protected:
    SnapshotTest() { world_.Get<ScreenState>().SetResolution(200, 100); }
    ~SnapshotTest() override { CanvasSnapshot::UseDefaultFont(); }
};

bool Near(Color32 c, int r, int g, int b) {
    return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
}

TEST_F(SnapshotTest, PaintsBoxesTextsGroupsAndMasks) {
    ASSERT_TRUE(CanvasSnapshot::UseFontFile(""));  // the built-in 5 x 7 font, pixel by pixel below
    SceneObject* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
    Image* red = ImageBox(canvas, "Red", {-50, 0}, {60, 60});
    red->set_color(Color(1, 0, 0, 1));
    Image* sprite = ImageBox(canvas, "Sprite", {50, 0}, {60, 60});
    sprite->set_sprite(MakeSprite("green", {60, 60}, Color(0, 1, 0, 1)));
    SceneObject* faded = Box(canvas, "Faded", {0, 35}, {200, 30});
    faded->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    ImageBox(faded, "White", {0, 0}, {200, 30});
    Image* bar = ImageBox(canvas, "Bar", {0, -40}, {100, 10});
    bar->type = ImageType::Filled;
    bar->set_fillAmount(0.25f);
    bar->set_color(Color(0, 0, 1, 1));
    SceneObject* mask = Box(canvas, "Mask", {-50, 0}, {20, 20});
    mask->AddComponent<Mask>()->showMaskGraphic = false;
    mask->AddComponent<Image>();
    ImageBox(mask, "Inside", {0, 0}, {100, 100})->set_color(Color(1, 1, 0, 1));
    Text* label = Box(sprite->sceneObject(), "Label", {0, 0}, {60, 20})->AddComponent<Text>();
    label->set_text("OK");
    label->fontSize = 8;
    label->set_color(Color(0, 0, 0, 1));

    // A tap area draws nothing.
    Box(canvas, "TapArea", {0, 0}, {200, 100})->AddComponent<NonDrawingGraphic>()->set_color(Color(1, 0, 1, 1));

    CanvasSnapshot shot = CanvasSnapshot::Render();
    ASSERT_EQ(shot.width(), 200);
    ASSERT_EQ(shot.height(), 100);
    EXPECT_TRUE(Near(shot.At(25, 25), 255, 0, 0));   // red box (outside the mask)
    EXPECT_TRUE(Near(shot.At(50, 50), 255, 255, 0)); // masked child, inside its mask
    EXPECT_TRUE(Near(shot.At(65, 50), 255, 0, 0));   // the child is cut off outside the mask
    EXPECT_TRUE(Near(shot.At(175, 25), 0, 255, 0));  // sprite colour
    EXPECT_TRUE(Near(shot.At(5, 5), 32, 32, 32));    // background
    EXPECT_TRUE(Near(shot.At(5, 90), 144, 144, 144)); // half-transparent white over the background
    EXPECT_TRUE(Near(shot.At(55, 7), 0, 0, 255));    // the filled quarter of the bar
    EXPECT_TRUE(Near(shot.At(80, 7), 32, 32, 32));
    // "OK" at 1 px per font pixel from the label's top-left corner (120, 60): O's top row is .###.
    EXPECT_TRUE(Near(shot.At(121, 59), 0, 0, 0));
    EXPECT_TRUE(Near(shot.At(120, 59), 0, 255, 0));
}

// The pixels of a label on a black screen: where any glyph drew, row by row.
std::vector<bool> Inked(const CanvasSnapshot& shot) {
    std::vector<bool> ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ink.push_back(shot.At(x, y).r > 100);
    return ink;
}

TEST_F(SnapshotTest, APictureSpriteIsDrawnScaledIntoItsImageAndTintedByItsColour) {
    SceneObject* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
    // Two by two pixels, row 0 at the bottom: red, green below; blue, white above.
    auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
    texture->SetPixels32({Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255),
                          Color32(255, 255, 255, 255)});
    auto picture = Sprite::Create(texture, Rect(0, 0, 2, 2), {0.5f, 0.5f});
    Image* plain = ImageBox(canvas, "Plain", {-50, 0}, {40, 40});
    plain->set_sprite(picture);
    Image* tinted = ImageBox(canvas, "Tinted", {50, 0}, {40, 40});
    tinted->set_sprite(picture);
    tinted->set_color(Color(0.5f, 0.5f, 0.5f, 1));
    canvas->GetComponent<Canvas>()->UpdateLayout();

    const CanvasSnapshot shot = CanvasSnapshot::Render();
    // The plain box spans x 30..70 and y 30..70 of the 200 x 100 screen.
    EXPECT_TRUE(Near(shot.At(35, 35), 255, 0, 0));
    EXPECT_TRUE(Near(shot.At(65, 35), 0, 255, 0));
    EXPECT_TRUE(Near(shot.At(35, 65), 0, 0, 255));
    EXPECT_TRUE(Near(shot.At(65, 65), 255, 255, 255));
    EXPECT_TRUE(Near(shot.At(165, 65), 128, 128, 128));
    EXPECT_TRUE(Near(shot.At(135, 35), 128, 0, 0));
    EXPECT_FALSE(shot.IsOneColour());
}

TEST_F(SnapshotTest, JapaneseTextIsDrawnWithItsGlyphsAndTheBuiltInFontIsOnlyTheFallBack) {
    SceneObject* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
    ImageBox(canvas, "Black", {0, 0}, {200, 100})->set_color(Color(0, 0, 0, 1));
    Text* label = Box(canvas, "Label", {0, 0}, {200, 40})->AddComponent<Text>();
    label->fontSize = 24;
    label->alignment = TextAnchor::MiddleCenter;
    label->set_color(Color(1, 1, 1, 1));

    // The machine's set-up installs a font with Japanese glyphs; the search finds it.
    CanvasSnapshot::UseDefaultFont();
    ASSERT_FALSE(CanvasSnapshot::FontFile().empty()) << "no font found: scripts/setup.sh installs one";
    const auto draw = [&](const char* text) {
        label->set_text(text);
        return Inked(CanvasSnapshot::Render());
    };
    const auto tsu = draw("通"), shin = draw("信"), word = draw("通信エラー");
    ASSERT_TRUE(CanvasSnapshot::UseFontFile(""));
    EXPECT_TRUE(CanvasSnapshot::FontFile().empty());
    const auto tsuBox = draw("通"), shinBox = draw("信"), wordBoxes = draw("通信エラー");

    const auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
    // Two characters, two shapes: neither is the built-in font's box for what it cannot draw.
    EXPECT_GT(count(tsu), 40);
    EXPECT_NE(tsu, shin);
    EXPECT_NE(tsu, tsuBox);
    EXPECT_NE(word, wordBoxes);
    EXPECT_EQ(tsuBox, shinBox) << "the fall-back draws every unknown character as the same box";

    // A file that is not a font leaves the built-in one in place.
    EXPECT_FALSE(CanvasSnapshot::UseFontFile(OVANI_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(CanvasSnapshot::FontFile().empty());
    EXPECT_FALSE(CanvasSnapshot::Render().IsOneColour());
    label->set_text("");
    EXPECT_TRUE(CanvasSnapshot::Render().IsOneColour());
}

TEST_F(SnapshotTest, WritesAPngThatAnIndependentDecoderReads) {
    SceneObject* canvas = MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
    ImageBox(canvas, "Red", {0, 0}, {200, 100})->set_color(Color(1, 0, 0, 1));
    ImageBox(canvas, "Blue", {-75, 25}, {50, 50})->set_color(Color(0, 0, 1, 1));  // top-left corner
    const auto dir = std::filesystem::temp_directory_path() / ("ui_snapshot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "screen.png").string();
    UiDriver ui(world_);
    ASSERT_TRUE(ui.SaveSnapshot(png, 1.0f));

    // Every chunk's CRC, the header, the inflated size and two pixels, read with Python's zlib.
    const std::string script = (dir / "check.py").string();
    std::ofstream(script) << R"(import sys, struct, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
pos, chunks = 8, {}
while pos < len(data):
    n, = struct.unpack('>I', data[pos:pos+4]); t = data[pos+4:pos+8]; body = data[pos+8:pos+8+n]
    crc, = struct.unpack('>I', data[pos+8+n:pos+12+n])
    assert zlib.crc32(t + body) & 0xffffffff == crc, 'crc of ' + t.decode()
    chunks.setdefault(t, b''); chunks[t] += body; pos += 12 + n
w, h, depth, kind = struct.unpack('>IIBB', chunks[b'IHDR'][:10])
raw = zlib.decompress(chunks[b'IDAT'])
assert (w, h, depth, kind) == (200, 100, 8, 6), (w, h, depth, kind)
assert len(raw) == h * (1 + 4 * w), len(raw)
def px(x, y): i = y * (1 + 4 * w) + 1 + 4 * x; return tuple(raw[i:i+4])
assert px(10, 10) == (0, 0, 255, 255), px(10, 10)
assert px(150, 80) == (255, 0, 0, 255), px(150, 80)
assert b'IEND' in chunks
print('ok')
)";
    const std::string cmd = "/usr/bin/python3 " + script + " " + png + " > " + (dir / "out.txt").string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream out(dir / "out.txt");
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << text;
    EXPECT_EQ(text, "ok\n");
    EXPECT_FALSE(CanvasSnapshot::Render().WritePng((dir / "missing" / "x.png").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
