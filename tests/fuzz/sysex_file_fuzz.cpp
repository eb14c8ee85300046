// Fuzz target: the SysEx file (.syx) reader, CaptureFromFileBytes's SysEx
// path, alone, with no window.
//
// Each input is opened as a file as it is, and after an F0 (so that the
// reader reads it as a SysEx file from its first byte).
//
// Beyond "no crash, no sanitizer report", each is checked against what a
// SysEx file is: one or more SysEx messages, F0 to F7, nothing else between
// or around them:
//   - it opens exactly when it is one, and says why not when it is not;
//   - what opens holds its messages, each whole and in order, on one device
//     named by the file, a row a byte;
//   - each message, saved as a SysEx file is saved (the Save SysEx command
//     writes what SysExAround gives), gives back its bytes, so that the
//     messages saved one after another make the file again;
//   - saved as a MIDI file and opened again, it holds the same messages
//     (MidiFileRoundTrip).

#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "MidiFileRoundTrip.h"
#include "capture/CapturedRows.h"
#include "capture/StoredCapture.h"
#include "capture/SysExDump.h"
#include "files/OpenedFile.h"

namespace {

constexpr const char* kTarget = "sysex_file_fuzz";
const QString kFileName = QStringLiteral("fuzz.syx");

[[noreturn]] void Fail(const char* what)
{
    FuzzCheckFailed(kTarget, what);
}

// The messages of a SysEx file, each F0 to F7; none when it is no SysEx file.
std::optional<std::vector<QByteArray>> MessagesOfSysExFile(const QByteArray& file)
{
    std::vector<QByteArray> messages;
    qsizetype start = -1;
    for (qsizetype at = 0; at < file.size(); ++at) {
        const auto byte = static_cast<uint8_t>(file[at]);
        if (start < 0) {
            if (byte != 0xF0)
                return std::nullopt;
            start = at;
        } else if (byte == 0xF7) {
            messages.push_back(file.mid(start, at + 1 - start));
            start = -1;
        } else if (byte >= 0x80) {
            return std::nullopt;
        }
    }
    if (start >= 0 || messages.empty())
        return std::nullopt;
    return messages;
}

void Open(const QByteArray& file)
{
    if (file.isEmpty() || static_cast<uint8_t>(file[0]) != 0xF0)
        return; // the MIDI file target opens the rest
    const std::optional<std::vector<QByteArray>> expected = MessagesOfSysExFile(file);
    const OpenedCapture opened = CaptureFromFileBytes(file, kFileName);
    if (!expected) {
        if (opened.capture || opened.error.isEmpty())
            Fail("a file that is no SysEx file opened, or said nothing of why not");
        return;
    }
    if (!opened.capture)
        Fail("a SysEx file did not open");
    const CapturedRows& rows = opened.capture->Rows();
    const MessageLog& messages = rows.Messages();
    if (messages.Count() != static_cast<int>(expected->size()))
        Fail("a SysEx file opened with another number of messages");
    messages.ForEach(0, messages.Count(), [&](int id, const Message& message) {
        const QByteArray& sent = (*expected)[static_cast<size_t>(id)];
        if (!message.IsSysEx() || !message.Complete() || rows.DeviceName(message.device) != kFileName
            || QByteArray(reinterpret_cast<const char*>(message.bytes.data()), static_cast<qsizetype>(message.bytes.size())) != sent)
            Fail("a SysEx file's message opened otherwise than the file holds it");
    });
    if (rows.Count() != file.size())
        Fail("a SysEx file opened without a row a byte");
    QByteArray saved;
    rows.ForEachRow(0, rows.Count(), [&](int row, const DataRow& shown) {
        if (shown.kind != RowKind::SysExStart)
            return;
        const std::optional<SysExDump> dump = SysExAround(rows, row);
        if (!dump || !dump->Complete())
            Fail("a SysEx file's message cannot be saved whole");
        saved += dump->bytes;
    });
    if (saved != file)
        Fail("a SysEx file's messages saved one after another do not make the file again");
    CheckSavedAsMidiFileAndOpenedAgain(*opened.capture, kTarget);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray raw = FuzzBytes(data, size);
    Open(raw);
    Open(QByteArray(1, static_cast<char>(0xF0)) + raw);
    return 0;
}
