/*
 * Opens the shared DataStore for one model. A nullopt result means the store is open and the
 * caller must close it; any number is the exit code to end with.
 */
#include "cli/model_store.h"

#include <QFileInfo>

#include "cli/command_line.h"
#include "store/data_store.h"

std::optional<int> OpenModelStore(const CString& dataFolder, const CString& model, const char* command)
{
    const CString path = DataStore::DatabasePath(dataFolder, model);
    if (!QFileInfo(path).isFile()) {
        Print(u"%1: no store (%2)\n"_qs.arg(model, path));
        return 0;
    }
    if (!DataStore::Instance().OpenForDevice(dataFolder, model)) {
        PrintError(u"varnetctl %1: cannot open %2\n"_qs.arg(QString::fromUtf8(command), path));
        return 1;
    }
    return std::nullopt;
}
