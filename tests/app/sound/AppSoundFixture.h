#pragma once
// The sound fixture's world with the application's sound manager over its controller, its cues
// loaded: the manager the battle's sounds reach when the world provides no seam of its own.
#include <gtest/gtest.h>

#include "app/AppSoundManager.h"
#include "app/sound/SoundFixture.h"

namespace sound_test {

class AppSoundTest : public SoundTest {
protected:
    void SetUp() override {
        sound_ = controller_->sceneObject()->AddComponent<Ovani::AppSoundManager>();
        sound_->soundController = Engine::Ref<Framework::Sound::CueSoundController>(controller_);
        controller_->DecrypterKey = "1234567890123456";
        Ovani::AppSoundManager::Initialize();
        ASSERT_TRUE(Ovani::AppSoundManager::IsInit());
        assets_->Initialize(false);
        ASSERT_TRUE(StepUntil([&] { return assets_->GetCueInfo("bgm_title") != nullptr; }));
    }
    Ovani::AppSoundManager* sound_ = nullptr;
};

}  // namespace sound_test
