#pragma once
// A Guid's "D" text written into a string the caller keeps: an object that takes a new Guid each
// time it is handed out again reuses its text's storage instead of making a new string.
#include <string>

#include "engine/core/Guid.h"

namespace Engine {

// `out` becomes guid.ToString() ("D": 8-4-4-4-12, lower case); its storage is reused when it
// holds 36 characters already.
void AssignGuidText(const Guid& guid, std::string& out);

}  // namespace Engine
