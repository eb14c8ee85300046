// Linux: an output-only ALSA sequencer client with one port that no one can
// read or write (so it is no device to anyone, and no set-up change), which
// sends each piece as a SysEx event straight to the device's port. The port
// is found as PortMidi finds its outputs: every port but the system's that
// others can subscribe to for writing, in the sequencer's order, by name.
// It is subscribed to first, as PortMidi subscribes its streams: a device's
// port takes events only while someone is (a raw MIDI port opens its
// device, a VirMIDI port passes events on, only then).

#include "midi/SequencerSysEx.h"

#include <alsa/asoundlib.h>

#include "midi/SequencerPorts_alsa.h"
#include <map>
#include <optional>
#include <utility>

namespace {

class AlsaSequencerSysEx : public SequencerSysEx {
public:
    AlsaSequencerSysEx(snd_seq_t* seq, int port)
        : seq_(seq)
        , port_(port)
    {
    }
    ~AlsaSequencerSysEx() override
    {
        Forget();
        snd_seq_close(seq_);
    }
    AlsaSequencerSysEx(const AlsaSequencerSysEx&) = delete;
    AlsaSequencerSysEx& operator=(const AlsaSequencerSysEx&) = delete;

    bool Write(const QString& name, int occurrence, std::span<const uint8_t> piece, QString& error) override
    {
        const std::optional<snd_seq_addr_t> to = Find(name, occurrence);
        if (!to)
            return false;
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_source(&event, port_);
        snd_seq_ev_set_dest(&event, to->client, to->port);
        snd_seq_ev_set_direct(&event);
        snd_seq_ev_set_sysex(&event, static_cast<unsigned>(piece.size()), const_cast<uint8_t*>(piece.data()));
        const int written = snd_seq_event_output_direct(seq_, &event);
        if (written < 0) {
            error = QStringLiteral("%1 could not be written to: %2").arg(name, QString::fromLocal8Bit(snd_strerror(written)));
            return false;
        }
        return true;
    }

    void Forget() override
    {
        for (const auto& [key, to] : ports_)
            if (to)
                snd_seq_disconnect_to(seq_, port_, to->client, to->port);
        ports_.clear();
    }

private:
    std::optional<snd_seq_addr_t> Find(const QString& name, int occurrence)
    {
        const auto key = std::make_pair(name, occurrence);
        if (const auto known = ports_.find(key); known != ports_.end())
            return known->second;
        std::optional<snd_seq_addr_t> found;
        const QByteArray wanted = name.toUtf8();
        int seen = 0;
        ForEachSequencerPort(seq_, [&](const snd_seq_port_info_t* port) {
            const bool system = snd_seq_port_info_get_client(port) == SND_SEQ_CLIENT_SYSTEM;
            const bool output = (snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_SUBS_WRITE) != 0;
            if (!system && output && wanted == snd_seq_port_info_get_name(port) && ++seen == occurrence)
                found = *snd_seq_port_info_get_addr(port);
            return !found;
        });
        if (found && snd_seq_connect_to(seq_, port_, found->client, found->port) < 0)
            found.reset(); // PortMidi writes to it then
        ports_[key] = found;
        return found;
    }

    snd_seq_t* seq_;
    int port_;
    std::map<std::pair<QString, int>, std::optional<snd_seq_addr_t>> ports_;
};

} // namespace

std::unique_ptr<SequencerSysEx> SequencerSysEx::Open()
{
    snd_seq_t* seq = nullptr;
    // Blocking, as PortMidi's own client is: a full pool waits rather than drops.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
        return nullptr;
    snd_seq_set_client_name(seq, "kestrapod sender");
    const int port = snd_seq_create_simple_port(seq, "kestrapod sender", 0, SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) {
        snd_seq_close(seq);
        return nullptr;
    }
    return std::make_unique<AlsaSequencerSysEx>(seq, port);
}
