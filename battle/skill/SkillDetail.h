#pragma once
// A skill's name and description as a pair.
#include <string>
#include <utility>

namespace Ovani {

class SkillDetail {
public:
    SkillDetail(std::string name, std::string description) : name_(std::move(name)), description_(std::move(description)) {}
    const std::string& Name() const { return name_; }
    const std::string& Description() const { return description_; }

private:
    std::string name_;
    std::string description_;
};

}  // namespace Ovani
