#pragma once
// What the client wires before its root scene loads: the readers of the app's data assets, the
// content road of the asset package and the sound installers over the world's HTTP client, the
// game API's address, the certificate trust of the API and of the room's real-time sockets, the
// stamina recount once a second, and the ports the app provides to the layers below it: the
// pipeline's connection dialogs (the system dialogs), reboot (into the reboot scene), server
// clock (also the user data's clock) and notify refetches (the request catalogue), the entry
// point's content addresses (to the start-up download), the time reply's server time (into the
// game clock), the user data's master rows (the master-data manager), its stamina-full time (to
// the local notification) and the room connection (which the scene changes and the reboot drive).
#include <memory>
#include <string>

namespace Engine {
class ContentTransport;
class World;
}  // namespace Engine

namespace Ovani::Boot {

struct WiringOptions {
    std::string apiBaseUrl;       // e.g. "https://api.example/api"
    std::string trustedCaFile;    // PEM of an extra CA (a test CA), for HTTPS and wss://; empty
                                  // for the system's only
};

struct Wiring {
    std::shared_ptr<Engine::ContentTransport> contentTransport;  // also for the sound installers
};

Wiring WireServices(Engine::World& world, const WiringOptions& options);

}  // namespace Ovani::Boot
