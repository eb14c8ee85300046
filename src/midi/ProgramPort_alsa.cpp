// Linux: a client of the ALSA sequencer, opened for input alone (so that it
// is never taken for PortMidi's client, which is opened for both), with one
// port that others may write to and subscribe to for writing. Events are
// turned back into MIDI bytes by ALSA's own decoder, with running status
// left out, so that each read is a whole message.

#include "midi/ProgramPort.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <vector>

namespace {

// The largest event decoded at once; a longer SysEx event is decoded in its own buffer.
constexpr size_t kDecodeBytes = 256;

class AlsaProgramPort : public ProgramPort {
public:
    AlsaProgramPort(snd_seq_t* seq, snd_midi_event_t* decoder)
        : seq_(seq)
        , decoder_(decoder)
    {
        snd_midi_event_no_status(decoder_, 1);
        pollfd descriptor {};
        if (snd_seq_poll_descriptors(seq_, &descriptor, 1, POLLIN) == 1)
            descriptor_ = descriptor.fd;
    }
    ~AlsaProgramPort() override
    {
        snd_midi_event_free(decoder_);
        snd_seq_close(seq_);
    }
    AlsaProgramPort(const AlsaProgramPort&) = delete;
    AlsaProgramPort& operator=(const AlsaProgramPort&) = delete;

    int Descriptor() const override { return descriptor_; }

    bool Read(InputEventQueue& queue, int32_t now) override
    {
        bool readAny = false;
        snd_seq_event_t* event = nullptr;
        for (;;) {
            const int got = snd_seq_event_input(seq_, &event);
            if (got == -ENOSPC) {
                // The sequencer dropped what did not fit in this client's queue.
                queue.PushLoss(LossCause::KernelQueue, now);
                readAny = true;
                continue;
            }
            if (got < 0 || !event)
                return readAny;
            readAny = Take(*event, queue, now) || readAny;
            if (snd_seq_event_input_pending(seq_, 0) <= 0)
                return readAny;
        }
    }

private:
    bool Take(const snd_seq_event_t& event, InputEventQueue& queue, int32_t now)
    {
        const size_t size = event.type == SND_SEQ_EVENT_SYSEX ? std::max<size_t>(event.data.ext.len, kDecodeBytes) : kDecodeBytes;
        bytes_.resize(size);
        snd_midi_event_reset_decode(decoder_);
        const long decoded = snd_midi_event_decode(decoder_, bytes_.data(), static_cast<long>(size), &event);
        if (decoded <= 0)
            return false; // an event that is no MIDI (a port subscribed, a client's start)
        // A message a read; a SysEx four bytes a read, as PortMidi packs it.
        const bool sysEx = event.type == SND_SEQ_EVENT_SYSEX;
        const auto length = static_cast<size_t>(decoded);
        for (size_t at = 0; at < length;) {
            InputEntry entry;
            entry.size = static_cast<uint8_t>(sysEx ? std::min<size_t>(4, length - at) : std::min<size_t>(3, length - at));
            std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), entry.size, entry.bytes.begin());
            entry.timestamp = now;
            queue.PushEvent(entry);
            at += entry.size;
        }
        return true;
    }

    snd_seq_t* seq_;
    snd_midi_event_t* decoder_;
    int descriptor_ = -1;
    std::vector<unsigned char> bytes_;
};

} // namespace

std::unique_ptr<ProgramPort> ProgramPort::Open()
{
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
        return nullptr;
    const QByteArray name = kName.toUtf8();
    snd_midi_event_t* decoder = nullptr;
    if (snd_seq_set_client_name(seq, name.constData()) < 0
        || snd_seq_create_simple_port(seq, name.constData(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
               SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION)
            < 0
        || snd_midi_event_new(kDecodeBytes, &decoder) < 0) {
        snd_seq_close(seq);
        return nullptr;
    }
    return std::make_unique<AlsaProgramPort>(seq, decoder);
}
