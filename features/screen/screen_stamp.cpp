/*
 * Makes the 17-digit local-time stamp and finds a stamp that no existing name uses by stepping the
 * time on.
 */
#include "features/screen/screen_stamp.h"

ScreenClockSource SystemScreenClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

CString FormatScreenStamp(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return QString::asprintf("%04d%02d%02d%02d%02d%02d%03d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second(), t.msec());
}

CString FreeScreenStamp(const QDateTime& time, const std::function<bool(const CString& stamp)>& taken)
{
    constexpr int kLongestSearchMs = 60000;
    CString stamp = FormatScreenStamp(time);
    // Computes at most 60000 further stamps, from +1 ms to +60000 ms.
    for (int ms = 1; ms <= kLongestSearchMs && taken(stamp); ++ms) stamp = FormatScreenStamp(time.addMSecs(ms));
    return stamp;
}
