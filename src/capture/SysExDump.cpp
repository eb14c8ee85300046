#include "capture/SysExDump.h"

#include "capture/CapturedRows.h"

bool IsSysExRow(const CapturedRows& rows, int row)
{
    if (row < 0 || row >= rows.Count())
        return false;
    const RowKind kind = rows.Row(row).kind;
    return kind == RowKind::SysExStart || kind == RowKind::SysExByte || kind == RowKind::SysExEnd;
}

std::optional<SysExDump> SysExAround(const CapturedRows& rows, int row)
{
    if (!IsSysExRow(rows, row))
        return std::nullopt;
    const Message message = rows.Messages().At(rows.Row(row).message);
    SysExDump dump;
    dump.bytes = QByteArray(reinterpret_cast<const char*>(message.bytes.data()), static_cast<qsizetype>(message.bytes.size()));
    dump.hasStart = message.HasStart();
    dump.hasEnd = message.end == SysExEnd::Ended;
    return dump;
}
