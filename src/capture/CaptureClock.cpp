#include "capture/CaptureClock.h"

#include <QDateTime>
#include <QTimeZone>

CaptureClock CaptureClock::Now(int32_t clockNow)
{
    const QDateTime now = QDateTime::currentDateTime();
    return { now.toMSecsSinceEpoch(), clockNow, now.offsetFromUtc() / 60 };
}

QString CaptureClock::TimeOfDay(int32_t when) const
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(WallMs(when), QTimeZone(utcOffsetMinutes * 60));
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
