// Sends to a device as the Send window does, through the program's MIDI
// thread with Debian's PortMidi, for the real-stack tests (make test-real):
// the SysEx messages of a file, paced, to the output named, and says when
// and how it ended.
//
//   send_tool OUTPUT PAUSE_MS BYTES_PER_SECOND FILE.syx
//
// Prints "done BYTES bytes in MS ms", or why it failed; exit status 0 when done.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <thread>

#include "midi/PortMidiThread.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: send_tool OUTPUT PAUSE_MS BYTES_PER_SECOND FILE.syx\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[4]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "send_tool: cannot read %s\n", argv[4]);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    std::vector<TimedMessage> messages;
    for (const char byte : bytes) {
        if (static_cast<uint8_t>(byte) == 0xF0)
            messages.push_back({});
        if (!messages.empty())
            messages.back().bytes.push_back(static_cast<uint8_t>(byte));
    }
    PortMidiThread midi;
    const std::vector<OutputDevice> outputs = midi.Rebuild(256).outputs;
    const QString name = QString::fromLocal8Bit(argv[1]);
    QElapsedTimer took;
    took.start();
    const auto send = midi.Send(name, 1, std::move(messages), { std::atoi(argv[2]), std::atoi(argv[3]) });
    while (send->Now() == OutputSend::State::Sending)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (send->Now() != OutputSend::State::Done) {
        std::fprintf(stderr, "send_tool: %s\n", send->Error().toLocal8Bit().constData());
        return 1;
    }
    std::printf("done %llu bytes in %lld ms\n", static_cast<unsigned long long>(send->BytesWritten()), static_cast<long long>(took.elapsed()));
    return 0;
}
