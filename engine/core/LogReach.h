#pragma once
// Whether a log line at a level would reach anything (the filter lets it through, or a mirror
// takes it): a caller whose line costs a text built on the heap asks first, so that a line the
// log drops is never built.
#include "engine/core/Debug.h"

namespace Engine {

bool LogReaches(LogType type);

}  // namespace Engine
