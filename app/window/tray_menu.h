#pragma once
// The notification-area icon's menu: "Open" first, the close options, the
// virtual keyboard window (simulated keyboard only), "Exit" last; drawn in
// the program's dark look (the desktop's own menu colours would not match).
#include <QMenu>

class TrayMenu {
public:
    enum class Choice { kNone, kOpen, kCloseOptions, kVirtualKeyboard, kExit };

    // `virtualKeyboard`: offer the virtual keyboard window.
    explicit TrayMenu(bool virtualKeyboard);

    // Opens the menu at a screen point and waits for the choice.
    Choice Exec(QPoint at);
    Choice ChoiceOf(const QAction* action) const;
    QMenu& Menu() { return m_menu; }

    // The dark look, shared with the icon's tooltip.
    static const char* StyleSheet();

private:
    QMenu m_menu;
    QAction* m_open = nullptr;
    QAction* m_options = nullptr;
    QAction* m_virtualKeyboard = nullptr;
    QAction* m_exit = nullptr;
};
