/*
 * Plays a web view without showing one: it keeps the client's two callbacks while open, offers
 * them each address, and records in `loaded` those the client doesn't take.
 */
#include "net/platform/PlatformWebView.h"

namespace KOrva::KorvaPlatform {

void RecordingPlatformWebView::Open(const std::string& url, const std::string& agent, NavigationHandler onNavigate,
                                    std::function<void()> onClosed) {
    isOpen = true;
    ++openCount;
    openedUrl = url;
    userAgent = agent;
    onNavigate_ = std::move(onNavigate);
    onClosed_ = std::move(onClosed);
    if (onNavigate_ && onNavigate_(url)) return;
    loaded.push_back(url);
}

void RecordingPlatformWebView::Close() {
    isOpen = false;
    // Dropped without being called, so closing from the client's side never reports a player's
    // close.
    onNavigate_ = nullptr;
    onClosed_ = nullptr;
}

bool RecordingPlatformWebView::Navigate(const std::string& url) {
    if (!isOpen) return false;
    // The handler may close the web view (and so drop itself) while it runs.
    NavigationHandler handler = onNavigate_;
    if (handler && handler(url)) return true;
    loaded.push_back(url);
    return false;
}

void RecordingPlatformWebView::PressClose() {
    if (!isOpen) return;
    // Taken out before Close() clears it; the callback then runs with the view already closed.
    auto closed = std::move(onClosed_);
    Close();
    if (closed) closed();
}

}  // namespace KOrva::KorvaPlatform
