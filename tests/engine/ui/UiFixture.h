/*
 * Gives each test a world of its own, entered through a scope for as long as the test object
 * lives. Frames advance by a fixed step however long they really take, so timings in tests repeat
 * exactly. A test builds a canvas first, hangs boxes and images under it, and then steps the loop
 * or lets a driver do so.
 */
#pragma once
// A world with a stepped loop (1/60 s frames) and helpers that build UI nodes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    UiTest() : scope_(world_) {
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
        // Matches the size the canvases are scaled against, so one canvas unit is one pixel unless
        // a derived fixture sets another resolution.
        world_.Get<Engine::ScreenState>().SetResolution(1080, 1920);
    }
    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }
    Engine::Scene& scene() { return world_.Get<Engine::SceneManager>().GetActiveScene(); }
    void Step(int frames = 1) { loop().Run(frames); }

    // An overlay canvas over the screen, scaled against 1080 x 1920.
    Engine::SceneObject* MakeCanvas(const std::string& name = "Canvas", float match = 0.0f) {
        Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene(), name);
        root->AddComponent<Engine::Canvas>();
        auto* scaler = root->AddComponent<Engine::CanvasScaler>();
        scaler->matchWidthOrHeight = match;
        // Lays the canvas out at once, so sizes and screen rectangles can be read before any frame
        // has run.
        root->GetComponent<Engine::Canvas>()->UpdateLayout();
        return root;
    }
    // A child at the parent's centre, of the given size, anchored in the middle.
    static Engine::SceneObject* Box(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                                    Engine::Vector2 size) {
        Engine::SceneObject* o = parent->CreateChild(name);
        o->rectTransform()->set_anchoredPosition(pos);
        o->rectTransform()->set_sizeDelta(size);
        return o;
    }
    static Engine::Image* ImageBox(Engine::SceneObject* parent, const std::string& name, Engine::Vector2 pos,
                                   Engine::Vector2 size) {
        return Box(parent, name, pos, size)->AddComponent<Engine::Image>();
    }
    static Engine::Rect ScreenRect(Engine::SceneObject* o) {
        return Engine::RectTransformUtility::ScreenRect(*o->rectTransform(), nullptr);
    }

    // Must stay declared before scope_, which is built from it and has to be torn down first.
    Engine::World world_;
    Engine::World::Scope scope_;
};

}  // namespace ui_test
