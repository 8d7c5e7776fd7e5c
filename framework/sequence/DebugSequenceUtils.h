#pragma once
// Hooks for a sequence viewer. The client ships without one: they do nothing.
#include <string_view>

#include "framework/sequence/Sequence.h"

namespace KORVA::Sequence {

struct DebugSequenceUtils {
    static void SetRunningRootSequenceToViewer(ISequenceSystem*, std::string_view /*name*/) {}
    static void RunSequenceToViewer(ISequenceRunner*, ISequence*, ISequenceSystem* /*parent*/,
                                    std::string_view /*name*/, std::string_view /*trace*/) {}
    static void EntrySequenceToViewer(ISequenceRunner*) {}
    static void ExitSequenceToViewer(ISequenceRunner*) {}
    template <class T>
    static void ViewObjectRecursively(std::string_view /*label*/, const T& /*value*/) {}
};

}  // namespace KORVA::Sequence
