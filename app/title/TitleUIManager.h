#pragma once
// The title screen: opening animation, touch to start, menu, terms, download and resume dialogs,
// the screen mask into the comic, and the title's error messages. It listens to the title flow
// and calls the flow's operations when the player acts.
#include "app/title/TitleScene.h"
#include "framework/SingletonComponent.h"

namespace Ovani {

class TitleUIManager : public Framework::SingletonComponent<TitleUIManager>, public TitleScene::IListener {
public:
    void OnSceneOpen(TitleScene& title) override { title_ = &title; }
    void OnStartJob(TitleScene&) override {}
    void OnFinishJob(TitleScene&) override {}
    void OnStandbyTutorial(TitleScene&) override {}
    void OnStandbyBan(TitleScene&) override {}
    void OnStandbyTerms(TitleScene&) override {}
    void OnStandbyDL(TitleScene&, int64_t) override {}
    void OnStandbyChangeScene(TitleScene&) override {}
    void OnStartDL(TitleScene&) override {}
    void OnUpdateDL(TitleScene&, float) override {}
    void OnFinishDL(TitleScene&) override {}
    void OnClearedCache(TitleScene&, bool) override {}
    void OnError(TitleScene&, TitleScene::Error) override {}

private:
    TitleScene* title_ = nullptr;
};

}  // namespace Ovani
