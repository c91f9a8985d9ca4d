#pragma once
// The creation stamp that names a screen animation and its added frames:
// the local time as "YYYYMMDDhhmmssmmm" (17 digits).
//
// Local time repeats (the clock set back, the end of summer time), so a new
// stamp could name a folder or file that already exists: deleting one
// animation would then delete another, or a frame would overwrite one.
// FreeScreenStamp moves the time on by 1 ms until the stamp names nothing.
#include <QDateTime>
#include <functional>

#include "platform/cstring.h"

// The local time the stamps are made from; tests set their own.
using ScreenClockSource = std::function<QDateTime()>;
ScreenClockSource SystemScreenClock();

CString FormatScreenStamp(const QDateTime& time);

// The first stamp from `time` on for which `taken` says no. Gives up after
// a minute of taken stamps and returns the last one tried (never reached
// while a folder holds fewer than 60000 names).
CString FreeScreenStamp(const QDateTime& time, const std::function<bool(const CString& stamp)>& taken);
