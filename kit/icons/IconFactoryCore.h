#pragma once
// The scheme every icon factory follows (card, item, charm, deck): one pool of base icons and
// one per part kind; the base template loaded at the start, each part template the first time an
// icon needs that kind (one load however many icons wait); pictures loaded once per id and
// cached until emptied; icons handed out at once and completed, from a waiting list, when their
// templates and picture arrive. A kind states only its family: the part kinds with their slots
// and template addresses, and where its pictures are.
//
// Lifetime: Start makes the pools and loads the base template; Stop releases every handle (loads
// still running are dropped and never touch anything), destroys what is parked and forgets the
// waiting list. Icons a screen still holds are left to it. Loads find the factory gone through a
// weak reference, so a load that ends after Stop changes nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/common/ObjectCacheQueue.h"
#include "assets/assetsystem/Handle.h"
#include "engine/loop/Task.h"
#include "kit/icons/PartedIconView.h"

namespace Ovani {

struct IconFamily {
    static constexpr int kNoSlot = -1;
    // Names the factory in its log lines ("CardIconFactory").
    std::string name;
    // The inactive root the pools park under, kept across scene loads.
    std::string cacheRootName;
    // Catalogue address of the base icon's template (slot 0).
    std::string baseAddress;
    // Per part bit: its template slot (1 and up; kNoSlot where the family has no such kind) and
    // the catalogue address of its template.
    std::array<int, PartedIconView::kPartBits> slotOfBit{};
    std::array<std::string, PartedIconView::kPartBits> partAddress{};
    int slotCount = 1;
};

// A family as its tables describe it: `Util` gives the slot of each of the first `partBits` part
// bits (the base slot for a bit that names no kind) and each slot's template address; the cache
// root is named after the factory.
template <class Util, class SlotId>
IconFamily IconFamilyOf(const std::string& name, int partBits) {
    IconFamily f;
    f.name = name;
    f.cacheRootName = name + "Cache";
    f.baseAddress = std::string(Util::PartsLoadPath(SlotId::IconBase));
    f.slotCount = static_cast<int>(SlotId::Count);
    f.slotOfBit.fill(IconFamily::kNoSlot);
    for (int bit = 0; bit < partBits; ++bit) {
        const SlotId slot = Util::SlotOfBit(bit);
        if (slot == SlotId::IconBase) continue;
        f.slotOfBit[static_cast<size_t>(bit)] = static_cast<int>(slot);
        f.partAddress[static_cast<size_t>(bit)] = std::string(Util::PartsLoadPath(slot));
    }
    return f;
}

class IconFactoryCore {
public:
    // The size that leaves an icon at its template's size (deck icons have no size per usage).
    static constexpr float kTemplateSize = 0.0f;

    explicit IconFactoryCore(IconFamily family);
    virtual ~IconFactoryCore();
    IconFactoryCore(const IconFactoryCore&) = delete;
    IconFactoryCore& operator=(const IconFactoryCore&) = delete;

    const IconFamily& family() const { return family_; }
    // Started and its base template in: icons can be handed out.
    bool IsReady() const;
    int capacity() const;

    // Pools of `capacity` each and the base template. False, with the address at error level,
    // when the base template does not load; the factory is then stopped again.
    Engine::Task<bool> Start(int capacity);
    virtual void Stop();

    // A base icon (parked or new) with the mask set, sized (unless kTemplateSize), its parts requested and, when
    // `pictureId` is given, its picture set or requested. None, with a log line, when not ready.
    PartedIconView* Get(uint32_t mask, float size, const int64_t* pictureId);
    // Re-targets a handed-out icon: parts the new mask does not hold go back to their pools,
    // the others stay; the picture is cleared and set again from the cache or on arrival.
    void Retarget(PartedIconView& icon, uint32_t mask, float size, const int64_t* pictureId);
    // Takes a handed-out icon back: parts reset into their pools, the icon reset and parked. An
    // icon this factory does not have out (returned twice, or never handed out) is ignored with
    // a log line, so no icon sits twice in a pool. False when ignored.
    bool Return(PartedIconView& icon);
    bool IsHandedOut(const PartedIconView& icon) const;

    // The cached picture of an id (none when not cached or cached empty), and whether cached.
    std::shared_ptr<Engine::Sprite> CachedPicture(int64_t id) const;
    bool IsPictureCached(int64_t id) const;
    bool IsPictureLoading(int64_t id) const;
    // Empties the picture cache and releases its pictures; loads in flight fill it again.
    void UnloadPictures();
    // Loads the pictures of the ids (each once, without ids cached or in flight) and completes
    // when every listed id is cached or the factory stops.
    Engine::Task<void> LoadPictures(std::vector<int64_t> ids);

    // What tests and the benchmark look at.
    size_t waitingCount() const;
    int parkedCount(int slot) const;
    uint32_t loadingTemplateFlag() const;
    uint32_t loadedTemplateFlag() const;
    size_t cachedPictureCount() const;
    int templateLoadsStarted() const { return templateLoadsStarted_; }
    int pictureLoadsStarted() const { return pictureLoadsStarted_; }

protected:
    // The catalogue address of an id's picture, and the one used when the catalogue lacks it.
    virtual std::string PictureAddress(int64_t id) const = 0;
    virtual std::string FallbackPictureAddress(int64_t id) const = 0;

private:
    struct State;
    void RequestParts(State& s, PartedIconView& icon);
    void RequestPicture(State& s, PartedIconView& icon, int64_t id);
    void SetPart(State& s, PartedIconView& icon, int bit);
    void RemovePart(State& s, PartedIconView& icon, int bit);
    void LoadTemplate(State& s, int bit);
    void LoadPicture(State& s, int64_t id);
    void OnTemplateArrived(State& s, int bit);
    void OnTemplateFailed(State& s, int bit);
    void OnPictureArrived(State& s, int64_t id);
    void Wait(State& s, PartedIconView& icon);
    void Unwait(State& s, PartedIconView& icon);
    void DropComplete(State& s);
    Engine::Component* Build(State& s, int slot);

    IconFamily family_;
    std::shared_ptr<State> state_;
    int templateLoadsStarted_ = 0;
    int pictureLoadsStarted_ = 0;
};

}  // namespace Ovani
