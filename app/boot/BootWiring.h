#pragma once
// What the client wires before its root scene loads: the readers of the app's data assets, the
// content road of the asset package and
// the sound installers over the world's HTTP client, the game API's address and certificate
// trust, the server time into the game clock (and back into the request headers), the stamina
// recount once a second, and the pipeline's reboot into the reboot scene.
#include <memory>
#include <string>

namespace Engine {
class ContentTransport;
class World;
}  // namespace Engine

namespace Ovani::Boot {

struct WiringOptions {
    std::string apiBaseUrl;       // e.g. "https://api.example/api"
    std::string trustedCaFile;    // PEM of an extra CA (a test CA); empty for the system's only
};

struct Wiring {
    std::shared_ptr<Engine::ContentTransport> contentTransport;  // also for the sound installers
};

Wiring WireServices(Engine::World& world, const WiringOptions& options);

}  // namespace Ovani::Boot
