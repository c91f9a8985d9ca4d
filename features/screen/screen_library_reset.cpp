/*
 * Deletes the library folder tree when it exists, then every animation row; an empty library path
 * stops before both.
 */
#include "features/screen/screen_library_reset.h"

#include <QFileInfo>

#include "platform/folder_tree.h"
#include "store/data_store.h"

bool ResetScreenLibrary(DataStore& store, const ScreenPaths& paths)
{
    const CString library = paths.LibraryFolder();
    if (library.isEmpty()) return false;
    if (QFileInfo::exists(library)) DeleteFolderTree(library);
    store.DeleteAllScreenLayers();
    return true;
}
