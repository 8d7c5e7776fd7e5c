#pragma once
// The scripted player of the headless runs: it answers the title flow as a player at the screen
// would (touch to start, agree to the terms, accept the download, go on to the out-game or the
// tutorial battle, touch again after a failed download) and records what it was shown.
#include <string>
#include <vector>

#include "app/title/TitleScene.h"

namespace OvaniClient {

class ScriptedTitlePlayer : public Ovani::TitleScene::IListener {
public:
    // What the title told the player, in order ("SceneOpen", "StandbyTerms", "Error(3)", ...).
    std::vector<std::string> seen;
    // Touches again after an error (a failed download): the flow retries from the entry point.
    bool retryAfterError = true;
    int retries = 0;

    void OnSceneOpen(Ovani::TitleScene& title) override;
    void OnStartJob(Ovani::TitleScene&) override { seen.push_back("StartJob"); }
    void OnFinishJob(Ovani::TitleScene&) override { seen.push_back("FinishJob"); }
    void OnStandbyTutorial(Ovani::TitleScene& title) override;
    void OnStandbyBan(Ovani::TitleScene&) override { seen.push_back("StandbyBan"); }
    void OnStandbyTerms(Ovani::TitleScene& title) override;
    void OnStandbyDL(Ovani::TitleScene& title, int64_t downloadSize) override;
    void OnStandbyChangeScene(Ovani::TitleScene& title) override;
    void OnStartDL(Ovani::TitleScene&) override { seen.push_back("StartDL"); }
    void OnUpdateDL(Ovani::TitleScene&, float progress) override { lastProgress = progress; }
    void OnFinishDL(Ovani::TitleScene&) override { seen.push_back("FinishDL"); }
    void OnClearedCache(Ovani::TitleScene&, bool succeeded) override {
        seen.push_back(succeeded ? "ClearedCache" : "ClearCacheFailed");
    }
    void OnError(Ovani::TitleScene& title, Ovani::TitleScene::Error error) override;

    float lastProgress = 0.0f;

private:
    Engine::Task<void> agreeing_;
};

}  // namespace OvaniClient
