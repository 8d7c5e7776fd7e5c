#pragma once
// The sequence library's fixed-capacity double-ended ring (the run queues of the flow systems).
// It is the framework's ring under the sequence library's name: one implementation, so both
// behave alike in every corner (overflow, circulating access, walks during removal).
#include "framework/collection/RingArray.h"

namespace KORVA::Sequence::Collections {

template <class T>
using RingArray = Framework::Collection::RingArray<T>;

}  // namespace KORVA::Sequence::Collections
