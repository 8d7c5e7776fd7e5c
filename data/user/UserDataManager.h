#pragma once
#include "data/user/UserDataSerializedObject.h"
#include "framework/Singleton.h"

namespace Ovani::Utility {

class UserDataManager : public Framework::Singleton<UserDataManager> {
public:
    UserDataSerializedObject& SavedData() { return saved_; }

private:
    UserDataSerializedObject saved_;
};

}  // namespace Ovani::Utility
