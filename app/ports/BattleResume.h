#pragma once
// The battle's suspend files and its resume flag, as the title offers an unfinished battle. The
// battle's flow provides them; without it there is never a battle to resume.
namespace Ovani {

class IBattleResume {
public:
    virtual ~IBattleResume() = default;
    virtual bool IsExistsAnyInterruptedData() const = 0;
    virtual void DeleteInterruptedData() = 0;
    // The director's class-wide resume flag: the next battle starts from the suspend files.
    virtual void SetStateResume(bool resume) = 0;
};

}  // namespace Ovani
