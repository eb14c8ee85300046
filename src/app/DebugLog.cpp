/*
 * Sends each line of the log to a sink that can be replaced, or to the platform's own log while
 * none is set. The sink is shared by the whole process and swapped without a lock, so it must not
 * be replaced while another thread logs.
 */
#include "app/DebugLog.h"

#include <cstdio>

#if defined(Q_OS_MACOS)
#include <os/log.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

DebugLogSink& CurrentSink()
{
    static DebugLogSink sink;
    return sink;
}

void WriteToPlatformLog(const QString& text)
{
#if defined(Q_OS_MACOS)
    os_log(OS_LOG_DEFAULT, "%{public}s", text.toUtf8().constData());
#elif defined(Q_OS_WIN)
    // utf16() points into a temporary string, which lives until this call has returned.
    OutputDebugStringW(reinterpret_cast<const wchar_t*>((text + QLatin1Char('\n')).utf16()));
#else
    // One write per line, so that lines from other writers never land inside ours.
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
#endif
}

} // namespace

void DebugLog(const QString& text)
{
    if (const auto& sink = CurrentSink())
        sink(text);
    else
        WriteToPlatformLog(text);
}

DebugLogSink SetDebugLogSink(DebugLogSink sink)
{
    // Taken out before the new sink goes in, so that the caller can put it back later.
    DebugLogSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

QString LogBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
