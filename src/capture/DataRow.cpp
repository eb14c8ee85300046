#include "capture/DataRow.h"

#include <QStringList>
#include <array>

#include "decode/MessageNames.h"

namespace {

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Texts of the bytes 0..255, made once: cells are drawn often.
const QString& Decimal(int value)
{
    static const auto texts = [] {
        std::array<QString, 256> made;
        for (int i = 0; i < 256; ++i)
            made[static_cast<size_t>(i)] = QString::number(i);
        return made;
    }();
    return texts[static_cast<size_t>(value & 0xFF)];
}

const QString& NoteTextCached(int note)
{
    static const auto texts = [] {
        std::array<QString, 256> made;
        for (int n = 0; n < 256; ++n)
            made[static_cast<size_t>(n)] = QString::fromStdString(MessageNames::NoteText(n));
        return made;
    }();
    return texts[static_cast<size_t>(note & 0xFF)];
}

// The "Event" column's text of a message by its status byte, made once.
const QString& EventName(uint8_t status)
{
    static const auto texts = [] {
        std::array<QString, 256> made;
        for (int byte = 0; byte < 256; ++byte) {
            const auto status = static_cast<uint8_t>(byte);
            if (status >= 0xF0)
                made[status] = Latin1(MessageNames::SystemMessageName(status));
            else if (const auto name = MessageNames::ChannelMessageName(status))
                made[status] = Latin1(*name);
            else
                made[status] = Decimal(status); // a data byte where a status byte belongs
        }
        return made;
    }();
    return texts[status];
}

QString MessageCell(const DataRow& row, int column)
{
    if (row.status >= 0xF0) {
        const int dataBytes = MessageNames::SystemDataBytes(row.status);
        const bool hasData1 = dataBytes >= 1;
        const bool hasData2 = dataBytes >= 2;
        switch (column) {
        case 2: return EventName(row.status);
        case 3: return QStringLiteral("--");
        case 4: return hasData1 ? Decimal(row.data1) : QStringLiteral("--");
        case 5: return hasData2 ? Decimal(row.data2) : QStringLiteral("--");
        default: return {};
        }
    }
    const bool noteBearing = MessageNames::CarriesNote(row.status);
    switch (column) {
    case 2: return EventName(row.status);
    case 3: return Decimal((row.status & 15) + 1);
    case 4: return noteBearing ? NoteTextCached(row.data1) : Decimal(row.data1);
    case 5: return MessageNames::ChannelMessageOf(row.status) == MessageNames::ChannelMessage::ProgramChange ? QString() : Decimal(row.data2);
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
        if (!texts.contains(text))
            texts << text;
    };
    for (int status = 0; status < 256; ++status)
        add(DataRow { .status = static_cast<uint8_t>(status) });
    for (int byte = 0; byte < 256; ++byte)
        add(DataRow { .kind = RowKind::SysExByte, .data1 = static_cast<uint8_t>(byte) });
    for (RowKind kind : { RowKind::SysExStart, RowKind::SysExEnd, RowKind::Overflow })
        add(DataRow { .kind = kind });
    return texts;
}

QStringList DataOneColumnTexts()
{
    QStringList texts;
    for (int byte = 0; byte < 128; ++byte)
        texts << NoteTextCached(byte) << Decimal(byte);
    for (int byte = 128; byte < 256; ++byte)
        texts << Decimal(byte);
    return texts;
}

CellColour ColourOf(const DataRow& row, int column)
{
    // The colour keys are for what came in: what was sent reads in the list's own colour.
    if (row.kind != RowKind::Message || row.sent)
        return CellColour::Default;
    using Channel = MessageNames::ChannelMessage;
    switch (MessageNames::ChannelMessageOf(row.status).value_or(Channel::PolyPressure)) {
    case Channel::NoteOff: return CellColour::DarkGreen;
    case Channel::NoteOn: return CellColour::LightGreen;
    case Channel::ControlChange: return CellColour::Blue;
    case Channel::ProgramChange: return column <= 4 ? CellColour::Red : CellColour::Default; // its sixth cell is empty
    default: return CellColour::Default;
    }
}

bool ScrollsIntoView(const DataRow& row)
{
    return !(row.kind == RowKind::Message && row.status >= 0xF0); // system messages do not
}

const QStringList& ColumnHeadings()
{
    static const QStringList headings = QStringLiteral("When\tDevice\tEvent\tChan\tData 1\tData 2").split(QLatin1Char('\t'));
    return headings;
}
