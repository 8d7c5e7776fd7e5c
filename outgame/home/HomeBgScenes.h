#pragma once
// The home 3D scenes of the day, as the background manager drives them through its one 3D home
// scene: one scene per distinct background id of today's home settings (101 when there are
// none), loaded under the locator and hidden; shown is the scene of the current setting's id,
// and a change of id hides the one shown before.
#include <cstdint>
#include <map>

#include "outgame/home/HomeBgSceneController.h"

namespace Ovani {

class HomeBgScenes : public OutGame::OutGameHome3dScene {
public:
    static constexpr uint32_t DefaultBackgroundId = 101;

    Engine::Task<void> Initialize() override;
    void Show(bool isNight, std::shared_ptr<Engine::RenderTexture> texture) override;
    void Hide() override;
    void Dispose() override;
    bool IsShowingScene() const override { return current_ != nullptr; }

    HomeBgSceneController* Scene(uint32_t backgroundId) const;
    HomeBgSceneController* current() const { return current_.get(); }
    size_t sceneCount() const { return scenes_.size(); }
    // The one texture every scene of the day renders into: the background manager's, or one of
    // its own when it is shown without one.
    const std::shared_ptr<Engine::RenderTexture>& renderTexture() const { return renderTexture_; }

    void OnDestroy() override;

private:
    void UseTexture(std::shared_ptr<Engine::RenderTexture> texture, bool own);

    std::map<uint32_t, Engine::Ref<HomeBgSceneController>> scenes_;
    Engine::Ref<HomeBgSceneController> current_;
    std::shared_ptr<Engine::RenderTexture> renderTexture_;
    bool ownsTexture_ = false;
};

// The home 3D scenes the background manager drives, added on its locator.
OutGame::OutGameHome3dScene* AddHomeBgScene(Engine::SceneObject* locator);

}  // namespace Ovani
