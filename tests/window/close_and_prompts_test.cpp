// The close paths with the close choice dialog and "exit_mode", the
// program's message box, and the firmware prompt that starts the updater.
#include <QFileInfo>
#include <QKeyEvent>
#include <QSettings>

#include "app/window/main_window_ids.h"
#include "app/window/close_window_tip_dlg.h"
#include "app/window/ui_message_box.h"
#include "oxa/controls/text.h"
#include "tests/window/window_test_support.h"

using namespace wintest;
using namespace OXA;

namespace {

class CloseTest : public MainWindowFixture {
protected:
    QString StoredExitMode() const
    {
        return QSettings(ProgramSettingsPath(), QSettings::IniFormat).value(u"exit_mode"_qs).toString();
    }
    QString CloseTooltip() { return m_window->FindControl(MainId::kClose)->GetTooltip(); }
    void ClickClose() { Click(1280 - 35, 25); }
    // The window on a desktop with a notification area, or without one.
    void OpenWindow(bool trayAvailable = true)
    {
        MainWindowFixture::OpenWindow();
        if (m_window) m_window->SetTrayAvailability([trayAvailable] { return trayAvailable; });
    }
    bool Minimised() { return Native() && (Native()->windowStates() & Qt::WindowMinimized); }
};

// The close choice dialog while it is shown, null when it is not.
CloseWindowTipDlg* ShownChoice()
{
    auto* native = dynamic_cast<NativeWindow*>(ShownWindow(GetText(10)));
    return native ? dynamic_cast<CloseWindowTipDlg*>(native->Owner()) : nullptr;
}

void PressKey(QWindow* window, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

// Close choice dialog (360 x 200): options at x 50..330, y 62..90 and
// 98..126; apply at the bottom centre.
const QPoint kExitOption(120, 112);
const QPoint kApply(180, 167);

TEST_F(CloseTest, WithoutAStoredChoiceTheCloseButtonAsksOnceThenHidesWithoutAsking)
{
    StartSide(u"101:0"_qs);
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    EXPECT_EQ(CloseTooltip(), GetText(171));
    {
        ClickWhenShown apply(GetText(10), kApply);  // minimise is chosen already
        ClickClose();
        EXPECT_TRUE(apply.Clicked());
    }
    EXPECT_EQ(StoredExitMode(), u"1"_qs);
    EXPECT_FALSE(m_window->IsWindowVisible());
    EXPECT_EQ(m_window->EndRequested(), -1);

    m_window->ShowAndRaise();
    EXPECT_TRUE(m_window->IsWindowVisible());
    ClickWhenShown unexpected(GetText(10), kApply);
    ClickClose();
    EXPECT_FALSE(unexpected.Clicked());
    EXPECT_FALSE(m_window->IsWindowVisible());
    EXPECT_EQ(CloseTooltip(), GetText(171));
}

TEST_F(CloseTest, ChoosingExitStoresTwoAndEndsTheProgram)
{
    StartSide(u"101:0"_qs);
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    ClickWhenShown option(GetText(10), kExitOption);
    ClickWhenShown apply(GetText(10), kApply);
    ClickClose();
    EXPECT_EQ(StoredExitMode(), u"2"_qs);
    EXPECT_EQ(m_window->EndRequested(), 0);
    EXPECT_TRUE(WaitFor([&] { return m_window->GetSafeHwnd() == nullptr; }));
    EXPECT_TRUE(m_window->WorkerStopped());
}

TEST_F(CloseTest, TheStoredExitChoiceEndsAtOnceAndShowsInTheTooltip)
{
    ReadRegistryNumber(u"exit_mode"_qs);  // the first read creates the settings file
    WriteRegistryText(u"exit_mode"_qs, u"2"_qs);
    StartSide(u"101:0"_qs);
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    EXPECT_EQ(CloseTooltip(), GetText(172));
    ClickWhenShown unexpected(GetText(10), kApply);
    ClickClose();
    EXPECT_FALSE(unexpected.Clicked());
    EXPECT_TRUE(WaitFor([&] { return m_window->GetSafeHwnd() == nullptr; }));
    EXPECT_EQ(m_window->EndRequested(), 0);
}

// "Minimize to tray" on a desktop with a notification area hides the
// window; without one it iconifies it (a hidden window could only come
// back through a second start), and the dialog says so beforehand.
class CloseWithOrWithoutTray : public CloseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseWithOrWithoutTray, MinimiseNeverLeavesAWindowThatCannotComeBack)
{
    const bool tray = GetParam();
    StartSide(u"101:0"_qs);
    OpenWindow(tray);
    ASSERT_TRUE(WaitForView(true));
    int height = 0;
    QString note;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CloseWindowTipDlg* dialog = ShownChoice();
        if (!dialog) return;
        watch.stop();
        height = dialog->GetSafeHwnd()->height();
        if (auto* text = dynamic_cast<MText*>(dialog->GetControl(34))) note = text->GetTitle();
        // Minimise is chosen already; apply sits at the bottom of the taller dialog too.
        ClickWindow(dialog->GetSafeHwnd(), QPoint(kApply.x(), height - (CloseWindowTipDlg::kHeight - kApply.y())));
    });
    watch.start(20);
    ClickClose();
    ASSERT_EQ(StoredExitMode(), u"1"_qs);
    EXPECT_EQ(note, tray ? QString() : GetText(CloseWindowTipDlg::kNoTrayText));
    EXPECT_EQ(height, tray ? CloseWindowTipDlg::kHeight : CloseWindowTipDlg::kHeightWithNote);
    for (int click = 0; click < 2; ++click) {  // as chosen, and then as stored
        SCOPED_TRACE(click);
        EXPECT_EQ(m_window->IsWindowVisible(), !tray);
        EXPECT_EQ(Minimised(), !tray);
        EXPECT_EQ(m_window->EndRequested(), -1);
        m_window->ShowAndRaise();
        ASSERT_TRUE(m_window->IsWindowVisible());
        ASSERT_FALSE(Minimised());
        ClickClose();
    }
}

INSTANTIATE_TEST_SUITE_P(Tray, CloseWithOrWithoutTray, ::testing::Bool());

TEST_F(CloseTest, EscapeCancelsTheChoiceAndTheNextCloseAsksAgain)
{
    StartSide(u"101:0"_qs);
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    bool escaped = false, stuck = false;
    QElapsedTimer since;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CloseWindowTipDlg* dialog = ShownChoice();
        if (!dialog) return;
        if (!escaped) {
            escaped = true;
            since.start();
            PressKey(dialog->GetSafeHwnd(), Qt::Key_Escape);
        } else if (since.elapsed() > 2000 && !stuck) {
            stuck = true;  // Escape did nothing: end the modal run another way
            ClickWindow(dialog->GetSafeHwnd(), kApply);
        }
    });
    watch.start(20);
    ClickClose();
    watch.stop();
    EXPECT_TRUE(escaped);
    EXPECT_FALSE(stuck);
    // Nothing stored, nothing done.
    EXPECT_EQ(StoredExitMode(), QString());
    EXPECT_TRUE(m_window->IsWindowVisible());
    EXPECT_FALSE(Minimised());
    EXPECT_EQ(m_window->EndRequested(), -1);

    ClickWhenShown apply(GetText(10), kApply);
    ClickClose();
    EXPECT_TRUE(apply.Clicked());
    EXPECT_EQ(StoredExitMode(), u"1"_qs);
}

TEST_F(CloseTest, TheTrayMenuCloseOptionsUpdateTheTooltip)
{
    StartSide(u"101:0"_qs);
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    EXPECT_TRUE(m_window->TrayIconShown());
    ClickWhenShown option(GetText(10), kExitOption);
    ClickWhenShown apply(GetText(10), kApply);
    m_window->SendMessageW(WM_COMMAND, 200, 0);
    EXPECT_EQ(StoredExitMode(), u"2"_qs);
    EXPECT_EQ(CloseTooltip(), GetText(172));
    EXPECT_NE(m_window->GetSafeHwnd(), nullptr);  // choosing is not closing
    // The exit item ends the program; message 1691 only with 610.
    m_window->SendMessageW(1691, 0, 611);
    EXPECT_EQ(m_window->EndRequested(), -1);
    m_window->SendMessageW(1691, 0, 610);
    EXPECT_FALSE(m_window->TrayIconShown());
    EXPECT_TRUE(WaitFor([&] { return m_window->GetSafeHwnd() == nullptr; }));
}

// Message box 380 x 200: style 0 has OK across the bottom; style 4 has Yes
// (left) and No (right).
TEST(MessageBoxTest, ResultsFollowTheButtonClicked)
{
    struct Case {
        int style;
        QPoint click;
        int result;
    };
    const Case cases[] = {
        {CUIMessageBox::kStyleOk, QPoint(190, 175), IDOK},
        {CUIMessageBox::kStyleYesNo, QPoint(120, 175), IDOK},
        {CUIMessageBox::kStyleYesNo, QPoint(260, 175), IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ClickWhenShown click(u"MessageBox"_qs, c.click);
        EXPECT_EQ(ShowMessageBox(nullptr, u"Title"_qs, u"Message"_qs, c.style), c.result);
        EXPECT_TRUE(click.Clicked());
    }
}

TEST(MessageBoxTest, AnUnknownStyleHasNoButtonsAndClosingItAnswersNo)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWindow* w = ShownWindow(u"MessageBox"_qs)) w->close();
    });
    closer.start(20);
    EXPECT_EQ(ShowMessageBox(nullptr, u"Title"_qs, u"Message"_qs, 7), IDCANCEL);
}

// The keyboard reports release 0x0105 (read as 105) against the layout's
// 108: three seconds after connecting the prompt offers the update;
// accepting starts "firmware/<file>" with the HID link closed, and the
// worker waits for it before the window comes back.
TEST_F(CloseTest, AnOlderFirmwareIsOfferedAndAcceptingRunsTheUpdaterWhileTheWindowWaits)
{
    const QString program = OwnProgramFolder();
    QDir().mkpath(program + u"/firmware"_qs);
    const QString marker = m_home.path() + u"/updater-ran"_qs;
    const QString script = program + u"/firmware/vn104_updater"_qs;
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\necho ran > '%1'\nsleep 0.5\n").arg(marker).toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    StartSide(u"101:0"_qs);
    Sim().SetRelease(SimKeyboard(), 0x0105);
    ClickWhenShown accept(GetText(157), QPoint(634 - 200, 310 - 36));
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    ASSERT_TRUE(WaitFor([&] { return accept.Clicked(); }, 15000));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(marker); }, 10000));
    // Hidden and disabled while the updater runs, back when it has ended.
    EXPECT_TRUE(WaitFor([&] { return m_window->IsWindowVisible() && m_window->IsWindowEnabled(); }, 15000));
    EXPECT_EQ(m_window->Worker().WaitProcess(), 0);
}

TEST_F(CloseTest, AnUpToDateKeyboardIsNotOffered)
{
    StartSide(u"101:0"_qs);
    Sim().SetRelease(SimKeyboard(), 0x0108);
    ClickWhenShown unexpected(GetText(157), QPoint(634 - 200, 310 - 36));
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    WaitFor([] { return false; }, 3600);  // past the 3 s check
    EXPECT_FALSE(unexpected.Clicked());
}

}  // namespace
