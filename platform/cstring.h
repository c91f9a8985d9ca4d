#pragma once
// The wide string every interface of the program uses: UTF-16 and implicitly
// shared, like the string class the data formats were designed around.
// oxa/core/cstring.h declares the identical alias for the UI library, which
// includes nothing of ours; the core library does not see oxa's headers.
#include <QString>

using CString = QString;
