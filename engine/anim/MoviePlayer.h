#pragma once
// A movie player stand-in with real timing: no picture is decoded, but a movie known to the
// world's library (total frames, frame rate as numerator over denominator) goes through the
// statuses a player reports (Dechead, WaitPrep, Prep, Ready, one a frame), then plays its frames
// on the unscaled clock and reports PlayEnd after the last one unless it loops. Stop reports
// StopProcessing, then Stop; a stopped movie never reports PlayEnd. An unknown file is an Error.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class MovieStatus {
    Stop = 0, Dechead = 1, WaitPrep = 2, Prep = 3, Ready = 4, Playing = 5, PlayEnd = 6, Error = 7,
    StopProcessing = 8, ReadyForRendering = 9
};

struct MovieInfo {
    uint32_t totalFrames = 0;
    uint32_t framerateN = 30000;  // frames per second = N / D
    uint32_t framerateD = 1000;
};

struct FrameInfo {
    int frameNo = -1;
    uint32_t framerateN = 0;
    uint32_t framerateD = 0;
};

// Which movie files exist and what they hold (tests and the packaged content register them).
class MovieLibrary {
public:
    void Register(const std::string& path, MovieInfo info) { movies_[path] = info; }
    const MovieInfo* Find(const std::string& path) const {
        auto it = movies_.find(path);
        return it == movies_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, MovieInfo> movies_;
};

class MoviePlayer {
public:
    void SetFile(std::string path) { path_ = std::move(path); }
    const std::string& file() const { return path_; }
    bool loop = false;
    void Start();
    void Stop();
    void Pause(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    MovieStatus status() const { return status_; }
    // False before the header is read.
    bool GetMovieInfo(MovieInfo& info) const;
    bool GetFrameInfo(FrameInfo& info) const;
    // One frame of the player's work.
    void Update(double unscaledDeltaTime);
    Event<void(MovieStatus)> statusChanged;

private:
    void SetStatus(MovieStatus s);
    std::string path_;
    MovieInfo info_;
    bool hasInfo_ = false;
    MovieStatus status_ = MovieStatus::Stop;
    double time_ = 0;
    int frame_ = -1;
    bool paused_ = false;
};

// A component that plays a movie file on a graphic or renderer: the path and switches are set
// in the editor; the start plays it when playOnStart is on.
class MovieController : public Component {
public:
    std::string moviePath;
    bool playOnStart = true;
    bool loop = false;
    MoviePlayer& player() { return player_; }
    void Play();
    void Stop() { player_.Stop(); }
    void Start() override;
    void Update() override;
    void OnDisable() override { player_.Stop(); }
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;

private:
    MoviePlayer player_;
};

}  // namespace Engine
