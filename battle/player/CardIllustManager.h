#pragma once
// The one renderer of animated card illustrations: every illustration it loads stays hidden
// under its root, and the one wanted now is drawn by its camera into one shared square render
// texture that screens show. Requests stack: the newest is drawn; when it is given back the next
// newest is drawn again. The target is cleared once per change of picture, and the camera runs
// only while a request is outstanding. One load per card id is in flight at a time; a load for a
// request that has been superseded is cancelled and destroys what it made.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "framework/SingletonComponent.h"

namespace Ovani::Battle {

// The extension the asset catalogue gives scene-object templates.
inline constexpr const char* kTemplateSuffix = ".prefab";

// The root component of an illustration template: its picture and the clip that animates it.
class CardIllustView : public Engine::Component {
public:
    Engine::Ref<Engine::Renderer> illustRenderer;
    Engine::Ref<Engine::Animation> illustAnimation;

    // Opaque overwrite, hidden, clip stopped.
    void Initialize();
    // Showing restarts the default clip unless the picture was already shown; hiding stops it.
    void SetVisible(bool isVisible);
};

// Beside the camera: clears the target once, after which the camera draws without clearing.
class CardIllustCameraComponent : public Engine::Component, public Engine::CameraCallbacks {
public:
    Engine::Ref<Engine::Camera> renderCamera;
    void Clear();
    void OnPostRender() override;
};

// One request; given back by the one who asked.
struct CardIllustQueue {
    uint32_t CardId = 0;
    std::shared_ptr<Engine::RenderTexture> RenderTexture;
};

class CardIllustManager : public Framework::SingletonComponent<CardIllustManager> {
public:
    static constexpr uint32_t kFallbackCardId = 27000101;
    static constexpr const char* kTemplateAddress = "Application/Object/CardIllustManager";

    Engine::Ref<Engine::Transform> illustRoot;
    Engine::Ref<Engine::Camera> renderCamera;
    Engine::Ref<CardIllustCameraComponent> cameraComponent;

    static std::string IllustAddress(uint32_t cardId);
    // Makes the manager from its template when there is none.
    static Engine::Task<void> Init();

    std::shared_ptr<CardIllustQueue> GetCardIllust(uint32_t cardId);
    void ReturnCardIllust(const std::shared_ptr<CardIllustQueue>& queue);
    // Preloads, hidden, the ids neither loaded nor on their way.
    Engine::Task<void> LoadCards(std::vector<uint32_t> cardIds);
    void UnLoadAllCardIllust();

    const std::shared_ptr<Engine::RenderTexture>& renderTexture() const { return renderTexture_; }
    const std::vector<std::shared_ptr<CardIllustQueue>>& queues() const { return queues_; }
    const std::vector<uint32_t>& loadCardIds() const { return loadCardIds_; }
    CardIllustView* FindView(uint32_t cardId) const;
    bool IsLoading(uint32_t cardId) const { return inFlight_.count(cardId) != 0; }
    size_t LoadingCount() const { return inFlight_.size(); }

    void Awake() override;
    void OnDestroy() override;

private:
    struct Load {
        uint64_t serial = 0;
        std::shared_ptr<Engine::CancellationTokenSource> cancel;  // drawn loads only
    };
    Engine::Task<void> LoadCardIllust(uint32_t cardId, uint64_t serial, Engine::CancellationToken token);
    uint64_t StartLoad(uint32_t cardId, bool cancellable);
    // Hides the drawn card's picture, or cancels its drawn load.
    void Withdraw(uint32_t cardId);
    void Draw(uint32_t cardId);
    void SetCamera(bool on);

    std::shared_ptr<Engine::RenderTexture> renderTexture_;
    std::vector<Engine::Ref<CardIllustView>> loadViews_;
    std::vector<uint32_t> loadCardIds_;
    std::vector<std::shared_ptr<CardIllustQueue>> queues_;  // newest first
    std::map<uint32_t, Load> inFlight_;
    uint64_t nextSerial_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace Ovani::Battle
