#pragma once
// The two movie components: one plays on a renderer, one on a UI graphic (the new-user movie
// screen's). The UI one reads its movie from the sound asset folder, where the sound download
// puts movie files, and keeps the player's last reported status for its screen to poll.
#include <cstdint>
#include <string>

#include "engine/anim/MoviePlayer.h"

namespace Framework::Movie {

using MovieStatus = Engine::MovieStatus;

// What both components read from the player.
class MovieTiming {
public:
    // The movie's total number of frames (0 before its header is read).
    static uint32_t GetLength(const Engine::MoviePlayer& player);
    // Seconds into the movie while it plays (the frame over the frame rate, for a rate given over
    // a denominator of 1000), else 0.
    static float GetTime(const Engine::MoviePlayer& player);
};

class MovieController : public Engine::MovieController {
public:
    static constexpr const char* LOCAL_ASSETS_PATH = "RemoteSoundAssets";

    void Start() override;
    // The movie path becomes the sound asset folder joined with the configured path.
    void ConvRemoteMovePath();
    uint32_t GetLength() { return MovieTiming::GetLength(player()); }
    float GetTime() { return MovieTiming::GetTime(player()); }
    Engine::MoviePlayer* moviePlayer() const { return moviePlayer_; }
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;

private:
    Engine::MoviePlayer* moviePlayer_ = nullptr;
};

class MovieControllerForUI : public Engine::MovieController {
public:
    // Reads the movie from the sound asset folder, then starts (playing when playOnStart is on).
    void Start() override;
    void ConvRemoteMovePath();
    uint32_t GetLength() { return MovieTiming::GetLength(player()); }
    float GetTime() { return MovieTiming::GetTime(player()); }
    MovieStatus Status() const { return status_; }
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;

private:
    MovieStatus status_ = MovieStatus::Stop;
    bool pathConverted_ = false;
};

// The sound asset folder joined with a configured movie path (a bare file name or a relative path).
std::string SoundFolderMoviePath(const std::string& configured);

}  // namespace Framework::Movie
