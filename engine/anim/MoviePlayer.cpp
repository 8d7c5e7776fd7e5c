/*
 * Runs a movie's status sequence and frame counter on a clock, with no decoding. Start looks up
 * the frame count and rate by path; Update then moves through the preparation statuses one call at
 * a time and, while playing, turns elapsed time into a frame number. The controller component
 * drives its player with unscaled time, so the game's time scale does not change playback.
 */
#include "engine/anim/MoviePlayer.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"

namespace Engine {

void MoviePlayer::SetStatus(MovieStatus s) {
    if (s == status_) return;
    status_ = s;
    statusChanged.Invoke(s);
}

void MoviePlayer::Start() {
    time_ = 0;
    frame_ = -1;
    hasInfo_ = false;
    const MovieInfo* info = nullptr;
    if (World* w = World::CurrentOrNull()) info = w->Get<MovieLibrary>().Find(path_);
    // Zero counts or rates are refused here because Update divides by them.
    if (!info || info->totalFrames == 0 || info->framerateN == 0 || info->framerateD == 0) {
        SetStatus(MovieStatus::Error);
        return;
    }
    info_ = *info;
    SetStatus(MovieStatus::Dechead);
}

void MoviePlayer::Stop() {
    if (status_ == MovieStatus::Stop || status_ == MovieStatus::StopProcessing) return;
    SetStatus(MovieStatus::StopProcessing);
}

bool MoviePlayer::GetMovieInfo(MovieInfo& info) const {
    if (!hasInfo_) return false;
    info = info_;
    return true;
}

bool MoviePlayer::GetFrameInfo(FrameInfo& info) const {
    if (!hasInfo_ || frame_ < 0) return false;
    info = {frame_, info_.framerateN, info_.framerateD};
    return true;
}

void MoviePlayer::Update(double dt) {
    switch (status_) {
        case MovieStatus::Dechead:
            // The info becomes readable at the first Update after Start, not during Start.
            hasInfo_ = true;
            SetStatus(MovieStatus::WaitPrep);
            break;
        case MovieStatus::WaitPrep:
            SetStatus(MovieStatus::Prep);
            break;
        case MovieStatus::Prep:
            SetStatus(MovieStatus::Ready);
            break;
        case MovieStatus::Ready:
            frame_ = 0;
            time_ = 0;
            SetStatus(MovieStatus::Playing);
            break;
        case MovieStatus::Playing: {
            if (paused_) break;
            time_ += dt;
            const double fps = static_cast<double>(info_.framerateN) / static_cast<double>(info_.framerateD);
            // The small addition absorbs rounding: 2.9999999999 frames counts as frame 3.
            const auto frame = static_cast<int64_t>(std::floor(time_ * fps + 1e-9));
            if (frame >= static_cast<int64_t>(info_.totalFrames)) {
                if (loop) {
                    // With 90 frames at 30 a second, time 3.1 is frame 93, which becomes time 0.1
                    // and frame 3.
                    time_ -= static_cast<double>(info_.totalFrames) / fps;
                    frame_ = static_cast<int>(frame % info_.totalFrames);
                } else {
                    // The last frame stays up, and PlayEnd has no case here, so it lasts until
                    // Start or Stop.
                    frame_ = static_cast<int>(info_.totalFrames) - 1;
                    SetStatus(MovieStatus::PlayEnd);
                }
            } else {
                frame_ = static_cast<int>(frame);
            }
            break;
        }
        case MovieStatus::StopProcessing:
            frame_ = -1;
            SetStatus(MovieStatus::Stop);
            break;
        default:
            break;
    }
}

void MovieController::Play() {
    player_.SetFile(moviePath);
    player_.loop = loop;
    player_.Start();
}

void MovieController::Start() {
    player_.SetFile(moviePath);
    player_.loop = loop;
    if (playOnStart) Play();
}

void MovieController::Update() { player_.Update(Time::unscaledDeltaTime()); }

std::unique_ptr<Component> MovieController::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // The clone gets a new player of its own, without the source's progress or status listeners.
    copy->player_ = MoviePlayer();
    return copy;
}

}  // namespace Engine
