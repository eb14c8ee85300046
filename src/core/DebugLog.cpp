#include "core/DebugLog.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#if defined(Q_OS_MACOS)
#include <os/log.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

#if !defined(Q_OS_MACOS) && !defined(Q_OS_WIN)
// Lines are gathered and written together once the event loop is free again
// (a display tick logs every MIDI event, up to hundreds of thousands a
// second), always as whole lines and in order. Before the application exists,
// and once the gathered text is large, they are written at once.
constexpr qsizetype kFlushAt = qsizetype { 64 } * 1024;

// Never destroyed: the last lines are written by an exit handler, which may
// run after static objects are gone.
QByteArray& Pending()
{
    static auto* pending = new QByteArray;
    return *pending;
}

void FlushStderr()
{
    QByteArray& pending = Pending();
    if (pending.isEmpty())
        return;
    std::fwrite(pending.constData(), 1, static_cast<size_t>(pending.size()), stderr);
    std::fflush(stderr);
    pending.clear();
}

void WriteToStderr(const QString& text)
{
    static const bool flushAtExit = [] { return std::atexit(FlushStderr) == 0; }();
    Q_UNUSED(flushAtExit);
    QByteArray& pending = Pending();
    const bool wasEmpty = pending.isEmpty();
    pending += text.toUtf8();
    pending += '\n';
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || pending.size() >= kFlushAt)
        FlushStderr();
    else if (wasEmpty)
        QMetaObject::invokeMethod(app, &FlushStderr, Qt::QueuedConnection);
}
#endif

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
    OutputDebugStringW(reinterpret_cast<const wchar_t*>((text + QLatin1Char('\n')).utf16()));
#else
    WriteToStderr(text);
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
    DebugLogSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

QString LogBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
