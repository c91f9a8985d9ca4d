#pragma once
// The command of a desktop entry file (.desktop): its Exec line split into
// an argument list as the desktop entry rules quote it, with the field codes
// (%f, %U, %i, ...) dropped, since the key passes no files. Nothing when the
// file cannot be read, has no Exec line in its [Desktop Entry] group, or the
// line is badly quoted.
#include <optional>

#include <QStringList>

#include "platform/cstring.h"

std::optional<QStringList> DesktopEntryCommand(const CString& path);
// The same over the text of an Exec value.
std::optional<QStringList> SplitExecLine(const CString& exec);
