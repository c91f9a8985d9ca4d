#pragma once
// Limits on the installation data files (the catalogue and the layouts) that
// no real keyboard family comes near. A file beyond them is refused whole, so
// a damaged or hostile file costs neither minutes nor gigabytes.
#include <optional>

#include "platform/cstring.h"

constexpr qint64 kMaxDataFileBytes = 16 * 1024 * 1024;
constexpr int kMaxLayoutKeys = 1024;
constexpr int kMaxCatalogueKeyboards = 1000;
// Characters of any attribute text: names, descriptions, file names, addresses.
constexpr int kMaxAttributeLength = 255;

// Why a data file is refused before it is read (it is larger than
// kMaxDataFileBytes); nothing when it may be read or cannot be found.
std::optional<CString> DataFileSizeRefusal(const CString& path);

// A message as the tools print it: "path:line: message" (line 0: the file as
// a whole).
CString DataFileMessage(const CString& path, int line, const CString& message);
