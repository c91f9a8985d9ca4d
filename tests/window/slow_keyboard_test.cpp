// A keyboard that answers seconds late never holds up the window: what the
// window asks of the link while the worker waits in an exchange comes back
// at once.
#include <QElapsedTimer>

#include "app/pages/light_page.h"
#include "app/pages/page_tasks.h"
#include "app/window/main_window_ids.h"
#include "app/window/page_table.h"
#include "oxa/controls/list_box.h"
#include "tests/window/window_test_support.h"

using namespace wintest;
using namespace OXA;

namespace {

class SlowKeyboard : public MainWindowFixture {
protected:
    void TearDown() override
    {
        if (m_side) Sim().SetFaults(SimKeyboard(), SimFaults{});
        MainWindowFixture::TearDown();
        m_tasks.reset();
    }
    std::unique_ptr<PageTasks> m_tasks;
};

TEST_F(SlowKeyboard, TheFirmwareCheckDoesNotWaitForAnExchange)
{
    StartSide(u"101:0"_qs);
    // Up to date: the check shows no prompt.
    Sim().SetRelease(SimKeyboard(), 0x0200);
    LightPage* light = nullptr;
    auto page = std::make_unique<LightPage>([this](int task) { m_queue.Push(task); },
                                            [this](std::function<void()> work) {
                                                if (m_window) m_window->PostToUi(std::move(work));
                                            });
    light = page.get();
    m_tasks = std::make_unique<PageTasks>(*m_side, *light);
    OpenWindow(m_tasks.get(), [&page](KeyboardDlg& window) { window.AddPage(std::move(page)); });
    ASSERT_TRUE(WaitForView(true));
    // The light page keeps the worker reading the keyboard's colours.
    m_window->SelectTab(Pages::PositionOf(Pages::kLight));
    ASSERT_TRUE(WaitFor([&] { return dynamic_cast<MListBox*>(m_window->FindControl(81))->GetItemCount() == 20; }));

    SimFaults late;
    late.lateAnswerMs = 3000;
    Sim().SetFaults(SimKeyboard(), late);
    QThread::msleep(400);  // the worker is inside a read-back by now
    QElapsedTimer timer;
    timer.start();
    m_window->OnTimer(MainMessage::kFirmwareTimer);
    EXPECT_LT(timer.elapsed(), 100);
}

TEST_F(SlowKeyboard, ARefusedEffectReachesTheKeyboardWithoutAnotherClick)
{
    StartSide(u"101:0"_qs);
    auto page = std::make_unique<LightPage>([this](int task) { m_queue.Push(task); },
                                            [this](std::function<void()> work) {
                                                if (m_window) m_window->PostToUi(std::move(work));
                                            });
    LightPage* light = page.get();
    m_tasks = std::make_unique<PageTasks>(*m_side, *light);
    OpenWindow(m_tasks.get(), [&page](KeyboardDlg& window) { window.AddPage(std::move(page)); });
    ASSERT_TRUE(WaitForView(true));
    m_window->SelectTab(Pages::PositionOf(Pages::kLight));
    auto* list = dynamic_cast<MListBox*>(m_window->FindControl(81));
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == 20; }));
    ASSERT_TRUE(WaitFor([&] { return m_queue.Size() == 0; }));
    QThread::msleep(200);
    Sim().ClearErrors(SimKeyboard());

    // The keyboard refuses the next two reports it is sent.
    SimFaults busy;
    busy.busy = 2;
    Sim().SetFaults(SimKeyboard(), busy);
    const int ripple = 4;  // the fourth effect
    const CRect r = list->GetItemRect(3);
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_TRUE(WaitFor([&] { return light->SelectedEffect() == ripple; }));
    EXPECT_TRUE(WaitFor([&] { return Sim().Memory(SimKeyboard()).light.mode == ripple; }, 10000));
    EXPECT_EQ(Sim().ErrorCount(SimKeyboard()), 0) << (Sim().Errors(SimKeyboard()).empty() ? std::string()
                                                                                           : Sim().Errors(SimKeyboard())[0]);
}

TEST_F(SlowKeyboard, ClosingDuringASlowTransferEndsWithinASecond)
{
    StartSide(u"101:0"_qs);
    auto page = std::make_unique<LightPage>([this](int task) { m_queue.Push(task); },
                                            [this](std::function<void()> work) {
                                                if (m_window) m_window->PostToUi(std::move(work));
                                            });
    m_tasks = std::make_unique<PageTasks>(*m_side, *page);
    OpenWindow(m_tasks.get(), [&page](KeyboardDlg& window) { window.AddPage(std::move(page)); });
    ASSERT_TRUE(WaitForView(true));
    m_window->SelectTab(Pages::PositionOf(Pages::kLight));
    ASSERT_TRUE(WaitFor([&] { return dynamic_cast<MListBox*>(m_window->FindControl(81))->GetItemCount() == 20; }));
    // Every report takes 400 ms: the colour read-back runs for seconds.
    SimFaults slow;
    slow.reportLatencyMs = 400;
    Sim().SetFaults(SimKeyboard(), slow);
    QThread::msleep(500);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(m_window->DestroyMainWindow());  // the worker stopped
    EXPECT_LT(timer.elapsed(), 1000);
}

}  // namespace
