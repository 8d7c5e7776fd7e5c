#pragma once
// The five-field item rows (one item paid or received, grouped into sets by ItemSetId) share
// their shape, not their tables.
#include "data/master/MasterEnums.h"
#include "serialization/Packable.h"

#define OVANI_MASTER_ITEM_SET(Type)                                                                 \
    struct Type : Framework::IPackable, Framework::IUnpackable<Type> {                              \
        OVANI_PACKABLE(Type,                                                                        \
            (1, uint32_t, Id), (2, uint32_t, ItemSetId), (3, ::Ovani::Master::ItemCategory, ItemCategory), \
            (4, uint32_t, ItemId), (5, uint64_t, Count))                                            \
    };
