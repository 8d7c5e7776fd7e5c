#pragma once
// Counts of a multicast callback; an absent one is a null pointer.
#include "engine/core/Event.h"

struct MulticastDelegateExtensions {
    template <class Sig>
    static int GetCount(const Engine::Event<Sig>* callback) {
        return callback ? static_cast<int>(callback->size()) : 0;
    }
    template <class Sig>
    static bool IsNullOrEmpty(const Engine::Event<Sig>* callback) {
        return !callback || callback->empty();
    }
};
