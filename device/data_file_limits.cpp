/*
 * Refuses a data file by its size on disk before any parsing, and formats tool messages as
 * "path:line: message". A missing path or a directory passes the size check.
 */
#include "device/data_file_limits.h"

#include <QFileInfo>

std::optional<CString> DataFileSizeRefusal(const CString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= kMaxDataFileBytes) return std::nullopt;
    return CString(u"the file holds %1 bytes, more than the %2 MiB a data file may hold; it is not read"_qs)
        .arg(info.size())
        .arg(kMaxDataFileBytes / (1024 * 1024));
}

CString DataFileMessage(const CString& path, int line, const CString& message)
{
    return CString(u"%1:%2: %3"_qs).arg(path).arg(line).arg(message);
}
