#include "capture/RowDetails.h"

#include <optional>
#include <span>

#include "capture/CapturedRows.h"
#include "capture/LiveState.h"
#include "decode/ControllerNames.h"
#include "decode/MessageMeaning.h"
#include "decode/MessageNames.h"
#include "midi/InputEntry.h"

namespace {

// The nearest message before `from` that `wanted` accepts, looking at no
// more than RowDetails::kLookBackMessages messages.
template <class Wanted>
std::optional<int> FindBefore(const MessageLog& messages, int from, Wanted&& wanted)
{
    const int last = std::max(-1, from - 1 - RowDetails::kLookBackMessages);
    for (int k = from - 1; k > last; --k) {
        if (wanted(messages.At(k)))
            return k;
    }
    return std::nullopt;
}

QString LossText(LossCause cause)
{
    switch (cause) {
    case LossCause::LibraryQueue: return QStringLiteral("PortMidi's input queue for the device overflowed and was emptied");
    case LossCause::KernelQueue: return QStringLiteral("the system's MIDI service dropped input before it was read");
    case LossCause::HandOverQueue: return QStringLiteral("the queue between the MIDI thread and the list was full");
    default: return QStringLiteral("messages were lost");
    }
}

QStringList Lines(const std::vector<std::string>& lines)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        out << QString::fromStdString(line);
    return out;
}

uint8_t ByteOf(const Message& message, size_t position)
{
    return position < message.bytes.size() ? message.bytes[position] : 0;
}

MessageContext ContextOf(const MessageLog& messages, const LiveState& live, int id)
{
    const Message message = messages.At(id);
    const uint8_t status = ByteOf(message, 0);
    const uint8_t data1 = ByteOf(message, 1);
    MessageContext context;
    const auto sameDevice = [&](const Message& m) { return m.device == message.device && m.kind == message.kind; };
    if (MessageNames::ChannelMessageOf(status) == MessageNames::ChannelMessage::ControlChange) {
        context.selection = live.SelectionBefore(message.device, status & 0x0F, id);
        if (ControllerNames::IsLsbOfPair(data1)) {
            const auto msb = FindBefore(messages, id, [&](const Message& m) {
                return sameDevice(m) && ByteOf(m, 0) == status && ByteOf(m, 1) == data1 - 32;
            });
            if (msb)
                context.msbBefore = ByteOf(messages.At(*msb), 2);
        }
    } else if (status == 0xF1) {
        // The Quarter Frames before it, back to the piece 0 its run started with.
        const int piece = data1 >> 4;
        std::vector<uint8_t> run { data1 };
        int from = id;
        for (int wantedPiece = piece - 1; wantedPiece >= 0; --wantedPiece) {
            const auto found = FindBefore(messages, from, [&](const Message& m) { return sameDevice(m) && ByteOf(m, 0) == 0xF1; });
            if (!found || ByteOf(messages.At(*found), 1) >> 4 != wantedPiece)
                break;
            run.insert(run.begin(), ByteOf(messages.At(*found), 1));
            from = *found;
        }
        QuarterFrameAssembler assembler;
        for (const uint8_t data : run)
            context.timeCode = assembler.Add(data);
    }
    return context;
}

QString SinceText(const MessageLog& messages, int id, int32_t when, const QString& what, std::optional<uint32_t> device)
{
    const auto before = messages.Previous(id, device);
    if (before)
        return QStringLiteral("Since the previous %1: %2 ms").arg(what).arg(when - messages.When(*before));
    return QStringLiteral("Since the previous %1: none before it").arg(what);
}

} // namespace

RowDetails DetailsOfRow(const CapturedRows& rows, const LiveState& live, int index, const std::optional<CaptureClock>& started,
    RowTimes times)
{
    RowDetails out;
    if (index < 0 || index >= rows.Count())
        return out;
    out.row = index;
    const MessageLog& messages = rows.Messages();
    const int id = rows.Row(index).message;
    const Message message = messages.At(id);
    out.device = rows.DeviceLabel(message.device);
    if (message.kind == MessageKind::Loss) {
        out.meaning << QStringLiteral("Buffer Overflow: messages from %1 were lost").arg(out.device)
                    << QStringLiteral("Why: ") + LossText(message.cause);
        return out;
    }
    out.bytes = QByteArray(reinterpret_cast<const char*>(message.bytes.data()), static_cast<qsizetype>(message.bytes.size()));
    const auto* data = reinterpret_cast<const uint8_t*>(out.bytes.constData());
    const std::span<const uint8_t> bytes(data, static_cast<size_t>(out.bytes.size()));
    if (message.IsSysEx()) {
        out.sysEx = true;
        out.complete = message.Complete();
        out.meaning = Lines(MessageMeaning(bytes));
        if (!message.HasStart())
            out.meaning << QStringLiteral("Incomplete: its start (F0) is no longer in the list");
        else if (message.end != SysExEnd::Ended)
            out.meaning << QStringLiteral("Incomplete: no F7 ended it (cut short, lost, or still arriving)");
    } else if (bytes.empty()) {
        // Only a damaged capture file gives a message no bytes.
        out.meaning << QStringLiteral("No bytes: what was kept of this message holds none");
    } else {
        out.meaning = Lines(MessageMeaning(bytes, ContextOf(messages, live, id)));
    }
    if (!message.HasStart())
        return out; // the SysEx's start is gone, and its time with it
    out.when << (times == RowTimes::FileTime ? QStringLiteral("When: %1 (ms of the file's own time)")
                                             : QStringLiteral("When: %1 (ms of the program's clock)"))
                    .arg(message.when);
    if (started)
        out.when << QStringLiteral("Time of day: ") + started->TimeOfDay(message.when);
    out.when << SinceText(messages, id, message.when, QStringLiteral("message of ") + out.device, message.device);
    out.when << SinceText(messages, id, message.when, QStringLiteral("row"), std::nullopt);
    return out;
}
