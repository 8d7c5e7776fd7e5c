#include "ScriptedPlayer.h"

namespace OvaniClient {

void ScriptedTitlePlayer::OnSceneOpen(Ovani::TitleScene& title) {
    seen.push_back("SceneOpen");
    title.CheckGameStart();  // the touch on the title screen
}

void ScriptedTitlePlayer::OnStandbyTutorial(Ovani::TitleScene& title) {
    seen.push_back("StandbyTutorial");
    title.StartTutorialInGame();
}

void ScriptedTitlePlayer::OnStandbyTerms(Ovani::TitleScene& title) {
    seen.push_back("StandbyTerms");
    agreeing_ = title.AgreeTerm();
}

void ScriptedTitlePlayer::OnStandbyDL(Ovani::TitleScene& title, int64_t downloadSize) {
    seen.push_back("StandbyDL(" + std::to_string(downloadSize) + ")");
    title.StartDL();
}

void ScriptedTitlePlayer::OnStandbyChangeScene(Ovani::TitleScene& title) {
    seen.push_back("StandbyChangeScene");
    title.StartOutGame();
}

void ScriptedTitlePlayer::OnError(Ovani::TitleScene& title, Ovani::TitleScene::Error error) {
    seen.push_back("Error(" + std::to_string(static_cast<int>(error)) + ")");
    if (!retryAfterError) return;
    ++retries;
    title.CheckGameStart();
}

}  // namespace OvaniClient
