/*
 * Exposes the macro page's record list control as a MacroEventList. Every method first checks the
 * attached control. Without one, it does nothing and answers 0, an empty list, -1 or false.
 */
#include "app/pages/record_list_events.h"

#include "oxa/keyboard/record_list.h"

using OXA::CRecordList;
using OXA::RecordItem;

int RecordListEvents::Count() const { return m_list ? m_list->GetItemCount() : 0; }

std::vector<MacroListEvent> RecordListEvents::Events() const
{
    std::vector<MacroListEvent> out;
    if (!m_list) return out;
    // Each item's text, type, value and delay are copied, in list order.
    for (const RecordItem* item : m_list->GetRecordItems())
        out.push_back({item->text, item->type, item->value, item->delay});
    return out;
}

void RecordListEvents::Append(const MacroListEvent& e)
{
    if (m_list) m_list->AddString(e.text, e.type, e.value, e.delay);
}

void RecordListEvents::Insert(int index, const MacroListEvent& e)
{
    if (!m_list) return;
    // Any index at or past the end appends: with three items, index 5 lands at position 3.
    if (index >= m_list->GetItemCount())
        m_list->AddString(e.text, e.type, e.value, e.delay);
    else
        m_list->InsertString(index, e.text, e.type, e.value, e.delay);
}

// Returns false both when no list is attached and when the control's update fails.
bool RecordListEvents::SetLastDelay(int delay) { return m_list && m_list->UpdateDelayTime(delay); }

void RecordListEvents::SetDelay(int index, int delay)
{
    if (m_list) m_list->SetItemDelay(index, delay);
}

void RecordListEvents::Swap(int a, int b)
{
    if (!m_list) return;
    m_list->SwapItem(a, b);
    // Swap is the only edit here that also refreshes the control.
    m_list->UpdateControl(1, 0);
}

void RecordListEvents::Remove(int index)
{
    if (m_list) m_list->DeleteItem(index);
}

void RecordListEvents::Clear()
{
    if (m_list) m_list->DeleteAllItems();
}

int RecordListEvents::Selected() const { return m_list ? m_list->GetCurSel() : -1; }

void RecordListEvents::Select(int index)
{
    if (m_list) m_list->SetCurSel(index);
}
