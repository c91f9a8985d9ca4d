#pragma once
// The wide string of every oxa interface: UTF-16 and implicitly shared.
// oxa includes nothing of the program that uses it, so it declares the
// alias itself; the program declares the identical alias in its own header
// (platform/cstring.h), and a unit that sees both gets one and the same type.
#include <QString>

using CString = QString;
