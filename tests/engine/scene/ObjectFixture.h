/*
 * Gives each test a world of its own, entered through a scope for the fixture's whole life, so
 * that static calls such as SceneObject::Create work on it. Step runs whole frames on a fixed time
 * source, and the recorders append to the journal as their hooks fire. Take hands those lines over
 * and leaves the journal empty, so each call shows only what happened since the last one.
 */
#pragma once
// A world with a stepped loop (1/60 s frames, one fixed step each) and a component that writes
// every hook it receives into a shared journal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/core/World.h"

namespace testing_objects {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    Recorder(Journal* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // The line is noted first, so whatever the callback sets off is journalled after it.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void(Recorder&)> onUpdate;
    const std::string& id() const { return id_; }

private:
    void Note(const char* hook) { journal_->push_back(id_ + ":" + hook); }
    Journal* journal_;
    std::string id_;
};

class ObjectTest : public ::testing::Test {
protected:
    ObjectTest() : scope_(world_) {
        loop().SetTimeSource(std::make_unique<Engine::FixedFrameTimeSource>(1.0 / 60.0));
    }
    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }
    Engine::SceneManager& scenes() { return world_.Get<Engine::SceneManager>(); }
    Engine::FrameClock& clock() { return world_.Get<Engine::FrameClock>(); }
    void Step(int frames = 1) { loop().Run(frames); }
    // The journal since the last call.
    Journal Take() {
        Journal out = std::move(journal_);
        // A moved-from vector is valid but its contents are unspecified; clearing makes it surely
        // empty.
        journal_.clear();
        return out;
    }

    Engine::World world_;
    Engine::World::Scope scope_;
    Journal journal_;
};

}  // namespace testing_objects
