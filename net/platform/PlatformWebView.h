#pragma once
// The in-app web view the platform login runs in. The app's own web view plugs in behind this
// interface; tests drive the recording one. The client sees every address before it is loaded
// and keeps the ones that belong to it (the OAuth redirect), which the web view then never loads.
#include <functional>
#include <string>
#include <vector>

namespace KOrva::KorvaPlatform {

class IPlatformWebView {
public:
    virtual ~IPlatformWebView() = default;
    // Asked before each navigation, the first one included; true means the client took the
    // address and the web view must not load it.
    using NavigationHandler = std::function<bool(const std::string& url)>;
    // Shows the web view on `url`. `onClosed` runs when the player closes it (not after Close()).
    virtual void Open(const std::string& url, const std::string& userAgent, NavigationHandler onNavigate,
                      std::function<void()> onClosed) = 0;
    virtual void Close() = 0;
};

// Records what it was asked to show; a test plays the pages by calling Navigate.
class RecordingPlatformWebView : public IPlatformWebView {
public:
    void Open(const std::string& url, const std::string& userAgent, NavigationHandler onNavigate,
              std::function<void()> onClosed) override;
    void Close() override;

    // The page goes to `url`: false when the web view is closed; else whether the client took it
    // (an address not taken is loaded and recorded in `loaded`).
    bool Navigate(const std::string& url);
    // The player closes the web view.
    void PressClose();

    bool isOpen = false;
    std::string openedUrl;
    std::string userAgent;
    std::vector<std::string> loaded;
    int openCount = 0;

private:
    NavigationHandler onNavigate_;
    std::function<void()> onClosed_;
};

}  // namespace KOrva::KorvaPlatform
