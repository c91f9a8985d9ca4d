// A keyboard that answers seconds late never holds up the window: what the
// window asks of the link while the worker waits in an exchange comes back
// at once.
#include <QElapsedTimer>

#include "app/pages/light_page.h"
#include "app/pages/page_tasks.h"
#include "app/window/main_window_ids.h"
#include "app/window/page_table.h"
#include "oxa/controls/list_box.h"
#include "tests/window/light_page_fixture.h"

using namespace wintest;
using namespace OXA;

namespace {

class SlowKeyboard : public LightPageFixture {
protected:
    void TearDown() override
    {
        if (m_side) Sim().SetFaults(SimKeyboard(), SimFaults{});
        LightPageFixture::TearDown();
    }
    void SetFaults(void (*set)(SimFaults&))
    {
        SimFaults f;
        set(f);
        Sim().SetFaults(SimKeyboard(), f);
    }
};

TEST_F(SlowKeyboard, TheFirmwareCheckDoesNotWaitForAnExchange)
{
    // Up to date: the check shows no prompt. The light page keeps the
    // worker reading the keyboard's colours.
    OpenWithLightPage(u"101:0"_qs, [this] { Sim().SetRelease(SimKeyboard(), 0x0200); });
    SetFaults([](SimFaults& f) { f.lateAnswerMs = 3000; });
    QThread::msleep(400);  // the worker is inside a read-back by now
    QElapsedTimer timer;
    timer.start();
    m_window->OnTimer(MainMessage::kFirmwareTimer);
    EXPECT_LT(timer.elapsed(), 100);
}

TEST_F(SlowKeyboard, ARefusedEffectReachesTheKeyboardWithoutAnotherClick)
{
    OpenWithLightPage(u"101:0"_qs);
    ASSERT_TRUE(WaitFor([&] { return m_queue.Size() == 0; }));
    QThread::msleep(200);
    Sim().ClearErrors(SimKeyboard());

    // The keyboard refuses the next two reports it is sent.
    SetFaults([](SimFaults& f) { f.busy = 2; });
    const int ripple = 4;  // the fourth effect
    ClickEffect(3);
    ASSERT_TRUE(WaitFor([&] { return m_page->SelectedEffect() == ripple; }));
    EXPECT_TRUE(WaitFor([&] { return Sim().Memory(SimKeyboard()).light.mode == ripple; }, 10000));
    EXPECT_EQ(Sim().ErrorCount(SimKeyboard()), 0) << (Sim().Errors(SimKeyboard()).empty() ? std::string()
                                                                                           : Sim().Errors(SimKeyboard())[0]);
}

TEST_F(SlowKeyboard, ClosingDuringASlowTransferEndsWithinASecond)
{
    OpenWithLightPage(u"101:0"_qs);
    // Every report takes 400 ms: the colour read-back runs for seconds.
    SetFaults([](SimFaults& f) { f.reportLatencyMs = 400; });
    QThread::msleep(500);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(m_window->DestroyMainWindow());  // the worker stopped
    EXPECT_LT(timer.elapsed(), 1000);
}

}  // namespace
