/*
 * Runs camera image filters, off-screen capture, lightmap restoring, quality-dependent texture
 * widths and culling mask edits inside a world of their own, then inspects what they left behind.
 * Drawing is judged from the graphics log, which the fixture switches on because a world records
 * no blits until asked. Textures that were borrowed and not returned show in the pool's held
 * count. Components are driven by hand, by calling their callbacks or by rendering a camera, so
 * settings have to be assigned before the Start() or Render() that uses them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/core/Object.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/scene/Templates.h"
#include "engine/core/World.h"
#include "framework/rendering/BloomFilterController.h"
#include "framework/rendering/CameraExtension.h"
#include "framework/rendering/ColorFilterController.h"
#include "framework/rendering/DepthDisplayController.h"
#include "framework/rendering/LightmapSnapshot.h"
#include "framework/rendering/OffScreenRenderController.h"
#include "framework/rendering/QualitySettingParameters.h"

using namespace Framework::Utility;

namespace {

class RenderingTest : public ::testing::Test {
protected:
    // Needed by the tests that read log().blits: without it the list stays empty. It runs after
    // the scope member is built, so it reaches this test's world.
    void SetUp() override { log().Record(); }
    Engine::GraphicsLog& log() { return Engine::Graphics::log(); }
    Engine::RenderTexturePool& pool() { return world.Get<Engine::RenderTexturePool>(); }

    Engine::World world;
    Engine::World::Scope scope{world};
};

// A blit reduced to its sizes and pass, so that a whole chain of draws can be written as a short
// table and compared in one go.
struct BlitShape {
    int sourceW, sourceH;  // 0: none
    int destW, destH;      // 0: the screen / caller's destination
    int pass;
    // The default form compares all five fields, and comparing two vectors of shapes relies on it.
    bool operator==(const BlitShape&) const = default;
};

// Turns the log into shapes in the order of drawing. A draw to the screen and a draw to dest both
// come out as 0 x 0, so a test that cares which of them it was has to check the destination
// itself.
std::vector<BlitShape> Shapes(const Engine::GraphicsLog& log, const std::shared_ptr<Engine::RenderTexture>& dest) {
    std::vector<BlitShape> out;
    for (const auto& b : log.blits) {
        BlitShape s{};
        if (b.source) {
            s.sourceW = b.source->width();
            s.sourceH = b.source->height();
        }
        // Compares the pointers, not the sizes: a pool texture that happens to have the size of
        // dest is still listed with its real size.
        if (b.destination && b.destination != dest) {
            s.destW = b.destination->width();
            s.destH = b.destination->height();
        }
        s.pass = b.pass;
        out.push_back(s);
    }
    return out;
}

TEST_F(RenderingTest, BloomLevelsAndPasses) {
    struct Case {
        const char* name;
        int width, height, iteration;
        std::vector<BlitShape> blits;
    };
    // Pass 0 shrinks the source to a quarter of each side, pass 1 halves, pass 2 doubles back up
    // and pass 3 draws to the destination. For 64 x 64 with three levels the width goes 64, 16, 8,
    // 4, then 8 and 16 again, and the sixth blit is the final one.
    const Case cases[] = {
        {"64 x 64, three levels", 64, 64, 3,
         {{64, 64, 16, 16, 0}, {16, 16, 8, 8, 1}, {8, 8, 4, 4, 1}, {4, 4, 8, 8, 2}, {8, 8, 16, 16, 2}, {16, 16, 0, 0, 3}}},
        {"default iteration: one level, no up-sampling", 1080, 1920, 1, {{1080, 1920, 270, 480, 0}, {270, 480, 0, 0, 3}}},
        {"narrower than 8 pixels: straight to the final pass", 7, 64, 2, {{7, 64, 0, 0, 3}}},
        // The size is checked before it is halved, so the last level may be 2 pixels wide.
        {"levels stop once the size to halve is under 4", 32, 32, 5,
         {{32, 32, 8, 8, 0}, {8, 8, 4, 4, 1}, {4, 4, 2, 2, 1}, {2, 2, 4, 4, 2}, {4, 4, 8, 8, 2}, {8, 8, 0, 0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world and so one log; blits of the case before would otherwise stand
        // in front of this one's.
        log().Clear();
        auto* bloom = Engine::SceneObject::Create("Bloom")->AddComponent<BloomFilterController>();
        bloom->iteration = c.iteration;
        bloom->threshold = 0.7f;
        bloom->intensity = 2.0f;
        bloom->material = std::make_shared<Engine::Material>("Hidden/Bloom");
        bloom->Start();
        // One slot per asked iteration, whether or not the image is large enough to use them: the
        // 32 x 32 case has five slots but only reaches the levels 8, 4 and 2.
        ASSERT_EQ(bloom->renderTextures.size(), static_cast<size_t>(c.iteration));

        auto source = std::make_shared<Engine::RenderTexture>(c.width, c.height, 24, Engine::RenderTextureFormat::ARGBHalf);
        auto destination = std::make_shared<Engine::RenderTexture>(c.width, c.height, 0);
        // Counted just before the call, so the comparison below covers only what OnRenderImage()
        // takes and gives back.
        const size_t heldBefore = pool().heldCount();
        bloom->OnRenderImage(source, destination);

        EXPECT_EQ(Shapes(log(), destination), c.blits);
        // Shapes() cannot tell the caller's destination from the screen, so the last target is
        // checked by identity here.
        EXPECT_EQ(log().blits.back().destination, destination);
        for (const auto& b : log().blits) {
            EXPECT_EQ(b.material, bloom->material);
            // The cast gives null for a missing destination and the caller's own texture is left
            // out, so only the intermediate levels are looked at. They share the source's
            // half-float format but have no depth buffer, although the source has 24 bits.
            if (auto rt = std::dynamic_pointer_cast<Engine::RenderTexture>(b.destination); rt && rt != destination) {
                EXPECT_EQ(rt->depth(), 0);
                EXPECT_EQ(rt->format(), Engine::RenderTextureFormat::ARGBHalf);
            }
        }
        // The threshold travels in x and the intensity in y.
        EXPECT_EQ(bloom->material->GetVector("_FilterParams"), Engine::Vector4(0.7f, 2.0f, 0, 0));
        // Every level is given back; the source is the camera's and stays.
        EXPECT_EQ(pool().heldCount(), heldBefore);
    }
}

TEST_F(RenderingTest, ColorFilterAndDepthDisplayDrawThroughTheirMaterials) {
    // Set before rendering, because the first filter's source takes its width from the screen.
    Engine::Screen::SetResolution(320, 240);
    auto* object = Engine::SceneObject::Create("Camera");
    auto* camera = object->AddComponent<Engine::Camera>();
    auto* filter = object->AddComponent<ColorFilterController>();
    filter->colorFilterMaterial = std::make_shared<Engine::Material>("Hidden/ColorFilter");
    // The colour reaches the material at once, without waiting for a render.
    filter->UpdateColor(Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(filter->colorFilterMaterial->GetColor("_Color"), Engine::Color(1, 0, 0, 1));
    auto* depth = object->AddComponent<DepthDisplayController>();
    depth->depthDisplayShader = "Hidden/DepthDisplay";
    // Builds the material from the shader name and asks the camera for a depth texture, so the
    // name has to be set first.
    depth->Start();
    // Masks out the Depth bit alone, so other modes the camera may have do not matter.
    EXPECT_EQ(static_cast<int>(camera->depthTextureMode) & static_cast<int>(Engine::DepthTextureMode::Depth), 1);
    ASSERT_NE(depth->depthDisplayMaterial, nullptr);
    EXPECT_EQ(depth->depthDisplayMaterial->shaderName, "Hidden/DepthDisplay");

    camera->Render();
    ASSERT_EQ(log().blits.size(), 2u);
    EXPECT_EQ(log().blits[0].material, filter->colorFilterMaterial);
    EXPECT_EQ(log().blits[0].pass, -1);  // all passes
    EXPECT_EQ(log().blits[0].source->width(), 320);
    EXPECT_EQ(log().blits[1].material, depth->depthDisplayMaterial);
    // The filters form a chain in the order in which they were added: the second reads what the
    // first wrote, and the last one draws to the screen.
    EXPECT_EQ(log().blits[1].source, log().blits[0].destination);
    EXPECT_EQ(log().blits[1].destination, nullptr);  // the screen
    // The texture between the two filters has gone back to the pool by the time Render() returns.
    EXPECT_EQ(pool().heldCount(), 0u);
}

TEST_F(RenderingTest, OffScreenCaptureOfOneFrame) {
    Engine::Screen::SetResolution(640, 360);
    auto* object = Engine::SceneObject::Create("Capture");
    auto* camera = object->AddComponent<Engine::Camera>();
    auto* capture = object->AddComponent<OffScreenRenderController>();
    // The texture is there straight after AddComponent(), before any Start() or Update() call in
    // this test, and has the screen's size. That is why the resolution is set first.
    ASSERT_NE(capture->RenderTexture(), nullptr);
    EXPECT_EQ(capture->RenderTexture()->width(), 640);
    EXPECT_EQ(capture->RenderTexture()->height(), 360);
    EXPECT_EQ(capture->RenderTexture()->depth(), 24);
    EXPECT_FALSE(capture->RenderTexture()->enableRandomWrite);
    EXPECT_EQ(capture->targetCamera.get(), camera);

    capture->Update();
    camera->Render();
    EXPECT_TRUE(log().blits.empty());  // nothing asked

    // A capture takes two steps. Update() consumes this request, points the camera at the texture
    // and raises isCapture; the next Render() copies the picture and undoes both, so one request
    // gives one frame.
    capture->beginCapture = true;
    capture->Update();
    EXPECT_EQ(camera->targetTexture, capture->RenderTexture());
    EXPECT_TRUE(capture->isCapture);
    EXPECT_FALSE(capture->beginCapture);
    // If the target were not reset here, later frames would go on drawing into the capture texture
    // and not to the screen.
    camera->Render();
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_FALSE(capture->isCapture);
    ASSERT_EQ(log().blits.size(), 1u);
    EXPECT_EQ(log().blits[0].source, nullptr);
    EXPECT_EQ(log().blits[0].destination, capture->RenderTexture());
}

// A world that asked for no record keeps none: a battle blits every frame, and a record would
// grow all battle and keep every texture it drew alive with it.
TEST(GraphicsLog, AWorldKeepsNoBlitsUntilAskedAndHoldsNoTextureMeanwhile) {
    // Uses no fixture on purpose of its subject: RenderingTest switches recording on in SetUp(),
    // and this test needs a world where nobody has.
    Engine::World world;
    Engine::World::Scope scope{world};
    auto source = std::make_shared<Engine::RenderTexture>(64, 32, 0);
    std::weak_ptr<Engine::RenderTexture> drawn = source;
    // Hands over the only strong reference. If the log or anything else had kept the texture, the
    // weak pointer would not have expired once the call returns.
    Engine::Graphics::Blit(std::move(source), nullptr);
    EXPECT_TRUE(Engine::Graphics::log().blits.empty());
    EXPECT_TRUE(drawn.expired());

    // Recording covers only later draws: after one more blit the log holds one entry, not two.
    Engine::Graphics::log().Record();
    auto kept = std::make_shared<Engine::RenderTexture>(64, 32, 0);
    Engine::Graphics::Blit(kept, nullptr, nullptr, 2);
    ASSERT_EQ(Engine::Graphics::log().blits.size(), 1u);
    EXPECT_EQ(Engine::Graphics::log().blits[0].source, kept);
    EXPECT_EQ(Engine::Graphics::log().blits[0].pass, 2);
}

TEST_F(RenderingTest, LightmapSnapshotRecordsTheSubtreeAndRestoresItOnTheCopy) {
    // stage (mesh)  > tree (skinned), hidden (inactive, mesh)
    auto* stage = Engine::SceneObject::Create("Stage");
    auto* ground = stage->AddComponent<Engine::MeshRenderer>();
    auto* tree = stage->CreateChild("Tree")->AddComponent<Engine::SkinnedMeshRenderer>();
    Engine::SceneObject* hiddenObject = stage->CreateChild("Hidden");
    auto* hidden = hiddenObject->AddComponent<Engine::MeshRenderer>();
    hiddenObject->SetActive(false);
    ground->lightmapIndex = 2;
    ground->lightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0.0f};
    tree->lightmapIndex = 0;
    tree->lightmapScaleOffset = {0.125f, 0.25f, 0.0f, 0.75f};
    // A distinct index on the inactive child, so it would be recognisable if Setup() picked it up.
    hidden->lightmapIndex = 1;

    auto* snapshot = stage->AddComponent<LightmapSnapshot>();
    snapshot->lightmapParameters.resize(5);  // replaced, not appended to
    snapshot->Setup();
    // The stage's own renderer comes first, then the skinned one on the child; the inactive child
    // is left out.
    ASSERT_EQ(snapshot->lightmapParameters.size(), 2u);
    EXPECT_EQ(snapshot->lightmapParameters[0].renderer.get(), ground);
    EXPECT_EQ(snapshot->lightmapParameters[0].lightmapIndex, 2);
    EXPECT_EQ(snapshot->lightmapParameters[0].scaleOffset, Engine::Vector4(0.5f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(snapshot->lightmapParameters[1].renderer.get(), tree);
    EXPECT_EQ(snapshot->lightmapParameters[1].lightmapIndex, 0);

    // A copy made at run time whose renderers lost the baked assignment gets it back at start,
    // on its own renderers.
    Engine::SceneObject* copy = Engine::Instantiate(stage);
    auto* copyGround = copy->GetComponent<Engine::MeshRenderer>();
    auto* copyTree = copy->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    // Wipes both values on the copy, so anything found there after Start() was put there by the
    // restore.
    for (Engine::Renderer* r : std::vector<Engine::Renderer*>{copyGround, copyTree}) {
        r->lightmapIndex = -1;
        r->lightmapScaleOffset = Engine::Vector4::zero();
    }
    // Changed after Setup(). A restore that read the live original would give the copy 7 and not
    // the recorded 2, and one that wrote to the original would turn this 7 back into 2.
    ground->lightmapIndex = 7;
    auto* copySnapshot = copy->GetComponent<LightmapSnapshot>();
    ASSERT_NE(copySnapshot, nullptr);
    // Copying the object has redirected the recorded reference to the copy's renderer. If it still
    // pointed at the original, Start() would restore the wrong object.
    EXPECT_EQ(copySnapshot->lightmapParameters[0].renderer.get(), copyGround);
    copySnapshot->Start();
    EXPECT_EQ(copyGround->lightmapIndex, 2);
    EXPECT_EQ(copyGround->lightmapScaleOffset, Engine::Vector4(0.5f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(copyTree->lightmapIndex, 0);
    EXPECT_EQ(copyTree->lightmapScaleOffset, Engine::Vector4(0.125f, 0.25f, 0.0f, 0.75f));
    EXPECT_EQ(ground->lightmapIndex, 7);  // the original is not touched

    // The lightmaps the indices name belong to this client's world only.
    Engine::LightmapSettings::set_lightmaps({{}, {}, {std::make_shared<Engine::Texture2D>(4, 4), nullptr}});
    EXPECT_EQ(Engine::LightmapSettings::lightmaps().size(), 3u);
    {
        // Opens a second world on top of the first; while its scope is alive, the static settings
        // answer for that world and have no lightmaps.
        Engine::World other;
        Engine::World::Scope otherScope{other};
        EXPECT_TRUE(Engine::LightmapSettings::lightmaps().empty());
    }
    // With the inner scope closed the first world is current again and its lightmaps are still
    // there.
    EXPECT_NE(Engine::LightmapSettings::lightmaps()[2].lightmapColor, nullptr);

    // A renderer gone since Setup is passed over; the rest are still restored.
    Engine::DestroyImmediate(copyGround);
    // Reset once more, so the 0 below must come from the second Start(). The destroyed renderer's
    // entry stands before this one in the list and has to be skipped to get here.
    copyTree->lightmapIndex = -1;
    copySnapshot->Start();
    EXPECT_EQ(copyTree->lightmapIndex, 0);
}

TEST_F(RenderingTest, QualityWidthsByLevel) {
    using Q = QualitySettingParameters;
    // One row per quality level. Levels 1 and 2 share their widths; level 0 is smaller everywhere
    // except for the sprite width, which is 1024 at all three.
    struct Case {
        int level;
        int card, appearance, home, sprite, buddy, gacha;
    };
    for (const Case& c : {Case{0, 512, 640, 1440, 1024, 512, 1280}, Case{1, 1024, 1024, 2048, 1024, 1024, 2048},
                          Case{2, 1024, 1024, 2048, 1024, 1024, 2048}}) {
        SCOPED_TRACE(c.level);
        // The widths are asked again after each change, so they must follow the current level and
        // not a value kept from the first call.
        Engine::QualitySettings::SetQualityLevel(c.level);
        EXPECT_EQ(Q::CardIllustRenderTextureWidth(), c.card);
        EXPECT_EQ(Q::CardAppearanceIllustRenderTextureWidth(), c.appearance);
        EXPECT_EQ(Q::Home3dRenderTextureWidth(), c.home);
        EXPECT_EQ(Q::SpriteAnimationRenderTextureWidth(), c.sprite);
        EXPECT_EQ(Q::BuddyAIRenderTextureWidth(), c.buddy);
        EXPECT_EQ(Q::GatchaRenderTextureWidth(), c.gacha);
    }
}

TEST_F(RenderingTest, CullingMaskBits) {
    auto* camera = Engine::SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
    // Replaces the whole mask, whereas the On and Off calls below change only the bits they are
    // given.
    CameraExtension::CulllingMaskFlagSet(*camera, 0b0101);
    // Clears bits and does not toggle them: toggling 1010 on 0101 would give 1111.
    CameraExtension::CulllingMaskFlagOff(*camera, 0b1010);  // bits not set: unchanged
    EXPECT_EQ(camera->cullingMask, 0b0101);
    // 0101 joined with 0011 gives 0111; the lowest bit was set already and stays set.
    CameraExtension::CulllingMaskFlagOn(*camera, 0b0011);
    EXPECT_EQ(camera->cullingMask, 0b0111);
    CameraExtension::CulllingMaskFlagOff(*camera, 0b0001);
    EXPECT_EQ(camera->cullingMask, 0b0110);
}

}  // namespace
