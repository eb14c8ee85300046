/*
 * Formats times, lengths, messages and stuck notes as text, keeping nothing between calls. Message
 * gives its time through Time, and StuckNote its length through Span, so a change to either format
 * shows in those lines too.
 */
#include "capture/TimelineTexts.h"

#include <QStringList>
#include <cmath>

#include "capture/CapturedRows.h"
#include "capture/DataRow.h"
#include "capture/RowDetails.h"

namespace TimelineTexts {

QString Time(double ms)
{
    const bool negative = ms < 0;
    // Rounded to whole milliseconds before it is split, so that a carry reaches the seconds:
    // 59999.6 becomes 60000 and reads "1:00.000", not a thousandths part of 1000.
    const auto whole = static_cast<int64_t>(std::llround(std::abs(ms)));
    const int64_t seconds = whole / 1000;
    const auto thousandths = static_cast<int>(whole % 1000);
    QString text;
    if (seconds < 60)
        text = QStringLiteral("%1.%2 s").arg(seconds).arg(thousandths, 3, 10, QLatin1Char('0'));
    else if (seconds < 3600)
        text = QStringLiteral("%1:%2.%3").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')).arg(thousandths, 3, 10, QLatin1Char('0'));
    else
        text = QStringLiteral("%1:%2:%3.%4")
                   .arg(seconds / 3600)
                   .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                   .arg(thousandths, 3, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

QString Span(double ms)
{
    ms = std::abs(ms);
    // A tenth is shown only below 10 ms and only for a fraction: 9.5 gives "9.5 ms", 3 gives "3
    // ms", 12.4 gives "12 ms".
    if (ms < 1000)
        return QStringLiteral("%1 ms").arg(ms < 10 && ms != std::floor(ms) ? QString::number(ms, 'f', 1) : QString::number(std::llround(ms)));
    if (ms < 60'000)
        return QStringLiteral("%1 s").arg(ms / 1000, 0, 'f', 3);
    // Truncated, so the remainder goes to the seconds: 90500 is 1 minute and 30500 ms, "1 min 30.5
    // s".
    const auto minutes = static_cast<int64_t>(ms / 60'000);
    return QStringLiteral("%1 min %2 s").arg(minutes).arg((ms - static_cast<double>(minutes) * 60'000) / 1000, 0, 'f', 1);
}

QString Message(const CapturedRows& rows, const LiveState& live, int id)
{
    const std::optional<int> row = rows.FirstRowOfMessage(id);
    const int32_t when = rows.Messages().When(id);
    QString from = QStringLiteral("from %1 at %2").arg(rows.DeviceLabel(rows.Messages().Device(id)), Time(when));
    // Details are read from a row, so a message without one is told by its device and time alone.
    if (!row)
        return from;
    const RowDetails details = DetailsOfRow(rows, live, *row);
    // At most three entries are taken, fewer if there are no more, which keeps the spoken line
    // short.
    QStringList said = details.meaning.mid(0, 3);
    said << from;
    return said.join(QStringLiteral("; "));
}

QString StuckNote(StuckReason reason, const NoteSpan& note, int32_t now)
{
    QString name = NoteText(note.pitch);
    // Only HeldTooLong uses `now`; None gives the bare note name.
    switch (reason) {
    case StuckReason::HeldTooLong: return QStringLiteral("%1, held %2").arg(name, Span(note.EndOr(now) - note.start));
    case StuckReason::HeldAfterStop: return name + QStringLiteral(", held after a Stop");
    case StuckReason::HeldAfterAllNotesOff: return name + QStringLiteral(", held after All Notes Off");
    case StuckReason::None: break;
    }
    return name;
}

} // namespace TimelineTexts
