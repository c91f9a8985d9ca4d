#pragma once
// The real window with the light page on the simulated keyboard, shown and
// loaded: the fixture of the tests that click the light page or watch what
// its worker tasks do to the keyboard.
#include <functional>
#include <memory>

#include "app/pages/light_page.h"
#include "app/pages/page_tasks.h"
#include "app/window/page_table.h"
#include "oxa/controls/list_box.h"
#include "tests/window/window_test_support.h"

namespace wintest {

class LightPageFixture : public MainWindowFixture {
protected:
    // The window on MODEL:MODES with the light page shown, its effects
    // listed; `prepare` runs on the simulator before the window opens.
    void OpenWithLightPage(const QString& simulate, const std::function<void()>& prepare = {})
    {
        StartSide(simulate);
        if (prepare) prepare();
        auto page = std::make_unique<LightPage>([this](int task) { m_queue.Push(task); },
                                                [this](std::function<void()> work) {
                                                    if (m_window) m_window->PostToUi(std::move(work));
                                                });
        m_page = page.get();
        m_tasks = std::make_unique<PageTasks>(*m_side, *m_page);
        OpenWindow(m_tasks.get(), [&page](KeyboardDlg& window) { window.AddPage(std::move(page)); });
        ASSERT_TRUE(WaitForView(true));
        m_window->SelectTab(Pages::PositionOf(Pages::kLight));
        ASSERT_TRUE(WaitFor([&] { return List()->GetItemCount() == 20; }));
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();  // the worker stops before the tasks go
        m_tasks.reset();
    }

    OXA::MListBox* List() { return dynamic_cast<OXA::MListBox*>(m_window->FindControl(81)); }
    void ClickControl(unsigned id)
    {
        const OXA::CRect r = m_window->FindControl(id)->GetRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickEffect(int row)
    {
        const OXA::CRect r = List()->GetItemRect(row);
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    LightPage* m_page = nullptr;
    std::unique_ptr<PageTasks> m_tasks;
};

}  // namespace wintest
