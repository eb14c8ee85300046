/*
 * Turns a captured row into the text and colour of its cells. CellText fills the first two columns
 * itself and passes ordinary messages to MessageCell, which splits them by the upper four bits of
 * the status byte. EventColumnTexts runs sample rows through CellText, so its list follows any
 * change of wording. ColourOf names a colour key from the same upper bits, and TextColour turns
 * the key into a colour.
 */
#include "display/DataRow.h"

#include <QStringList>
#include <array>

namespace {

// Indexed by the note number modulo 12, so the order must start at C.
const std::array<const char*, 12> ARRAY_Note_Names { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// Texts of the bytes 0..255, made once: cells are drawn often.
const QString& Decimal(int value)
{
    static const auto texts = [] {
        std::array<QString, 256> made;
        for (int i = 0; i < 256; ++i)
            made[static_cast<size_t>(i)] = QString::number(i);
        return made;
    }();
    // The mask keeps the index inside the table: 256 would give "0". The reference stays good
    // after the call because the table is static.
    return texts[static_cast<size_t>(value & 0xFF)];
}

const QString& NoteTextCached(int note)
{
    static const auto texts = [] {
        std::array<QString, 256> made;
        // Note 60 has remainder 0 and quotient 5 and reads "60 (C 5)". The table runs past 127 so
        // that a data byte out of the note range still has a text: 200 reads "200 (G# 16)".
        for (int n = 0; n < 256; ++n)
            made[static_cast<size_t>(n)] = QString::number(n) + QStringLiteral(" (")
                + QLatin1String(ARRAY_Note_Names[static_cast<size_t>(n % 12)]) + QLatin1Char(' ')
                + QString::number(n / 12) + QLatin1Char(')');
        return made;
    }();
    return texts[static_cast<size_t>(note & 0xFF)];
}

// Names of the system messages, by status byte 0xF0..0xFF.
QString SystemMessageName(uint8_t status)
{
    // F0 and F7 are worded exactly as the SysEx rows in CellText, so EventColumnTexts lists each
    // of them once.
    switch (status) {
    case 0xF1: return QStringLiteral("MTC Quarter Frame");
    case 0xF2: return QStringLiteral("Song Position");
    case 0xF3: return QStringLiteral("Song Select");
    case 0xF6: return QStringLiteral("Tune Request");
    case 0xF7: return QStringLiteral("SysEx end byte:247");
    case 0xF8: return QStringLiteral("Timing Clock");
    case 0xFA: return QStringLiteral("Start");
    case 0xFB: return QStringLiteral("Continue");
    case 0xFC: return QStringLiteral("Stop");
    case 0xFE: return QStringLiteral("Active Sensing");
    case 0xFF: return QStringLiteral("System Reset");
    case 0xF0: return QStringLiteral("SysEx start byte:240");
    default: return QStringLiteral("Undefined"); // F4, F5, F9, FD
    }
}

QString ChannelEventName(int type, uint8_t status)
{
    // Type 15 does not arrive here, as MessageCell deals with it first; what is left for the
    // default is a status below 0x80, shown as its number.
    switch (type) {
    case 8: return QStringLiteral("Note Off");
    case 9: return QStringLiteral("Note On");
    case 10: return QStringLiteral("Aftertouch");
    case 11: return QStringLiteral("Control Change");
    case 12: return QStringLiteral("Program Change");
    case 13: return QStringLiteral("Channel Aftertouch");
    case 14: return QStringLiteral("Pitch Bend");
    default: return Decimal(status); // a data byte where a status byte belongs
    }
}

QString MessageCell(const DataRow& row, int column)
{
    // The upper four bits are the kind of message: 0x93 gives 9, and 0xF0 to 0xFF give 15, the
    // system messages, which have no channel.
    const int type = row.status >> 4;
    if (type == 15) {
        // F1 and F3 carry one data byte and F2 two; the other system messages show dashes in both
        // cells.
        const bool hasData1 = row.status >= 0xF1 && row.status <= 0xF3;
        const bool hasData2 = row.status == 0xF2;
        switch (column) {
        case 2: return SystemMessageName(row.status);
        case 3: return QStringLiteral("--");
        case 4: return hasData1 ? Decimal(row.data1) : QStringLiteral("--");
        case 5: return hasData2 ? Decimal(row.data2) : QStringLiteral("--");
        default: return {};
        }
    }
    const bool noteBearing = type >= 8 && type <= 10;
    switch (column) {
    case 2: return ChannelEventName(type, row.status);
    // The lower four bits count channels from 0 and are shown from 1, so 0x93 is channel 4.
    case 3: return Decimal((row.status & 15) + 1);
    case 4: return noteBearing ? NoteTextCached(row.data1) : Decimal(row.data1);
    // Empty for a program change, which has a single data byte.
    case 5: return type == 12 ? QString() : Decimal(row.data2);
    default: return {};
    }
}

} // namespace

QString NoteText(int note)
{
    return NoteTextCached(note);
}

QString CellText(const DataRow& row, int column, const QString& deviceName)
{
    // The time and device stand on the row that begins a message; the SysEx bytes and end that
    // follow leave both cells empty. An overflow row names its device but has no time.
    const bool carriesOrigin = row.kind == RowKind::Message || row.kind == RowKind::SysExStart;
    if (column == 0)
        return carriesOrigin ? QString::number(row.when) : QString();
    if (column == 1)
        return carriesOrigin || row.kind == RowKind::Overflow ? deviceName : QString();
    switch (row.kind) {
    case RowKind::Message: return MessageCell(row, column);
    case RowKind::SysExStart: return column == 2 ? QStringLiteral("SysEx start byte:240") : QString();
    case RowKind::SysExByte: return column == 2 ? QStringLiteral("SysEx byte:") + Decimal(row.data1) : QString();
    case RowKind::SysExEnd: return column == 2 ? QStringLiteral("SysEx end byte:247") : QString();
    case RowKind::Overflow: return column == 2 ? QStringLiteral("Buffer Overflow") : QString();
    }
    return {};
}

QStringList EventColumnTexts()
{
    QStringList texts;
    const auto add = [&texts](const DataRow& row) {
        const QString text = CellText(row, 2, QString());
        // Many status bytes share a name, one for each channel, so repeats are dropped and the
        // order of first appearance is kept.
        if (!texts.contains(text))
            texts << text;
    };
    for (int status = 0; status < 256; ++status)
        add(DataRow { .status = static_cast<uint8_t>(status) });
    // All 256 are listed because digits can differ in width, so the widest text need not be the
    // one with the largest number.
    for (int byte = 0; byte < 256; ++byte)
        add(DataRow { .kind = RowKind::SysExByte, .data1 = static_cast<uint8_t>(byte) });
    for (RowKind kind : { RowKind::SysExStart, RowKind::SysExEnd, RowKind::Overflow })
        add(DataRow { .kind = kind });
    return texts;
}

CellColour ColourOf(const DataRow& row, int column)
{
    if (row.kind != RowKind::Message)
        return CellColour::Default;
    // The channel plays no part: 0x90 and 0x9F get the same colour.
    switch (row.status >> 4) {
    case 8: return CellColour::DarkGreen;
    case 9: return CellColour::LightGreen;
    case 11: return CellColour::Blue;
    case 12: return column <= 4 ? CellColour::Red : CellColour::Default; // its sixth cell is empty
    default: return CellColour::Default;
    }
}

std::optional<QColor> TextColour(CellColour colour)
{
    switch (colour) {
    case CellColour::Red: return QColor(0xFF, 0x00, 0x00);
    case CellColour::Blue: return QColor(0x19, 0x8C, 0xDD);
    case CellColour::LightGreen: return QColor(0x06, 0xFF, 0x06);
    case CellColour::DarkGreen: return QColor(0x0C, 0x94, 0x49);
    case CellColour::Default: break;
    }
    // No value means no colour of its own, which leaves the choice to the caller.
    return std::nullopt;
}

bool ScrollsIntoView(const DataRow& row)
{
    // False for ordinary rows with status 0xF0 to 0xFF, so Start and Stop are held back like the
    // clock. SysEx and overflow rows are of other kinds and do ask to be shown.
    return !(row.kind == RowKind::Message && (row.status >> 4) == 15);
}
