/*
 * Defines the event-list adapter; the control is supplied later through Attach. Until a non-null
 * control is attached, every operation is a no-op.
 */
#pragma once
// The macro logic's event list over the page's record list control.
#include "features/macros/macro_event_list.h"

namespace OXA {
class CRecordList;
}

class RecordListEvents final : public MacroEventList {
public:
    void Attach(OXA::CRecordList* list) { m_list = list; }

    int Count() const override;
    std::vector<MacroListEvent> Events() const override;
    void Append(const MacroListEvent& event) override;
    void Insert(int index, const MacroListEvent& event) override;
    bool SetLastDelay(int delay) override;
    void SetDelay(int index, int delay) override;
    void Swap(int a, int b) override;
    void Remove(int index) override;
    void Clear() override;
    int Selected() const override;
    void Select(int index) override;

private:
    OXA::CRecordList* m_list = nullptr;
};
