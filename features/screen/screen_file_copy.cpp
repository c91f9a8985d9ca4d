/*
 * Replaces a file with a copy of another in two steps: the bytes go to a ".part" file beside the
 * target, which is then renamed over it. A copy onto the same file counts as done.
 */
#include "features/screen/screen_file_copy.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

bool ReplaceFileWith(const CString& source, const CString& target)
{
    if (source.isEmpty() || target.isEmpty()) return false;
    const QFileInfo from(source), to(target);
    if (!from.isFile()) return false;
    // Both paths resolve to one file, so copying would only read and write it onto itself; it is
    // reported as already holding the bytes.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) return true;
    const CString temporary = target + u".part"_qs;
    // QFile::copy will not overwrite, so a ".part" left by an earlier failed run is removed first.
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        QFile::remove(temporary);
        return false;
    }
    // QFile::copy keeps the source's permissions; a read-only source must
    // not make the frame read-only.
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}
