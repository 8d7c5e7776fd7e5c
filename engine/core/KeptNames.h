#pragma once
// Names kept once for the process: the clips, copies and pool keys that every pooled body of
// every wave names alike read one kept string instead of each making its own. A kept name is
// never changed or freed, so a reference to it stays good for the process's life. Only names
// drawn from a bounded set (a template's, an asset's key) belong here: each new one stays.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine::KeptNames {

// The kept string equal to `name`, made the first time any thread asks for it.
const std::string& Get(std::string_view name);
// The kept string of the parts joined in order, looked up without joining them on the heap.
const std::string& Joined(std::initializer_list<std::string_view> parts);

}  // namespace Engine::KeptNames
