#pragma once
// Storage kept on a thread for calls that may nest: the first link serves the outer call, and a
// call made while it is held (a creation that starts another, as a parent makes its children in
// its own set-up) takes the next free link, made at the first such call and kept from then on.
// So nested calls reuse their storage as the outer one does, however deep they go.
#include <memory>

namespace Engine {

// The first link of `first`'s chain not in use; links are made as a call needs one more.
// A link is a struct with `bool inUse` and `std::unique_ptr<Link> inner`.
template <class Link>
Link& FreeLink(Link& first) {
    Link* link = &first;
    while (link->inUse) {
        if (!link->inner) link->inner = std::make_unique<Link>();
        link = link->inner.get();
    }
    return *link;
}

// Holds one link of a chain for a call's length.
template <class Link>
class LinkLease {
public:
    explicit LinkLease(Link& first) : link_(FreeLink(first)) { link_.inUse = true; }
    ~LinkLease() { link_.inUse = false; }
    LinkLease(const LinkLease&) = delete;
    LinkLease& operator=(const LinkLease&) = delete;

    Link& link() { return link_; }

private:
    Link& link_;
};

}  // namespace Engine
