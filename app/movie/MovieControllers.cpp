#include "app/movie/MovieControllers.h"

#include <filesystem>

#include "app/sound/SoundAssetManager.h"

namespace Framework::Movie {

uint32_t MovieTiming::GetLength(const Engine::MoviePlayer& player) {
    Engine::MovieInfo info;
    return player.GetMovieInfo(info) ? info.totalFrames : 0u;
}

float MovieTiming::GetTime(const Engine::MoviePlayer& player) {
    if (player.status() != Engine::MovieStatus::Playing) return 0.0f;
    Engine::MovieInfo movie;
    Engine::FrameInfo frame;
    if (!player.GetMovieInfo(movie) || !player.GetFrameInfo(frame)) return 0.0f;
    if (frame.framerateN == 0 || frame.framerateD == 0) return 0.0f;
    // Single precision, in the player's own order of operations.
    return static_cast<float>(frame.frameNo) / static_cast<float>(frame.framerateN) /
           static_cast<float>(frame.framerateD) * 1000000.0f;
}

std::string SoundFolderMoviePath(const std::string& configured) {
    std::string folder;
    if (auto* sound = Framework::Sound::SoundAssetManager::Instance()) folder = sound->DownloadedAssetPath;
    if (folder.empty()) return configured;
    return (std::filesystem::path(folder) / configured).generic_string();
}

void MovieController::ConvRemoteMovePath() { moviePath = SoundFolderMoviePath(moviePath); }

void MovieController::Start() {
    Engine::MovieController::Start();
    moviePlayer_ = &player();
    // The renderer's movie needs no status of its own.
    player().statusChanged += [](Engine::MovieStatus) {};
}

std::unique_ptr<Engine::Component> MovieController::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    copy->player() = Engine::MoviePlayer();
    copy->moviePlayer_ = nullptr;
    return copy;
}

void MovieControllerForUI::ConvRemoteMovePath() { moviePath = SoundFolderMoviePath(moviePath); }

void MovieControllerForUI::Start() {
    // Once: a component started again must not join the folder twice.
    if (!pathConverted_) {
        ConvRemoteMovePath();
        pathConverted_ = true;
    }
    Engine::MovieController::Start();
    player().statusChanged += [this](Engine::MovieStatus s) { status_ = s; };
    // A status the start reported before the handler was in place (an unknown file's Error)
    // would otherwise be lost, and a screen waiting for the end would wait for ever.
    status_ = player().status();
}

std::unique_ptr<Engine::Component> MovieControllerForUI::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    copy->player() = Engine::MoviePlayer();
    copy->status_ = MovieStatus::Stop;
    return copy;
}

}  // namespace Framework::Movie
