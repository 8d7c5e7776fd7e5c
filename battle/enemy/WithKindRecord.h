#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "battle/enemy/EnemyKindRecords.h"

namespace Ovani::Battle {

// A kind whose suspend line is its base's record with fields of its own. `Record` extends the
// record `Base` writes (the enemy's, or the count-down one where `Base` counts down) and names, in a
// static `kKindKey`, the member that marks a line of its kind. The kind names its own fields in
// FillKindRecord; the record read back from a line of its kind waits in kindRecord for the
// kind's SetInterruptedData, which the base's LoadInterruptedData calls once it has restored
// its own part.
template <class Base, class Record>
class WithKindRecord : public Base {
public:
    using Base::Base;
    std::optional<Record> kindRecord;

    void StackInterruptedData() override {
        auto base = MakeBaseRecord();
        static_assert(std::is_base_of_v<decltype(base), Record>, "a kind record extends its base's record");
        Record record;
        static_cast<decltype(base)&>(record) = std::move(base);
        FillKindRecord(record);
        StackKindRecord(*this, record);
    }
    void LoadInterruptedData(const std::string& originText) override {
        if (ReadKindRecord(originText, Record::kKindKey, *this, kindRecord) && !KeepsKindRecord(*kindRecord)) kindRecord.reset();
        Base::LoadInterruptedData(originText);
    }

protected:
    auto MakeBaseRecord() const {
        if constexpr (requires { &Base::MakeCountDownInterruptedData; }) {
            return Base::MakeCountDownInterruptedData();
        } else {
            return Base::MakeInterruptedData();
        }
    }
    virtual void FillKindRecord(Record& record) = 0;
    // Whether the kind keeps a record read from a line of its key (another kind's line may carry
    // the same member); it may also bring the record within its bounds here.
    virtual bool KeepsKindRecord(Record&) { return true; }
};

}  // namespace Ovani::Battle
