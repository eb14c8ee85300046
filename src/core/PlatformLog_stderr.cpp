#include "core/PlatformLog.h"

#include <QCoreApplication>
#include <QStringView>
#include <cstdio>
#include <cstdlib>

namespace {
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

void WriteToStderr(QStringView text)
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

} // namespace

void WriteToPlatformLog(std::u16string_view line)
{
    WriteToStderr(QStringView(line.data(), static_cast<qsizetype>(line.size())));
}
