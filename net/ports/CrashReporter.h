#pragma once
// The crash reporter's metadata. Only addresses, versions and the account's public id and name go
// there, never tokens. Nothing in this build provides a crash reporter: the metadata is dropped.
#include <string>

namespace Ovani::Api::System {

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void SetMetadata(const std::string& key, const std::string& value) = 0;
};

}  // namespace Ovani::Api::System
