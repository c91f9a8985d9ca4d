/*
 * Carries out key actions according to what the target is. A missing file is reported, a .desktop
 * entry runs its command, an executable regular file starts with no arguments, and other files and
 * web addresses go to QDesktopServices. Text is handed to the ClipboardPaste member. Failures are
 * only written to standard error, because no method returns a result.
 */
#include "app/desktop_key_actions.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

#include "platform/desktop_entry.h"
#include "platform/external_process.h"

void DesktopKeyActions::RunProgram(const CString& path)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        std::fprintf(stderr, "varnet: key action: no such file: %s\n", qPrintable(path));
        return;
    }
    const CString home = QDir::homePath();
    // The suffix is tested before executability, so an executable .desktop file runs its entry's
    // command rather than itself.
    if (file.suffix() == u"desktop") {
        const std::optional<QStringList> command = DesktopEntryCommand(path);
        // The first element is the program and the rest are its arguments. A missing command and a
        // failed start give the same message.
        if (!command || !StartDetached(command->first(), command->mid(1), home))
            std::fprintf(stderr, "varnet: key action: cannot run the entry %s\n", qPrintable(path));
        return;
    }
    if (file.isFile() && file.isExecutable()) {
        if (!StartDetached(file.absoluteFilePath(), {}, home))
            std::fprintf(stderr, "varnet: key action: cannot start %s\n", qPrintable(path));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        std::fprintf(stderr, "varnet: key action: cannot open %s\n", qPrintable(path));
}

void DesktopKeyActions::OpenWebAddress(const CString& address)
{
    // StrictMode turns a malformed address into an invalid URL, which openUrl refuses, so it is
    // reported.
    if (!QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode)))
        std::fprintf(stderr, "varnet: key action: cannot open %s\n", qPrintable(address));
}

// The bool result is dropped, because Type has already written its own message on failure.
void DesktopKeyActions::TypeText(const CString& text) { m_paste.Type(text); }
