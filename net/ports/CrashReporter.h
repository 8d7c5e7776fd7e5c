#pragma once
// The crash reporter's metadata. Only addresses, versions and the account's public id and name go
// there, never tokens. This build has no crash-report SDK: the shipping client keeps the metadata
// in memory (app/boot).
#include <string>

namespace Ovani::Api::System {

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void SetMetadata(const std::string& key, const std::string& value) = 0;
};

}  // namespace Ovani::Api::System
