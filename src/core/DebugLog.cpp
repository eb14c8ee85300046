#include "core/DebugLog.h"

#include "core/PlatformLog.h"

namespace {

DebugLogSink& CurrentSink()
{
    static DebugLogSink sink;
    return sink;
}

} // namespace

void DebugLog(const QString& text)
{
    if (const auto& sink = CurrentSink())
        sink(text);
    else
        WriteToPlatformLog(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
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
