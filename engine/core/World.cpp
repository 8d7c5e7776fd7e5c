/*
 * Keeps at most one instance of each service per world, found through a slot number shared by all
 * worlds. Each slot is an atomic pointer in a chunk made on first use, while services_ holds the
 * owning pointers in the order they were added; writers_ guards changes to both, and each change
 * draws a new stamp. Create fills an empty slot through a factory, Install replaces its service,
 * and Destroy and Uninstall empty it. A separate list under its own lock counts requests that
 * found no service.
 */
#include "engine/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace Engine {
namespace {
std::atomic<size_t> g_nextSlot{0};
// Stamps are drawn from one count for every world, so no two worlds (nor one world at two
// moments) ever show the same stamp.
std::atomic<uint64_t> g_nextStamp{1};
}  // namespace

constinit thread_local World* World::current_ = nullptr;

// Relaxed order is enough: callers need distinct numbers, not ordering with other memory.
size_t detail::NextServiceSlot() { return g_nextSlot.fetch_add(1, std::memory_order_relaxed); }

World::World() : stamp_(g_nextStamp.fetch_add(1, std::memory_order_relaxed)) {}

void World::Restamp() noexcept {
    stamp_.store(g_nextStamp.fetch_add(1, std::memory_order_relaxed), std::memory_order_release);
}

World::~World() {
    Scope scope(*this);  // services may look up their world while they are torn down
    // The marked first, then newest first; one made by a dying service's destructor is taken in
    // the same sweep.
    for (;;) {
        Entry last{};
        {
            std::lock_guard lock(writers_);
            if (services_.empty()) break;
            const size_t next = NextToEnd();
            last = std::move(services_[next]);
            services_.erase(services_.begin() + static_cast<std::ptrdiff_t>(next));
            // The slot is emptied before the service is torn down, so a lookup from its destructor
            // finds null instead of a half-destroyed object.
            SlotFor(last.slot).store(nullptr, std::memory_order_release);
            Restamp();
        }
        last.ptr.reset();
    }
    // Chunks go last because the destructors run above may still read or fill slots.
    for (auto& chunk : chunks_) delete chunk.load(std::memory_order_relaxed);
}

// A slot has at most one mark, so marking it again changes its stage. Lower stages end earlier.
void World::MarkEndFirst(size_t slot, int stage) {
    std::lock_guard lock(writers_);
    for (EndMark& mark : endFirst_) {
        if (mark.slot == slot) {
            mark.stage = stage;
            return;
        }
    }
    endFirst_.push_back(EndMark{slot, stage});
}

// Needs a non-empty services_, or the index would wrap. With slots 3, 5, 7 added in that order and
// marks 3 at stage 2 and 5 at stage 1, the order of ending is 5, 3, 7.
size_t World::NextToEnd() const {
    size_t next = services_.size() - 1;
    if (endFirst_.empty()) return next;
    int best = 0;
    bool marked = false;
    for (size_t i = services_.size(); i-- > 0;) {
        for (const EndMark& mark : endFirst_) {
            // The strict comparison lets the newest service win among equal stages, since the scan
            // starts at the newest.
            if (mark.slot == services_[i].slot && (!marked || mark.stage < best)) {
                next = i;
                best = mark.stage;
                marked = true;
            }
        }
    }
    return next;
}

std::atomic<void*>& World::SlotFor(size_t slot) {
    const size_t index = slot >> kChunkBits;
    if (index >= kMaxChunks) throw std::length_error("Engine::World: too many service types");
    Chunk* chunk = chunks_[index].load(std::memory_order_acquire);
    if (!chunk) {
        chunk = new Chunk();
        chunks_[index].store(chunk, std::memory_order_release);  // under writers_: no other writer
    }
    return chunk->slots[slot & (kChunkSize - 1)];
}

// The factory runs with writers_ held, so another thread asking for the same slot waits and then
// finds it filled.
void* World::Create(size_t slot, Factory make) {
    std::lock_guard lock(writers_);
    std::atomic<void*>& cell = SlotFor(slot);
    if (void* raced = cell.load(std::memory_order_acquire)) return raced;
    std::shared_ptr<void> made = make(*this);
    // A constructor may itself have created other services (or, wrongly, this one).
    if (void* raced = cell.load(std::memory_order_acquire)) return raced;
    void* raw = made.get();
    services_.push_back(Entry{slot, std::move(made)});
    // Published only once services_ owns it, so a failed push_back leaves no dangling pointer in
    // the slot.
    cell.store(raw, std::memory_order_release);
    Restamp();
    return raw;
}

// The caller must hold writers_, and should let the returned pointer go only after unlocking, so
// that the service's destructor does not run under the lock.
std::shared_ptr<void> World::Detach(size_t slot) {
    SlotFor(slot).store(nullptr, std::memory_order_release);
    Restamp();
    for (auto it = services_.begin(); it != services_.end(); ++it) {
        if (it->slot == slot) {
            std::shared_ptr<void> detached = std::move(it->ptr);
            services_.erase(it);
            return detached;
        }
    }
    return nullptr;
}

void World::Destroy(size_t slot) {
    std::shared_ptr<void> doomed;
    {
        std::lock_guard lock(writers_);
        if (!Load(slot)) return;
        doomed = Detach(slot);
    }
    doomed.reset();
}

void World::Install(size_t slot, std::shared_ptr<void> impl) {
    std::shared_ptr<void> doomed;
    {
        std::lock_guard lock(writers_);
        doomed = Detach(slot);
        void* raw = impl.get();
        if (impl) services_.push_back(Entry{slot, std::move(impl)});
        SlotFor(slot).store(raw, std::memory_order_release);
        // Detach already drew a stamp while the slot was null; this second one marks the arrival
        // of the new service. A null impl just leaves the slot empty.
        Restamp();
    }
    doomed.reset();
}

void World::Uninstall(size_t slot, const void* expected) {
    if (expected == nullptr || Load(slot) != expected) return;
    std::shared_ptr<void> doomed;
    {
        std::lock_guard lock(writers_);
        // Checked again under the lock, because another thread may have installed a replacement
        // since the first test; that one must stay.
        if (Load(slot) != expected) return;
        doomed = Detach(slot);
    }
    doomed.reset();
}

void World::NoteMissing(size_t slot, const std::type_info& type) const {
    std::lock_guard lock(missesMutex_);
    for (Miss& miss : misses_) {
        if (miss.slot == slot) {
            ++miss.asked;
            return;
        }
    }
    misses_.push_back(Miss{slot, &type, 1});
}

namespace {
std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    // The demangler's buffer comes from malloc; it is null on failure, which free accepts.
    std::free(readable);
    return name;
}
}  // namespace

std::vector<World::MissingPort> World::MissingPorts() const {
    std::vector<MissingPort> ports;
    {
        std::lock_guard lock(missesMutex_);
        for (const Miss& miss : misses_) ports.push_back(MissingPort{Demangled(*miss.type), miss.asked});
    }
    std::sort(ports.begin(), ports.end(), [](const MissingPort& a, const MissingPort& b) { return a.name < b.name; });
    return ports;
}

void World::ThrowNoCurrent() { throw std::logic_error("no Engine::World is current on this thread"); }

// Scopes nest by remembering the previous world, so they must end in reverse order on the thread
// that made them.
World::Scope::Scope(World& world) : previous_(current_) { current_ = &world; }
World::Scope::~Scope() { current_ = previous_; }

}  // namespace Engine
