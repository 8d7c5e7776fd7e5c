#pragma once
// Blits as records: what was drawn into what, through which material and pass. A null
// destination is the screen; a null source is a blit without a source texture. A world keeps
// no record until asked (Record): nothing but a check reads one, and a battle's record would
// grow all battle and hold every texture it ever drew.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

struct BlitRecord {
    std::shared_ptr<Texture> source;
    std::shared_ptr<Texture> destination;
    std::shared_ptr<Material> material;
    int pass = -1;  // -1: all passes
};

class GraphicsLog {
public:
    std::vector<BlitRecord> blits;
    void Clear() { blits.clear(); }
    // From now on each blit is kept in `blits`; before, none was.
    void Record() { recording_ = true; }
    bool recording() const { return recording_; }

private:
    bool recording_ = false;
};

struct Graphics {
    static GraphicsLog& log();
    static void Blit(std::shared_ptr<Texture> source, std::shared_ptr<Texture> destination);
    static void Blit(std::shared_ptr<Texture> source, std::shared_ptr<Texture> destination,
                     std::shared_ptr<Material> material, int pass = -1);
};

}  // namespace Engine
