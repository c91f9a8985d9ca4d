// The desktop's file and folder choosers (QFileDialog), and the choice of
// the chooser the program uses.
#include <QFileDialog>
#include <atomic>

#include "platform/file_chooser.h"

namespace {

// Each method maps a cancelled dialog (an empty path or empty list) to nullopt or an empty vector,
// as the FileChooser contract asks.
class DesktopFileChooser final : public FileChooser {
public:
    std::optional<CString> ChooseOpenFile(const CString& title, const CString& filter) override
    {
        const QString path = QFileDialog::getOpenFileName(nullptr, title, QString(), filter);
        if (path.isEmpty()) return std::nullopt;
        return path;
    }
    std::optional<CString> ChooseSaveFile(const CString& title, const CString& filter,
                                          const CString& suggestedName) override
    {
        const QString path = QFileDialog::getSaveFileName(nullptr, title, suggestedName, filter);
        if (path.isEmpty()) return std::nullopt;
        return path;
    }
    std::vector<CString> ChooseOpenFiles(const CString& title, const CString& filter) override
    {
        const QStringList paths = QFileDialog::getOpenFileNames(nullptr, title, QString(), filter);
        return std::vector<CString>(paths.begin(), paths.end());
    }
    std::optional<CString> ChooseSaveFileWithSuffix(const CString& title, const CString& filter,
                                                    const CString& suffix) override
    {
        QFileDialog dialog(nullptr, title, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog adds the suffix only to a name with no suffix at all, before it asks about
        // overwriting. So with suffix "csv", "data" becomes "data.csv" but "data.txt" stays as
        // typed, unlike the base class, which would append ".csv".
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().front();
    }
    std::optional<CString> ChooseFolder(const CString& title) override
    {
        const QString path = QFileDialog::getExistingDirectory(nullptr, title);
        if (path.isEmpty()) return std::nullopt;
        return path;
    }
};

// Atomic, so a chooser installed on one thread is seen whole by another. It holds no ownership, so
// an installed chooser must outlive every use through CurrentFileChooser.
std::atomic<FileChooser*> g_installed{nullptr};

}  // namespace

FileChooser& CurrentFileChooser()
{
    // A function-local static, built on the first call and only once.
    static DesktopFileChooser desktop;
    FileChooser* installed = g_installed.load();
    return installed ? *installed : desktop;
}

// Null makes CurrentFileChooser fall back to the desktop chooser.
void InstallFileChooser(FileChooser* chooser) { g_installed.store(chooser); }
