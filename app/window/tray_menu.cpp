/*
 * Builds the notification-area menu once, with its actions in a fixed order, keeps the action
 * pointers, and turns the action that QMenu::exec returns into a Choice. The virtual keyboard
 * entry exists only when the constructor is asked for it; otherwise its pointer stays null.
 */
#include "app/window/tray_menu.h"

#include "app/shell/language_texts.h"
#include "app/window/virtual_keyboard_dlg.h"

namespace {

// Texts of "KB.DIALOG".
constexpr int kOpenText = 1246;
constexpr int kCloseOptionsText = 10;
constexpr int kExitText = 11;

}  // namespace

const char* TrayMenu::StyleSheet()
{
    // The skin's panel, text and accent colours.
    return "QMenu { background-color: #232428; color: #E6E6E6; border: 1px solid #575757; padding: 4px 0px;"
           " font-family: 'Open Sans'; font-size: 14px; }"
           "QMenu::item { padding: 7px 28px 7px 20px; background-color: transparent; }"
           "QMenu::item:selected { background-color: #C95100; color: #FFFFFF; }"
           "QMenu::item:disabled { color: #808080; }"
           "QMenu::separator { height: 1px; background-color: #505050; margin: 4px 8px; }"
           "QToolTip { background-color: #2E3036; color: #E6E6E6; border: 1px solid #EE6E01; padding: 3px; }";
}

TrayMenu::TrayMenu(bool virtualKeyboard)
{
    m_menu.setStyleSheet(QString::fromLatin1(StyleSheet()));
    m_open = m_menu.addAction(GetText(kOpenText));
    m_menu.setDefaultAction(m_open);
    m_options = m_menu.addAction(GetText(kCloseOptionsText));
    if (virtualKeyboard) m_virtualKeyboard = m_menu.addAction(GetText(VirtualKeyboardDlg::kTitleText));
    m_menu.addSeparator();
    m_exit = m_menu.addAction(GetText(kExitText));
}

TrayMenu::Choice TrayMenu::ChoiceOf(const QAction* action) const
{
    // Checked first: a dismissed menu gives a null action, which would otherwise equal the null
    // m_virtualKeyboard of a menu without that entry and return kVirtualKeyboard.
    if (!action) return Choice::kNone;
    if (action == m_open) return Choice::kOpen;
    if (action == m_options) return Choice::kCloseOptions;
    if (action == m_virtualKeyboard) return Choice::kVirtualKeyboard;
    if (action == m_exit) return Choice::kExit;
    return Choice::kNone;
}

// QMenu::exec blocks until an entry is chosen or the menu is dismissed; dismissing it gives kNone.
TrayMenu::Choice TrayMenu::Exec(QPoint at) { return ChoiceOf(m_menu.exec(at)); }
