// Linux: an ALSA sequencer client subscribed to the system announce port
// (client 0, port 1). The sequencer announces every client and port that
// starts, exits or changes, PortMidi's own among them: its client exits and
// starts again at every re-initialisation, and every stream it opens makes a
// port and a subscription. So an announcement only makes the client look at
// the ports that other clients offer for reading (subscribable, as a MIDI
// source is); the set-up changed when that set did. A burst of announcements,
// drained at once on the UI thread, is at most one change.

#include "midi/SetupWatcher.h"

#include "midi/SequencerPorts_alsa.h"

#include <QFile>
#include <QSocketNotifier>
#include <alsa/asoundlib.h>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

struct SetupWatcher::Platform {
    using Port = std::tuple<int, int, std::string>; // client, port, name
    snd_seq_t* seq = nullptr;
    int ownClient = -1;
    std::set<Port> sources; // other clients' readable ports, at the last look
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;

    ~Platform()
    {
        notifiers.clear();
        if (seq)
            snd_seq_close(seq);
    }

    std::set<Port> ReadablePorts() const
    {
        std::set<Port> ports;
        ForEachSequencerPort(seq, [&](const snd_seq_port_info_t* port) {
            const int id = snd_seq_port_info_get_client(port);
            const unsigned caps = snd_seq_port_info_get_capability(port);
            const unsigned source = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
            if (id != ownClient && (caps & source) == source && !(caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                ports.emplace(id, snd_seq_port_info_get_port(port), snd_seq_port_info_get_name(port));
            return true;
        });
        return ports;
    }

    // Reads every waiting announcement; true when the readable ports changed.
    bool DrainAnnouncements()
    {
        bool announced = false;
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(seq, &event) >= 0 && event) {
            switch (event->type) {
            case SND_SEQ_EVENT_CLIENT_START:
            case SND_SEQ_EVENT_CLIENT_EXIT:
            case SND_SEQ_EVENT_CLIENT_CHANGE:
            case SND_SEQ_EVENT_PORT_START:
            case SND_SEQ_EVENT_PORT_EXIT:
            case SND_SEQ_EVENT_PORT_CHANGE:
                if (event->data.addr.client != ownClient)
                    announced = true;
                break;
            default:
                break;
            }
            event = nullptr;
        }
        if (!announced)
            return false;
        std::set<Port> now = ReadablePorts();
        if (now == sources)
            return false;
        sources = std::move(now);
        return true;
    }
};

SetupWatcher::~SetupWatcher()
{
    delete platform_;
}

bool SetupWatcher::Register(const QString& name)
{
    if (platform_)
        return true;
    auto platform = std::make_unique<Platform>();
    if (snd_seq_open(&platform->seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        platform->seq = nullptr;
        return false; // no sequencer on this machine
    }
    snd_seq_set_client_name(platform->seq, name.toUtf8().constData());
    platform->ownClient = snd_seq_client_id(platform->seq);
    const int port = snd_seq_create_simple_port(platform->seq, name.toUtf8().constData(),
        SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT, SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0 || snd_seq_connect_from(platform->seq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0)
        return false;
    platform->sources = platform->ReadablePorts();

    const int count = snd_seq_poll_descriptors_count(platform->seq, POLLIN);
    std::vector<pollfd> descriptors(static_cast<size_t>(qMax(count, 0)));
    snd_seq_poll_descriptors(platform->seq, descriptors.data(), static_cast<unsigned>(descriptors.size()), POLLIN);
    Platform* raw = platform.get();
    for (const pollfd& descriptor : descriptors) {
        auto notifier = std::make_unique<QSocketNotifier>(descriptor.fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, raw] {
            if (raw->DrainAnnouncements())
                SetupChanged();
        });
        platform->notifiers.push_back(std::move(notifier));
    }
    platform_ = platform.release();
    return true;
}

QString SetupWatcher::MissingServiceHint()
{
    // PortMidi and this watcher both need the sequencer's device.
    if (QFile::exists(QStringLiteral("/dev/snd/seq")))
        return {};
    return QStringLiteral("The ALSA sequencer is not loaded (/dev/snd/seq is missing): MIDI devices plugged in later "
                          "will not be seen. Load it with \"sudo modprobe snd-seq\", then choose Rescan Devices (F5).");
}
