/*
 * Keeps at most one virtual keyboard window in a static holder. Open creates the window only when
 * the device side runs a simulator, places it beside the main window and shows it, or raises the
 * window already open. The dialog builds a title, a close button and a VirtualKeyboardView that
 * draws the simulated keyboard; the view is registered for the window timer, which OnInitDialog
 * sets to kFrameMs. PostNcDestroy marks the window closed and drops the view pointer, and the
 * holder frees the object only on the next Open or on CloseOpen.
 */
#include "app/window/virtual_keyboard_dlg.h"

#include <memory>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "app/device_link_side.h"
#include "app/shell/language_texts.h"
#include "app/window/control_setup.h"
#include "app/window/virtual_keyboard_view.h"
#include "app/window/window_placement.h"
#include "oxa/controls/image_button.h"
#include "oxa/controls/text.h"
#include "oxa/core/native_window.h"

using namespace OXA;

namespace {

constexpr unsigned kTitleId = 30;
constexpr unsigned kCloseId = 31;
constexpr unsigned kViewId = 32;
constexpr unsigned long kStyle = 0x96000000UL;  // popup, visible, clip siblings and children
constexpr COLORREF kBack = RGB(0x1B, 0x1D, 0x22);

// The window lives from Open until the next Open after it was closed, or
// CloseOpen: it is never freed from inside its own message handling.
std::unique_ptr<VirtualKeyboardDlg>& Instance()
{
    static std::unique_ptr<VirtualKeyboardDlg> instance;
    return instance;
}

}  // namespace

VirtualKeyboardDlg::VirtualKeyboardDlg(DeviceLinkSide& side) : m_side(side) {}

VirtualKeyboardDlg::~VirtualKeyboardDlg()
{
    // Only a window that is still open is destroyed here; once PostNcDestroy has set m_closed
    // there is nothing left to close.
    if (!m_closed && GetSafeHwnd()) DestroyWindow();
}

VirtualKeyboardDlg* VirtualKeyboardDlg::Open(DeviceLinkSide& side, MWindow* beside)
{
    if (!side.Simulation()) return nullptr;
    std::unique_ptr<VirtualKeyboardDlg>& instance = Instance();
    // The same simulator side gets its open window back; a closed window, or one belonging to
    // another side, is freed below before a new one is built.
    if (instance && !instance->m_closed && &instance->m_side == &side) {
        instance->ShowWindow(SW_SHOW);
        instance->BringToTop();
        return instance.get();
    }
    instance.reset();
    auto dialog = std::make_unique<VirtualKeyboardDlg>(side);
    // When creation fails, the old instance is already gone and null is returned, so Current also
    // reports none.
    if (!dialog->Create(nullptr, GetText(kTitleText), kStyle, 0, CRect(0, 0, kWidth, kHeight))) return nullptr;
    dialog->PlaceBeside(beside);
    dialog->ShowWindow(SW_SHOW);
    instance = std::move(dialog);
    return instance.get();
}

VirtualKeyboardDlg* VirtualKeyboardDlg::Current()
{
    VirtualKeyboardDlg* open = Instance().get();
    return open && !open->m_closed ? open : nullptr;
}

void VirtualKeyboardDlg::CloseOpen()
{
    std::unique_ptr<VirtualKeyboardDlg>& instance = Instance();
    if (instance && !instance->m_closed) instance->DestroyWindow();
    instance.reset();
}

// Beside the main window where there is room, so that it does not hide the
// controls it is watched with; inside the screen's available area always.
void VirtualKeyboardDlg::PlaceBeside(MWindow* beside)
{
    QWindow* own = GetSafeHwnd();
    QWindow* main = beside ? static_cast<QWindow*>(beside->GetSafeHwnd()) : nullptr;
    const QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    // A missing, hidden or minimized main window, or no screen, leaves nothing to stand beside, so
    // the window is centred instead.
    if (!own || !main || !main->isVisible() || (main->windowStates() & Qt::WindowMinimized) || !screen) {
        CenterWindow();
        return;
    }
    own->setFramePosition(::PlaceBeside(main->frameGeometry(), own->frameGeometry().size(), screen->availableGeometry()));
}

CRect VirtualKeyboardDlg::KeyRect(int keyCode)
{
    return m_view ? m_view->KeyRect(keyCode) : CRect();
}

QString VirtualKeyboardDlg::StateText() { return m_view ? m_view->CurrentStateText() : QString(); }

int VirtualKeyboardDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    SetMTimer(kFrameMs);
    return 1;
}

void VirtualKeyboardDlg::InitUI(CRect client)
{
    m_manager.SetBackColor(kBack, kBack);
    EnableWndDrag(1);  // presses outside the close button move the window
    const int r = client.right;

    auto* title = static_cast<MText*>(
        CreateControl(u"MText"_qs, kTitleId, CRect(20, 0, r - 60, kHeaderHeight), GetText(kTitleText)));
    if (title) {
        title->SetTextColor(0xFFE6E8EEu);
        title->SetAlignment(0, 1);
        title->SetRresponse(0);
        SetFontSize(title, 15, 1);
    }
    auto* close = static_cast<CImageButton*>(
        CreateControl(u"CImageButton"_qs, kCloseId, CRect(r - 40, 10, r - 20, 30), CString()));
    if (close) close->SetImage(u"sysbtn_close.png"_qs, 4);

    m_view = new VirtualKeyboardView(this, kViewId, CRect(0, kHeaderHeight, r, client.bottom), m_side);
    m_view->SetManager(&m_manager);
    m_manager.AddControl(m_view);
    m_view->AddMTimer();
    m_view->SetRunTimer(1);
}

long VirtualKeyboardDlg::OnMessage(unsigned id, unsigned code, unsigned, long)
{
    // Code 2 from the close button is the only message handled; every message returns 0.
    if (code == 2 && id == kCloseId) DoClose();
    return 0;
}

void VirtualKeyboardDlg::PostNcDestroy()
{
    // From here on the holder sees the window as closed. The view belonged to the paint manager,
    // so the pointer is dropped, and KeyRect and StateText answer with empty values.
    m_closed = true;
    m_view = nullptr;
}
