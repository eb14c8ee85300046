#pragma once

#include <QString>
#include <QStringList>

#include "core/DebugLog.h"

#include <ostream>

// Test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Captures the debug log's lines while it exists.
class LogCapture {
public:
    LogCapture()
    {
        previous_ = SetDebugLogSink([this](const QString& line) { lines_.append(line); });
    }
    ~LogCapture() { SetDebugLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& Lines() const { return lines_; }
    qsizetype Count(const QString& line) const { return lines_.count(line); }
    qsizetype IndexOf(const QString& line) const { return lines_.indexOf(line); }
    void Clear() { lines_.clear(); }

private:
    QStringList lines_;
    DebugLogSink previous_;
};
