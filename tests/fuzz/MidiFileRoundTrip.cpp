#include "MidiFileRoundTrip.h"

#include <QBuffer>
#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "capture/CapturedRows.h"
#include "capture/StoredCapture.h"
#include "files/MidiFileWriter.h"
#include "files/OpenedFile.h"

namespace {

struct HeldMessage {
    int32_t when = 0;
    std::vector<uint8_t> bytes;
    auto operator<=>(const HeldMessage&) const = default;
};

struct HeldDevice {
    QString name;
    std::vector<HeldMessage> messages;
    bool operator==(const HeldDevice&) const = default;
    bool operator<(const HeldDevice& other) const { return name != other.name ? name < other.name : messages < other.messages; }
};

// A device's name as the saved file names its track: the label that tells
// it apart; a track opened again is a device named as the track.
enum class NamedBy { Label, Name };

// The messages a MIDI file holds, by device, in the order they came; the
// devices sorted (at equal times the file gives one track's messages before
// another's, so the order across devices is not kept).
std::vector<HeldDevice> HeldInMidiFile(const CapturedRows& rows, NamedBy named)
{
    std::vector<HeldDevice> devices;
    std::vector<int> deviceOf(static_cast<size_t>(rows.DeviceCount()), -1);
    const MessageLog& messages = rows.Messages();
    messages.ForEach(0, messages.Count(), [&](int, const Message& message) {
        if (message.kind != MessageKind::Channel && !(message.IsSysEx() && message.Complete()))
            return;
        if (message.device >= deviceOf.size())
            deviceOf.resize(message.device + 1, -1);
        int& index = deviceOf[message.device];
        if (index < 0) {
            index = static_cast<int>(devices.size());
            devices.push_back({ named == NamedBy::Label ? rows.DeviceLabel(message.device) : rows.DeviceName(message.device), {} });
        }
        devices[static_cast<size_t>(index)].messages.push_back({ message.when, { message.bytes.begin(), message.bytes.end() } });
    });
    std::sort(devices.begin(), devices.end());
    return devices;
}

} // namespace

void CheckSavedAsMidiFileAndOpenedAgain(StoredCapture& capture, const char* target)
{
    const RowView& view = capture.View();
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    if (!WriteMidiFile(view, view.Count(), saved))
        FuzzCheckFailed(target, "a capture could not be written as a MIDI file");
    const OpenedCapture again = CaptureFromFileBytes(saved.data(), QStringLiteral("again.mid"));
    if (!again.capture) {
        std::fprintf(stderr, "%s: %s\n", target, qPrintable(again.error));
        FuzzCheckFailed(target, "a saved MIDI file did not open again");
    }
    if (LeftOutOfMidiFile(again.capture->View(), again.capture->View().Count()).Any())
        FuzzCheckFailed(target, "a saved MIDI file opened again holds what a MIDI file leaves out");
    if (HeldInMidiFile(again.capture->Rows(), NamedBy::Name) != HeldInMidiFile(capture.Rows(), NamedBy::Label))
        FuzzCheckFailed(target, "a saved MIDI file opened again holds other messages, times or tracks");
}
