#pragma once
// What the worker reads of the user light page while it runs task 11: the
// set the list has selected. Written on the thread that runs the page's
// logic, read by the worker.
#include <atomic>

class UserLightState {
public:
    static constexpr int kNoSet = 0;

    // The selected set's id; kNoSet when no item is selected.
    int SelectedSet() const { return m_selectedSet.load(); }
    void SetSelectedSet(int id) { m_selectedSet.store(id > 0 ? id : kNoSet); }

private:
    std::atomic<int> m_selectedSet{kNoSet};
};
